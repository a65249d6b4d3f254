// Parsing, building and resolving URLs. One reading of where the scheme and the authority
// of a URL end serves every part of the clients, so a URL object, a request and a redirect
// always name the same host.
#include "script/objects/net/url_info.h"

#include <string_view>

#include "base/convert.h"
#include "script/core/hash_table.h"
#include "script/objects/net/net_utils.h"

namespace kestrin::script {
namespace {

constexpr size_t npos = std::string_view::npos;

// The components of a URI reference (RFC 3986 section 3); a has_ flag tells a component
// that is there but empty ("http://h?" has an empty query) from one that is absent.
struct Components {
  std::string scheme, authority, path, query, fragment;
  bool has_scheme = false, has_authority = false, has_query = false, has_fragment = false;
};

// An authority starting at `from` ends at the first "/", "?" or "#", or at a backslash,
// which some readers take for "/" (the request refuses a path that starts with one).
size_t authority_end(std::string_view s, size_t from) {
  const size_t end = s.find_first_of("/?#\\", from);
  return end == npos ? s.size() : end;
}

// Where the authority of a URL as the clients take it lies: after a scheme, which is the
// text before a "://" that comes before any "/", "?" or "#"; at the start without one.
struct UrlLayout {
  bool has_scheme = false;
  size_t scheme_end = 0;  // the ":" of "://"
  size_t authority_start = 0, authority_end = 0;
};

UrlLayout layout_of(std::string_view s) {
  UrlLayout layout;
  const size_t mark = s.find_first_of(":/?#");
  if (mark != npos && s.substr(mark, 3) == "://") {
    layout.has_scheme = true;
    layout.scheme_end = mark;
    layout.authority_start = mark + 3;
  }
  layout.authority_end = authority_end(s, layout.authority_start);
  return layout;
}

// Path, query and fragment of what follows the scheme and authority (RFC 3986 appendix B).
void split_tail(std::string_view s, Components& c) {
  if (const size_t hash = s.find('#'); hash != npos) {
    c.has_fragment = true;
    c.fragment = s.substr(hash + 1);
    s = s.substr(0, hash);
  }
  if (const size_t question = s.find('?'); question != npos) {
    c.has_query = true;
    c.query = s.substr(question + 1);
    s = s.substr(0, question);
  }
  c.path = s;
}

// A URL as the clients take it (ParseURL's reading); it always has an authority.
Components split_url(std::string_view s) {
  const UrlLayout layout = layout_of(s);
  Components c;
  c.has_scheme = layout.has_scheme;
  c.scheme = LocaleLower(s.substr(0, layout.scheme_end));
  c.has_authority = true;
  c.authority = s.substr(layout.authority_start, layout.authority_end - layout.authority_start);
  split_tail(s.substr(layout.authority_end), c);
  return c;
}

bool is_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool is_scheme_name(std::string_view s) {
  if (s.empty() || !is_letter(s[0])) return false;
  for (const char ch : s)
    if (!is_letter(ch) && !(ch >= '0' && ch <= '9') && ch != '+' && ch != '-' && ch != '.') return false;
  return true;
}

// URI-reference = URI / relative-ref (RFC 3986 section 4.1).
Components split_reference(std::string_view s) {
  Components c;
  const size_t mark = s.find_first_of(":/?#");
  if (mark != npos && s[mark] == ':' && is_scheme_name(s.substr(0, mark))) {
    c.has_scheme = true;
    c.scheme = LocaleLower(s.substr(0, mark));
    s.remove_prefix(mark + 1);
  }
  if (s.starts_with("//")) {
    const size_t end = authority_end(s, 2);
    c.has_authority = true;
    c.authority = s.substr(2, end - 2);
    s.remove_prefix(end);
  }
  split_tail(s, c);
  return c;
}

// Drops the last segment of `out` and the "/" before it.
void drop_last_segment(std::string& out) {
  const size_t slash = out.rfind('/');
  out.erase(slash == npos ? 0 : slash);
}

// remove_dot_segments (RFC 3986 section 5.2.4): a flat dispatch over the five cases of the
// input's head.
std::string remove_dot_segments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./")) {
      in.remove_prefix(2);
    } else if (in.starts_with("/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../")) {
      in.remove_prefix(3);
      drop_last_segment(out);
    } else if (in == "/..") {
      in = "/";
      drop_last_segment(out);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const size_t next = in.find('/', 1);
      const size_t length = next == npos ? in.size() : next;
      out.append(in.substr(0, length));
      in.remove_prefix(length);
    }
  }
  return out;
}

// merge (RFC 3986 section 5.2.3).
std::string merge(const Components& base, const std::string& path) {
  if (base.has_authority && base.path.empty()) return "/" + path;
  const size_t slash = base.path.rfind('/');
  return slash == npos ? path : base.path.substr(0, slash + 1) + path;
}

