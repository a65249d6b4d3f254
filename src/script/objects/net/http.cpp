// The HTTP client: the request on the wire, the response header block within its size and
// time budget, the redirect loop and the framed body.
#include "script/objects/net/http.h"

#include <algorithm>

#include "base/convert.h"
#include "base/cp932.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "base/url_coding.h"
#include "script/builtins/script_path.h"
#include "script/core/script_string.h"
#include "script/objects/net/socket_errors.h"
#include "script/objects/net/status_texts.h"

namespace kestrin::script {
namespace {

// A whole decimal number of up to 18 digits; -1 for anything else.
int64_t decimal_or_minus_one(std::string_view text) {
  const std::string t = TrimText(text);
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoll(t);
}

// "bytes first-last/total" -> total - first; -1 when it does not read so.
int64_t length_from_range(const std::string& range) {
  const std::string rest = range.size() > 6 ? range.substr(6) : std::string();
  const size_t dash = rest.find('-'), slash = rest.find('/');
  if (dash == std::string::npos || slash == std::string::npos) return -1;
  const int64_t first = decimal_or_minus_one(rest.substr(0, dash));
  const int64_t total = decimal_or_minus_one(rest.substr(slash + 1));
  return first < 0 || total <= 0 ? -1 : total - first;
}

// The value of the "filename" piece of a Content-Disposition value.
std::string disposition_file_name(const std::string& value) {
  size_t start = 0;
  std::string name;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string piece = TrimText(value.substr(start, end - start));
    start = end + 1;
    const size_t equals = piece.find('=');
    if (equals != std::string::npos && iequals(TrimText(piece.substr(0, equals)), "filename"))
      name = Dequote(TrimText(piece.substr(equals + 1)), '"');
  }
  return name;
}

// The port a URL reaches (its default when it names none).
std::string effective_port(const TUrlInfo& info) {
  if (!info.Port.empty()) return info.Port;
  return info.Protocol == "https" ? "443" : "80";
}

// The scheme of a URL; one written without a scheme is requested over http.
std::string scheme_of(const TUrlInfo& info) { return info.Protocol.empty() ? "http" : info.Protocol; }

// A CR or LF (or NUL) in any text that goes into the request head would end a line early
// and let the text add headers or a whole second request of its own.
void refuse_line_breaks(std::string_view text, const char* what) {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    throw ELocalError(std::string("line break in the request ") + what);
}

bool is_control(char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }

// Other control bytes have no place in a request head either (a server may take a tab or
// a vertical tab for a blank), and a blank would split the request line or a header name.
void refuse_controls(std::string_view text, const char* what, bool blanks_too) {
  refuse_line_breaks(text, what);
  for (const char ch : text)
    if (is_control(ch) || (blanks_too && ch == ' '))
      throw ELocalError(std::string("control byte in the request ") + what);
}

// A header name is a token: never empty, without ":" and without blanks or control bytes.
void refuse_bad_header_name(std::string_view name) {
  refuse_controls(name, "header name", true);
  if (name.empty() || name.find(':') != std::string_view::npos) throw ELocalError("invalid request header name");
}

// A blank in a request target becomes "%20", as it would split the request line.
std::string encode_blanks(std::string text) {
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 3)) text.replace(at, 1, "%20");
  return text;
}

// The URL without its fragment: "#..." names a place in the document and is never sent.
std::string without_fragment(const std::string& url) { return url.substr(0, url.find('#')); }

}  // namespace

void SplitProxySpec(const std::string& proxy, std::string& target, std::string& host, std::string& port) {
  const size_t plus = proxy.find('+');
  const std::string first = proxy.substr(0, plus);
  if (plus != std::string::npos) {
    std::string chain = proxy.substr(plus + 1);
    for (size_t p = chain.find('+'); p != std::string::npos; p = chain.find('+', p))
      chain.replace(p, 1, "/-_-http://");
    target = "http://" + chain + "/-_-" + target;
  }
  const size_t colon = first.find(':');
  host = first.substr(0, colon);
  port = colon == std::string::npos ? std::string() : first.substr(colon + 1);
}

TnHTTP::TnHTTP(int buffer_size) : TnSocket(buffer_size) { Port = 80; }

