// URLs as the network clients take them apart, put together and resolve.
#pragma once

#include <string>

namespace kestrin::script {

struct TUrlInfo {
  std::string Url;        // the text given to ParseURL, unchanged
  std::string Protocol;   // scheme in lower case, without "://"
  std::string UserName;
  std::string Password;
  std::string Host;       // lower case
  std::string Port;       // trimmed decimal text, empty when none
  std::string Path;       // what follows the authority, query included, starting with "/" ("/" when nothing)
  std::string Directory;  // Path (without query) up to and including its last "/"
  std::string FileName;   // Path (without query) after its last "/"
  std::string Query;      // from the last "?" of Path, "?" included; always empty for ftp
};

// Takes a URL apart. A scheme is the text before a "://" that comes before any "/", "?" or
// "#"; without one the text starts with the authority. The authority ends at the first "/",
// "?", "#" (RFC 3986 section 3.2) or backslash, the user part at the authority's last "@".
// A port that is not a decimal number throws ConversionError ("'x' is not a valid integer
// value").
TUrlInfo ParseURL(const std::string& url);
// Protocol "://" [user ":" password "@"] host [":" port] path; the port is written only
// for http, ftp and https and only when it is not their default (80, 21, 443).
std::string BuildURL(const TUrlInfo& info);
// Whether the URL's port, when it names one, is written in digits alone: ParseURL also
// takes " 81" and "+81", which a request refuses.
bool PortWrittenAsDigits(const std::string& url);
// "host:port", or the host alone when the URL names no port (the HTTP Host header).
std::string GetHostAndPort(const std::string& url);
// The absolute URL of the reference `relative` against the URL `base`, by RFC 3986 section
// 5.2 (strict: a reference with a scheme is absolute). The base is read as ParseURL reads
// it; one without a scheme is an http URL.
std::string ResolveURL(const std::string& base, const std::string& relative);

}  // namespace kestrin::script