// Component recomposition (RFC 3986 section 5.3).
std::string recompose(const Components& c) {
  std::string s;
  if (c.has_scheme) s += c.scheme + ":";
  if (c.has_authority) s += "//" + c.authority;
  s += c.path;
  if (c.has_query) s += "?" + c.query;
  if (c.has_fragment) s += "#" + c.fragment;
  return s;
}

// Directory and FileName of a path without its query.
void split_path(TUrlInfo& info, const std::string& path) {
  const size_t slash = path.rfind('/');
  info.Directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  info.FileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_default_port(const std::string& protocol, const std::string& port) {
  return (protocol == "http" && port == "80") || (protocol == "ftp" && port == "21") ||
         (protocol == "https" && port == "443");
}

bool keeps_port(const std::string& protocol) { return protocol == "http" || protocol == "ftp" || protocol == "https"; }

// The authority of a URL taken apart: the user part ends at its last "@" (a password may
// hold one), the port starts at the first ":" after it and is kept as written.
struct Authority {
  std::string user, password, host, port;
  bool has_port = false;
};

Authority authority_of(std::string_view s, const UrlLayout& layout) {
  Authority a;
  std::string_view rest = s.substr(layout.authority_start, layout.authority_end - layout.authority_start);
  if (const size_t at = rest.rfind('@'); at != npos) {
    const std::string_view user = rest.substr(0, at);
    const size_t colon = user.find(':');
    a.user = user.substr(0, colon);
    if (colon != npos) a.password = user.substr(colon + 1);
    rest.remove_prefix(at + 1);
  }
  const size_t colon = rest.find(':');
  a.host = rest.substr(0, colon);
  a.has_port = colon != npos;
  if (a.has_port) a.port = rest.substr(colon + 1);
  return a;
}

}  // namespace

TUrlInfo ParseURL(const std::string& url) {
  TUrlInfo info;
  info.Url = url;
  const std::string s = TrimText(url);
  const UrlLayout layout = layout_of(s);
  info.Protocol = LocaleLower(std::string_view(s).substr(0, layout.scheme_end));
  const Authority authority = authority_of(s, layout);
  info.UserName = authority.user;
  info.Password = authority.password;
  if (authority.has_port) {
    info.Port = TrimText(authority.port);
    StrToInt(info.Port);  // a port must be a number
  }
  info.Host = LocaleLower(authority.host);
  // The path keeps what follows the authority, "?" or "#" included, and starts with "/"
  // (a backslash stays at its head, where a client can refuse it).
  std::string path = s.substr(layout.authority_end);
  if (path.empty() || path[0] == '?' || path[0] == '#') path.insert(0, "/");
  info.Path = path;
  const size_t question = info.Protocol == "ftp" ? std::string::npos : path.rfind('?');
  if (question != std::string::npos) info.Query = path.substr(question);
  split_path(info, path.substr(0, question));
  return info;
}

std::string BuildURL(const TUrlInfo& info) {
  std::string authority = info.UserName.empty() ? info.Host : info.UserName + ":" + info.Password + "@" + info.Host;
  if (!info.Port.empty() && keeps_port(info.Protocol) && !is_default_port(info.Protocol, info.Port))
    authority += ":" + info.Port;
  return info.Protocol + "://" + authority + info.Path;
}

bool PortWrittenAsDigits(const std::string& url) {
  const std::string s = TrimText(url);
  const Authority authority = authority_of(s, layout_of(s));
  return !authority.has_port ||
         (!authority.port.empty() && authority.port.find_first_not_of("0123456789") == std::string::npos);
}

std::string GetHostAndPort(const std::string& url) {
  const TUrlInfo info = ParseURL(url);
  return info.Port.empty() ? info.Host : info.Host + ":" + info.Port;
}

// RFC 3986 section 5.2.2, strict.
std::string ResolveURL(const std::string& base_url, const std::string& relative) {
  Components base = split_url(TrimText(base_url));
  if (base.scheme.empty()) base.scheme = "http";
  base.has_scheme = true;
  const Components r = split_reference(TrimText(relative));
  Components t;
  if (r.has_scheme) {
    t = r;
    t.path = remove_dot_segments(r.path);
  } else {
    if (r.has_authority) {
      t.has_authority = true;
      t.authority = r.authority;
      t.path = remove_dot_segments(r.path);
      t.has_query = r.has_query;
      t.query = r.query;
    } else {
      if (r.path.empty()) {
        t.path = base.path;
        t.has_query = r.has_query || base.has_query;
        t.query = r.has_query ? r.query : base.query;
      } else {
        t.path = remove_dot_segments(r.path[0] == '/' ? r.path : merge(base, r.path));
        t.has_query = r.has_query;
        t.query = r.query;
      }
      t.has_authority = base.has_authority;
      t.authority = base.authority;
    }
    t.has_scheme = true;
    t.scheme = base.scheme;
  }
  t.has_fragment = r.has_fragment;
  t.fragment = r.fragment;
  return recompose(t);
}

}  // namespace kestrin::script