uint16_t TnHTTP::PortNumber(const std::string& port, uint16_t fallback) { return PortFromText(port, fallback); }

bool TnHTTP::HasRequestBody(const std::string& method, const std::string& body) {
  return !body.empty() && (method == "POST" || method == "PUT" || method == "TRACE");
}

TUrlInfo TnHTTP::PrepareRequest(const std::string& url, std::string& method, const std::string& body) {
  CurrentURL = url;
  if (method.empty()) method = "GET";
  RequestMethod = method;
  body_follows_ = false;
  Cancelled = TimedOut = false;
  const TUrlInfo parsed = ParseURL(without_fragment(url));
  RequestHeader.SetHost(GetHostAndPort(without_fragment(url)));
  if (!parsed.UserName.empty() || !parsed.Password.empty()) {
    // "%40" and the like stand for characters a URL cannot hold there ("@", ":").
    RequestHeader.SetBasicAuth(URLDecode(parsed.UserName, false), URLDecode(parsed.Password, false));
    RequestHeader.User = parsed.UserName;  // as written, for a proxy's absolute URL
    RequestHeader.Password = parsed.Password;
  }
  if (HasRequestBody(method, body)) {
    RequestHeader.SetContentType("application/x-www-form-urlencoded");
    RequestHeader.SetContentLength(std::to_string(body.size()));
  } else {
    RequestHeader.Headers.Remove("Content-Length");  // a length left from an earlier request
  }
  std::string current = url;
  if (OnBeforeRequest) OnBeforeRequest(*this, current, Proxy, RequestHeader);
  CurrentURL = current;
  const TUrlInfo info = ParseURL(without_fragment(current));
  CheckRequestHead(info, method);
  return info;
}

void TnHTTP::CheckRequestHead(const TUrlInfo& info, const std::string& method) const {
  refuse_controls(info.Url, "URL", false);
  refuse_controls(info.Host, "host", true);
  refuse_controls(method, "method", true);
  refuse_controls(Version, "version", true);
  RequestHeader.Headers.ForEach([](const std::string& name, const std::string& value) {
    refuse_bad_header_name(name);
    refuse_line_breaks(value, "header value");
  });
  // "http://a:1\\@b/" names host a for some readers and b for others: neither is guessed.
  if (info.Path.starts_with('\\')) throw ELocalError("backslash after the host in the URL");
  // A port such as "+8080" or " 8080" reads as a number, but is not one as written.
  if (!PortWrittenAsDigits(info.Url)) throw ELocalError("invalid port in the URL");
}

std::string TnHTTP::RequestPath(const TUrlInfo& info) const {
  std::string path = UTF8Path ? cp932_to_utf8(info.Path) : info.Path;
  if (EncodePath && !HasPercentEscape(path)) path = EncodeURI(path);
  return encode_blanks(std::move(path));
}

std::vector<std::string> TnHTTP::RequestHeaderLines(bool to_proxy) const {
  std::vector<std::string> lines = RequestHeader.WriteTo();
  if (!to_proxy) std::erase_if(lines, [](const std::string& line) { return IsProxyAuthorizationLine(line); });
  return lines;
}

bool TnHTTP::IsProxyAuthorizationLine(const std::string& line) {
  constexpr std::string_view kName = "Proxy-Authorization:";
  return line.size() >= kName.size() && iequals(std::string_view(line).substr(0, kName.size()), kName);
}

