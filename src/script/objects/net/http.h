// TnHTTP: an HTTP/1.0 client on TnSocket. One request per connection ("Connection:
// close"); status line and headers into the response header set, cookies into its TCookie;
// proxies (also a "+" chain of them), redirects when asked, and the body into a string or
// a file, framed by its length, the chunked coding or the close of the connection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/http_body.h"
#include "script/objects/net/http_headers.h"
#include "script/objects/net/receive_budget.h"
#include "script/objects/net/socket.h"
#include "script/objects/net/url_info.h"

namespace kestrin::script {

// The longest status line and header block a response may have.
inline constexpr size_t kMaxHeaderBlockBytes = 65535;
// Redirects followed in a row before a request fails with "too many redirects".
inline constexpr int kMaxRedirects = 10;

// Splits a proxy specification "host[:port][+host[:port]...]": the first entry gives
// `host` and `port` (empty when it has none); further entries are folded into `target` as
// "http://" + entries joined by "/-_-http://" + "/-_-" before it.
void SplitProxySpec(const std::string& proxy, std::string& target, std::string& host, std::string& port);

class TnHTTP : public TnSocket {
public:
  explicit TnHTTP(int buffer_size);

  TRequestHeader RequestHeader;
  TResponseHeader ResponseHeader;
  std::string Version = "1.0";
  std::string ResponseText;  // status line and header lines of the last response, each + CR LF
  std::string Location;      // absolute target of "Location" (else "Content-Location")
  bool EncodePath = false;
  bool UTF8Path = false;
  std::string CurrentURL;
  int64_t ContentLength = -1;
  std::string ContentFileName;
  bool AutoRedirect = false;
  bool ProxyAuthInURL = false;

  std::function<void(TnHTTP&, std::string& url, std::string& proxy, TRequestHeader& headers)> OnBeforeRequest;
  std::function<void(TnHTTP&)> OnAuthorization;
  std::function<void()> OnFailed;
  std::function<void(TnHTTP&, bool& done, const std::string& new_url)> OnRedirect;
  std::function<void()> OnComplete;
  std::function<void(TnHTTP&, const std::string& url, const std::string& proxy, const std::string& reply_text,
                     std::string& location, int& reply_code, TResponseHeader& headers)>
      OnResponseHeader;

  virtual void SendRequest(const std::string& url, const std::string& method, const std::string& body);
  virtual void ReadResponse();

  // The body is appended to `data`.
  void Get(const std::string& url, std::string& data);
  // The body is written to `sink` (a caller's own storage, such as a script string).
  void Get(const std::string& url, TnStream& sink);
  // The body replaces `file_name` only once it is complete.
  void GetFile(const std::string& url, const std::string& file_name);
  // After a response's header block its framed body, else everything until the close; the
  // file is replaced only once that is complete.
  void CaptureFile(const std::string& file_name) override;
  void Head(const std::string& url);
  void Post(const std::string& url, const std::string& body, std::string& data);
  void Post(const std::string& url, const std::string& body, TnStream& sink);

protected:
  // Steps shared with the HTTPS client: the current URL, method, Host, credentials and body
  // headers, OnBeforeRequest. Returns the (possibly changed) URL taken apart.
  TUrlInfo PrepareRequest(const std::string& url, std::string& method, const std::string& body);
  // The request target's path: UTF-8 when UTF8Path, percent-encoded when EncodePath.
  std::string RequestPath(const TUrlInfo& info) const;
  // A port text as a number: `fallback` when it is not a number, ELocalError when it is
  // outside 0..65535.
  static uint16_t PortNumber(const std::string& port, uint16_t fallback);
  static bool HasRequestBody(const std::string& method, const std::string& body);
  // Reports the start of a response and clears what a response sets (ResetResponse).
  void StartResponse();
  void ResetResponse();
  // One status or header line of a response.
  void ParseResponseLine(const std::string& line);
  // After the header block: ELocalError when it had no status line, then OnResponseHeader,
  // Location, lengths, file name, the 401 event, EProtocolError for a status of 400 or more.
  void FinishResponse();
  // Reads the rest of the body through `framing` into `sink`, within the body's time
  // budget (the time-out plus a second for every 1024 bytes received).
  void ReadBody(TnStream& sink);
  // The body outlived its budget: the client's time-out error.
  virtual void RaiseBodyTimeout();
  // What CaptureFile takes before any response: everything until the close.
  virtual void CaptureRest(TnStream& sink);
  // The header lines of the request; Proxy-Authorization only for a proxy.
  std::vector<std::string> RequestHeaderLines(bool to_proxy) const;

  net::HttpBodyDecoder BodyFraming;  // the framing of the last response's body
  std::string RequestMethod;         // the method of the request in progress

private:
  class HeaderBudget {
  public:
    explicit HeaderBudget(TnHTTP& http);
    ~HeaderBudget();

  private:
    TnHTTP& http_;
    ScopedReceiveDeadline deadline_;
  };
  enum class Kind { Get, Head, Post };
  // The redirect loop around SendRequest and ReadResponse; `read_body` takes the final
  // response's body (none for HEAD).
  void Request(Kind kind, const std::string& url, const std::string& body, const std::function<void()>& read_body);
  // The response is a redirect to follow for a request of `method` and `body` to `from`.
  bool IsRedirect(const std::string& from, const std::string& method, const std::string& body) const;
  // Same scheme, host and port.
  static bool SameOrigin(const std::string& a, const std::string& b);
  static bool IsProxyAuthorizationLine(const std::string& line);
  // Refuses another protocol; turns `method` and `body` into those of the next request and
  // drops what may not go to another origin.
  void FollowRedirect(const std::string& from, const std::string& to, std::string& method, std::string& body);
  // Refuses (ELocalError) a request whose head a URL, method, version or header could
  // break into more lines, a control byte in the URL, a blank in its host, the method or
  // the version, a header name that is no token, and a URL whose host part ends in a
  // backslash.
  void CheckRequestHead(const TUrlInfo& info, const std::string& method) const;
  // The lines of one header block into ResponseText; `bytes_before` of the block's size
  // budget went to interim responses.
  void ReadHeaderBlock(size_t bytes_before);
  bool IsInterimResponse() const;
  net::ContentLengthField content_length_;
  bool chunked_ = false;
  bool status_seen_ = false;
  bool status_unreadable_ = false;
  bool body_follows_ = false;  // a response's header block was read: its body comes next
};

}  // namespace kestrin::script