void TnHTTP::SendRequest(const std::string& url, const std::string& method_in, const std::string& body) {
  std::string method = method_in;
  const TUrlInfo info = PrepareRequest(url, method, body);
  // This client speaks no TLS: an https URL would put the request and its credentials on
  // the wire in clear. The HTTPS client is there for it.
  if (info.Protocol == "https") throw ELocalError("an https URL needs the HTTPS object");
  const std::string path = RequestPath(info);
  std::string target, host, port;
  if (!Proxy.empty()) {
    const std::string scheme = (info.Protocol.empty() ? std::string("http") : info.Protocol) + "://";
    const std::string port_part = info.Port.empty() ? std::string() : ":" + info.Port;
    const bool credentials = ProxyAuthInURL && (!RequestHeader.User.empty() || !RequestHeader.Password.empty());
    const std::string user_part = credentials ? RequestHeader.User + ":" + RequestHeader.Password + "@" : std::string();
    target = scheme + user_part + info.Host + port_part + path;
    SplitProxySpec(Proxy, target, host, port);
    if (port.empty()) port = "8080";
  } else {
    target = path;
    host = info.Host;
    port = info.Port.empty() ? "80" : info.Port;
  }
  if (target.empty()) target = "/";
  target = encode_blanks(std::move(target));
  refuse_controls(target, "URL", false);  // a proxy chain is folded into it
  Host = host;
  Port = PortNumber(port, 80);
  Connect();
  Status(2, [] { return "rtn>" + T().sending_request; });
  // Proxy-Authorization is for the proxy: a direct request leaves it out.
  std::vector<std::string> lines = RequestHeaderLines(!Proxy.empty());
  lines.insert(lines.begin(), method + " " + target + " HTTP/" + Version);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  text += "\r\n";
  SendString(text);
  for (const std::string& line : lines) SendCommand(line, true);
  if (HasRequestBody(method, body)) SendString(body);
}

void TnHTTP::StartResponse() {
  Status(2, [] { return "rtn>" + T().reading_response; });
  ResetResponse();
}

void TnHTTP::ResetResponse() {
  ResponseHeader.Clear();
  Location.clear();
  ResponseText.clear();
  ReplyCode = 0;
  ContentLength = -1;
  ContentFileName.clear();
  content_length_ = net::ContentLengthField();
  chunked_ = false;
  status_seen_ = false;
  status_unreadable_ = false;
}

// Interim (1xx) responses before the final one are read past, as curl does; their bytes
// count against the one size budget of the header block.
void TnHTTP::ReadResponse() {
  StartResponse();
  {
    HeaderBudget budget(*this);
    size_t interim_bytes = 0;
    for (;;) {
      ReadHeaderBlock(interim_bytes);
      if (!IsInterimResponse()) break;
      interim_bytes += ResponseText.size();
      ResetResponse();
      if (IsDisconnected(Socket)) break;
    }
  }
  if (ResponseText.empty()) throw ELocalError("no response");
  BodyFraming = net::HttpBodyDecoder::ForResponse(RequestMethod == "HEAD", ReplyCode, chunked_, content_length_.length());
  FinishResponse();
}

void TnHTTP::ReadHeaderBlock(size_t bytes_before) {
  for (;;) {
    std::string line;
    ReadReply(line);
    if (line.empty()) break;
    if (bytes_before + ResponseText.size() + line.size() + 2 > kMaxHeaderBlockBytes) throw ELocalError("header too long");
    ResponseText += line + "\r\n";
    LastReply = ResponseText;
    ParseResponseLine(line);
    if (IsDisconnected(Socket)) break;
  }
}

// 101 Switching Protocols is final: the connection speaks something else after it.
bool TnHTTP::IsInterimResponse() const {
  return status_seen_ && !status_unreadable_ && ReplyCode >= 100 && ReplyCode <= 199 && ReplyCode != 101;
}

// The header block gets one time-out in total and its size budget for any one line, so a
// server trickling bytes or sending an endless line still ends within the budget.
TnHTTP::HeaderBudget::HeaderBudget(TnHTTP& http)
    : http_(http), deadline_(http, ScopedReceiveDeadline::After(http.Timeout)) {
  http.SetLineLimit(kMaxHeaderBlockBytes, "header too long");
}

TnHTTP::HeaderBudget::~HeaderBudget() { http_.SetLineLimit(kMaxLineBytes, "line too long"); }

void TnHTTP::ParseResponseLine(const std::string& line) {
  if (line.starts_with("HTTP")) {
    const size_t blank = line.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const size_t next = rest.find(' ');
    const auto code = TryStrToInt(rest.substr(0, next));
    status_seen_ = true;
    status_unreadable_ = !code;
    ReplyCode = code.value_or(999);
    ReplyText = next == std::string::npos ? std::string() : rest.substr(next + 1);
    ResponseHeader.Version = line.size() > 5 ? line.substr(5, 3) : std::string();
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  const std::string name = LocaleLower(line.substr(0, colon));
  const std::string value = TrimText(line.substr(colon + 1));
  if (name == "set-cookie") {
    ResponseHeader.Cookie.Parse(CurrentURL, value);
    return;
  }
  ResponseHeader.SetHeader(name, value);
  if (name == "content-length") {
    try {
      content_length_.Add(value);
    } catch (const net::HttpBodyError& e) {
      throw ELocalError(e.what());
    }
  }
  if (name == "transfer-encoding") chunked_ = to_lower_ascii(TrimText(value)).ends_with("chunked");
}

void TnHTTP::FinishResponse() {
  // Lines without a status line are no HTTP response, whatever code a success would show.
  if (!status_seen_) throw ELocalError("no status line in the response");
  body_follows_ = true;
  if (OnResponseHeader) OnResponseHeader(*this, CurrentURL, Proxy, ReplyText, Location, ReplyCode, ResponseHeader);
  if (ResponseHeader.HasHeader("content-location"))
    Location = ResolveURL(CurrentURL, ResponseHeader.GetHeader("content-location"));
  if (ResponseHeader.HasHeader("location")) Location = ResolveURL(CurrentURL, ResponseHeader.GetHeader("location"));
  ContentLength = content_length_.length();
  if (ContentLength == -1 && ResponseHeader.HasHeader("content-range"))
    ContentLength = length_from_range(ResponseHeader.GetHeader("content-range"));
  if (ResponseHeader.HasHeader("content-disposition"))
    ContentFileName = disposition_file_name(ResponseHeader.GetHeader("content-disposition"));
  if (ReplyCode == 401 && OnAuthorization) OnAuthorization(*this);
  // An unreadable status stands as 999 but is no failure; a server's own 999 is.
  if (ReplyCode >= 400 && !status_unreadable_) throw EProtocolError("http", ReplyCode, ReplyText);
}

// The body as a whole gets its time budget, which grows with the bytes that arrive (never
// with the length the server announces); each read keeps the time-out of its own too.
void TnHTTP::ReadBody(TnStream& sink) {
  TransferBudget budget(Timeout);
  ScopedReceiveDeadline deadline(*this, budget.Deadline());
  while (!BodyFraming.Done()) {
    if (budget.Expired()) RaiseBodyTimeout();
    deadline.Set(budget.Deadline());
    const int want = static_cast<int>(BodyFraming.ReadLimit(static_cast<size_t>(BufferSize)));
    // A sink in memory gives room at its end: the body is received and decoded there.
    char* room = sink.Room(static_cast<size_t>(want));
    char* into = room ? room : Buffer();
    const int n = Receive(into, want);
    if (n > 0) {
      budget.Received(static_cast<size_t>(n));
      size_t body = 0;
      try {
        body = BodyFraming.Decode(into, static_cast<size_t>(n));
      } catch (const net::HttpBodyError& e) {
        throw ELocalError(e.what());
      }
      if (room) sink.Keep(body);
      else sink.Write(into, static_cast<int64_t>(body));
    } else if (IsDisconnected(Socket)) {
      if (!BodyFraming.CompleteAtClose()) throw ELocalError("connection closed before the end of the body");
      return;
    }
  }
}

void TnHTTP::RaiseBodyTimeout() { RaiseReceiveTimeout(); }

// A 307 or 308 keeps the method and the body; to another origin the body does not go, so
// such a redirect is not followed: the request ends with it, and the script may follow it.
bool TnHTTP::IsRedirect(const std::string& from, const std::string& method, const std::string& body) const {
  switch (ReplyCode) {
    case 301: case 302: case 303:
      return ResponseHeader.HasHeader("location");
    case 307: case 308:
      return ResponseHeader.HasHeader("location") && (!HasRequestBody(method, body) || SameOrigin(from, Location));
    default:
      return false;
  }
}

bool TnHTTP::SameOrigin(const std::string& a_url, const std::string& b_url) {
  const TUrlInfo a = ParseURL(without_fragment(a_url)), b = ParseURL(without_fragment(b_url));
  return scheme_of(a) == scheme_of(b) && a.Host == b.Host && effective_port(a) == effective_port(b);
}

// A redirect goes on only over http or https. Credentials and cookies, from the URL or
// set by the script, go only to the scheme, host and port they were meant for; so does
// a proxy's authorization. A 303, and a 301 or 302 answering a POST, go on with a GET
// without the body (as browsers and curl do).
void TnHTTP::FollowRedirect(const std::string& from, const std::string& to, std::string& method, std::string& body) {
  const std::string scheme = scheme_of(ParseURL(without_fragment(to)));
  if (scheme != "http" && scheme != "https") throw ELocalError("redirect to another protocol: " + to);
  const bool to_get =
      (ReplyCode == 303 && method != "HEAD") || ((ReplyCode == 301 || ReplyCode == 302) && method == "POST");
  if (to_get) {
    method = "GET";
    body.clear();
    RequestHeader.Headers.Remove("Content-Type");  // it described the body
  }
  if (SameOrigin(from, to)) return;
  RequestHeader.Headers.Remove("Authorization");
  RequestHeader.Headers.Remove("Proxy-Authorization");
  RequestHeader.Headers.Remove("Cookie");
  RequestHeader.User.clear();
  RequestHeader.Password.clear();
}

void TnHTTP::Request(Kind kind, const std::string& url, const std::string& request_body,
                     const std::function<void()>& read_body) {
  std::string method = kind == Kind::Head ? "HEAD" : kind == Kind::Post ? "POST" : "GET";
  std::string body = request_body;
  const std::string& start_text = kind == Kind::Head ? T().head : kind == Kind::Post ? T().post : T().get;
  const std::string& fail_text = kind == Kind::Head ? T().head_failed : kind == Kind::Post ? T().post_failed : T().get_failed;
  Status(1, [&] { return "nfo>" + url + start_text; });
  std::string current = url;
  try {
    for (int redirects = 0;; ++redirects) {
      bool done = true;
      try {
        SendRequest(current, method, body);
        ReadResponse();
        if (IsRedirect(current, method, body)) {
          if (kind != Kind::Head && AutoRedirect) done = false;
          else if (OnRedirect) OnRedirect(*this, done, Location);
        }
        if (done && read_body) read_body();
      } catch (...) {
        Disconnect();
        throw;
      }
      Disconnect();
      if (done) break;
      if (redirects >= kMaxRedirects) throw ELocalError("too many redirects");
      FollowRedirect(current, Location, method, body);
      current = Location;
      Status(1, [&] { return "nfo>" + current + T().redirecting; });
    }
  } catch (...) {
    Status(1, [&] { return "nfo>" + current + fail_text; });
    if (OnFailed) OnFailed();
    throw;
  }
  if (OnComplete) OnComplete();
}

void TnHTTP::Get(const std::string& url, std::string& data) {
  Request(Kind::Get, url, std::string(), [&] {
    TnStringStream sink(data, kMaxStringBytes);
    sink.SetPosition(static_cast<int64_t>(data.size()));
    ReadBody(sink);
  });
}

void TnHTTP::Get(const std::string& url, TnStream& sink) {
  Request(Kind::Get, url, std::string(), [&] { ReadBody(sink); });
}

// After a response's header block the framed body goes to the file, which it replaces only
// once complete; before one (or once the request has closed its connection), everything
// until the close does.
void TnHTTP::CaptureFile(const std::string& file_name) {
  TnReplacingFileStream file(ScriptPathToOs(file_name));
  if (body_follows_ && Connected) ReadBody(file);
  else CaptureRest(file);
  file.Commit();
}

void TnHTTP::CaptureRest(TnStream& sink) { ReceiveToStream(Socket, sink, 0, -1); }

void TnHTTP::GetFile(const std::string& url, const std::string& file_name) {
  Request(Kind::Get, url, std::string(), [&] {
    TnReplacingFileStream sink(ScriptPathToOs(file_name));
    ReadBody(sink);
    sink.Commit();
  });
}

void TnHTTP::Head(const std::string& url) { Request(Kind::Head, url, std::string(), nullptr); }

void TnHTTP::Post(const std::string& url, const std::string& body, TnStream& sink) {
  Request(Kind::Post, url, body, [&] { ReadBody(sink); });
}

void TnHTTP::Post(const std::string& url, const std::string& body, std::string& data) {
  Request(Kind::Post, url, body, [&] {
    TnStringStream sink(data, kMaxStringBytes);
    sink.SetPosition(static_cast<int64_t>(data.size()));
    ReadBody(sink);
  });
}

}  // namespace kestrin::script
