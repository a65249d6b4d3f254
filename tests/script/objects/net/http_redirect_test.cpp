// Redirects of the HTTP clients against scripted loopback servers, with curl as the
// reference for what a redirect does to the method and the body: a 303, and a 301 or 302
// answering a POST, go on as a GET without the body; a 307 or 308 keeps both, but a body
// never goes on to another origin. What else may go on to another origin, and where a
// relative Location leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "script/objects/net/https.h"
#include "script/objects/net/socket_errors.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

using test::ScriptedPeer;

constexpr const char* kOtherHost = "127.0.0.2";
const std::string kOk = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";

std::string port_of(const ScriptedPeer& peer) { return std::to_string(peer.port()); }

std::string redirect_to(const std::string& location) {
  return "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// The request line of a request, without its CR LF.
std::string request_line(const std::string& request) { return request.substr(0, request.find("\r\n")); }

std::string method_of(const std::string& request) { return request.substr(0, request.find(' ')); }

bool has_header(const std::string& request, const std::string& name) {
  return request.find("\r\n" + name + ":") != std::string::npos;
}

struct Hop {
  int status;
  bool post;          // POST "a=1", else GET
  bool other_origin;  // the Location names 127.0.0.2
  const char* next;   // the method of the request that follows, "" for none
  bool body;          // the body goes with it
  bool curl_agrees;   // curl -L does the same
};

const Hop kHops[] = {
    {301, true, false, "GET", false, true},   {302, true, false, "GET", false, true},
    {303, true, false, "GET", false, true},   {307, true, false, "POST", true, true},
    {308, true, false, "POST", true, true},   {301, true, true, "GET", false, true},
    {302, true, true, "GET", false, true},    {303, true, true, "GET", false, true},
    {307, true, true, "", false, false},      {308, true, true, "", false, false},
    {301, false, false, "GET", false, true},  {303, false, true, "GET", false, true},
    {307, false, true, "GET", false, true},   {308, false, false, "GET", false, true},
};

std::string describe(const Hop& hop) {
  return std::to_string(hop.status) + (hop.post ? " POST" : " GET") + (hop.other_origin ? " to another origin" : "");
}

// The two servers of a hop: the first answers with the redirect, the other origin (or the
// first again) with "ok".
struct HopServers {
  ScriptedPeer first, second;
  explicit HopServers(const Hop& hop) {
    second.ReadUntil("\r\n\r\n").Send(kOk);
    if (hop.other_origin) {
      EXPECT_TRUE(second.StartOn(kOtherHost, 0));
    }
    const std::string location =
        hop.other_origin ? "http://" + std::string(kOtherHost) + ":" + port_of(second) + "/next" : "/next";
    first.ReadUntil("\r\n\r\n").Send("HTTP/1.0 " + std::to_string(hop.status) + " Moved\r\nLocation: " + location +
                                     "\r\nContent-Length: 5\r\n\r\nmoved");
    first.NextConnection().ReadUntil("\r\n\r\n").Send(kOk);
    first.Start(hop.other_origin ? 1 : 2);
  }
  std::string url() const { return "http://127.0.0.1:" + port_of(first) + "/start"; }
  // The request that followed the redirect, "" when none came.
  std::string next_request() {
    const auto& received = first.Received();
    if (received.size() > 1) return received[1];
    if (second.accepted() == 0) return std::string();
    return second.Received()[0];
  }
};

TEST(HttpRedirects, MethodAndBodyFollowAsCurlDoes) {
  for (const Hop& hop : kHops) {
    for (const bool tls_client : {false, true}) {
      HopServers servers(hop);
      std::unique_ptr<TnHTTP> http = tls_client ? std::make_unique<TnHTTPS>(65536) : std::make_unique<TnHTTP>(65536);
      http->AutoRedirect = true;
      std::string data;
      if (hop.post) http->Post(servers.url(), "a=1", data);
      else http->Get(servers.url(), data);
      const std::string next = servers.next_request();
      const std::string name = describe(hop) + (tls_client ? " (HTTPS client)" : "");
      EXPECT_EQ(method_of(next), hop.next) << name;
      EXPECT_EQ(data, *hop.next ? "ok" : "moved") << name;  // not followed: the redirect's own body
      if (*hop.next) {
        EXPECT_EQ(next.ends_with("\r\n\r\na=1"), hop.body) << name << next;
        EXPECT_EQ(has_header(next, "Content-Length"), hop.body) << name << next;
        EXPECT_EQ(has_header(next, "Content-Type"), hop.body) << name << next;
      }
      if (!*hop.next) {
        EXPECT_EQ(http->ReplyCode, hop.status) << name;
        EXPECT_EQ(http->Location, "http://127.0.0.2:" + port_of(servers.second) + "/next") << name;
      }
    }
  }
}

TEST(HttpRedirects, CurlSendsTheSameNextRequest) {
  if (test::run_command("curl --version >/dev/null 2>&1") != 0) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "curl missing";
    GTEST_SKIP() << "curl missing";
  }
  for (const Hop& hop : kHops) {
    if (!hop.curl_agrees) continue;
    HopServers servers(hop);
    const std::string command = "curl -q -s -o /dev/null --noproxy '*' -L --max-redirs 3 " +
                                std::string(hop.post ? "-d a=1 " : "") + "'" + servers.url() + "'";
    EXPECT_EQ(test::run_command(command), 0) << describe(hop);
    const std::string next = servers.next_request();
    EXPECT_EQ(method_of(next), hop.next) << describe(hop) << next;
    EXPECT_EQ(next.ends_with("\r\n\r\na=1"), hop.body) << describe(hop) << next;
  }
}

// Proxy-Authorization belongs to the proxy: a direct request never sends it, and a hop to
// another origin drops it with Authorization and Cookie.
TEST(HttpRedirects, ProxyAuthorizationGoesOnlyToTheProxy) {
  const struct {
    const char* name;
    bool proxy;
    bool other_origin;
    bool first_has, next_has;
  } cases[] = {
      {"direct", false, false, false, false},
      {"direct, redirected to another origin", false, true, false, false},
      {"proxied", true, false, true, true},
      {"proxied, redirected to another origin", true, true, true, false},
  };
  for (const auto& c : cases) {
    for (const bool tls_client : {false, true}) {
      const std::string name = std::string(c.name) + (tls_client ? " (HTTPS client)" : "");
      ScriptedPeer other;
      other.ReadUntil("\r\n\r\n").Send(kOk);
      const bool direct_elsewhere = c.other_origin && !c.proxy;
      if (direct_elsewhere) {
        ASSERT_TRUE(other.StartOn(kOtherHost, 0));
      }
      // The origin, or the proxy that answers for every origin (nothing listens at port 9).
      ScriptedPeer server;
      const std::string far_port = direct_elsewhere ? port_of(other) : std::string("9");
      const std::string location = c.other_origin ? "http://127.0.0.2:" + far_port + "/next" : "/next";
      server.ReadUntil("\r\n\r\n").Send(redirect_to(location));
      server.NextConnection().ReadUntil("\r\n\r\n").Send(kOk);
      server.Start(direct_elsewhere ? 1 : 2);
      std::unique_ptr<TnHTTP> http = tls_client ? std::make_unique<TnHTTPS>(65536) : std::make_unique<TnHTTP>(65536);
      http->AutoRedirect = true;
      if (c.proxy) http->Proxy = "127.0.0.1:" + port_of(server);
      http->RequestHeader.SetHeader("Proxy-Authorization", "Basic cHJveHk6c2VjcmV0");
      http->RequestHeader.SetHeader("Cookie", "session=1");
      std::string data;
      http->Get("http://user:pass@127.0.0.1:" + port_of(server) + "/start", data);
      EXPECT_EQ(data, "ok") << name;
      const std::string first = server.Received()[0];
      const std::string next = direct_elsewhere ? other.Received()[0] : server.Received()[1];
      EXPECT_EQ(has_header(first, "Proxy-Authorization"), c.first_has) << name << first;
      EXPECT_EQ(has_header(next, "Proxy-Authorization"), c.next_has) << name << next;
      EXPECT_TRUE(has_header(first, "Authorization")) << name;
      EXPECT_EQ(has_header(next, "Authorization"), !c.other_origin) << name;
      EXPECT_EQ(has_header(next, "Cookie"), !c.other_origin) << name;
    }
  }
}

// A Location is resolved against the request's URL as RFC 3986 section 5.2 says, and the
// request goes where the resolved URL points.
TEST(HttpRedirects, RelativeLocationsLeadWhereTheyPoint) {
  const struct {
    std::string location;  // "@FAR@" stands for 127.0.0.2 and the other server's port
    bool elsewhere;        // the request goes to the other server
    std::string request_line;
  } cases[] = {
      {"/a;b=c", false, "GET /a;b=c HTTP/1.0"},
      {"next;v=1?x=1#part", false, "GET /dir/next;v=1?x=1 HTTP/1.0"},
      {"?q=1", false, "GET /dir/page?q=1 HTTP/1.0"},
      {"/r?u=http://@FAR@/x", false, "GET /r?u=http://@FAR@/x HTTP/1.0"},
      {"../up/./there", false, "GET /up/there HTTP/1.0"},
      {"//@FAR@/p", true, "GET /p HTTP/1.0"},
      {"  http://@FAR@/q/../abs  ", true, "GET /abs HTTP/1.0"},
  };
  for (const auto& c : cases) {
    ScriptedPeer other;
    other.ReadUntil("\r\n\r\n").Send(kOk);
    ASSERT_TRUE(other.StartOn(kOtherHost, 0, c.elsewhere ? 1 : 0));
    const auto far = [&](std::string text) {
      for (size_t at = text.find("@FAR@"); at != std::string::npos; at = text.find("@FAR@"))
        text.replace(at, 5, std::string(kOtherHost) + ":" + port_of(other));
      return text;
    };
    ScriptedPeer first;
    first.ReadUntil("\r\n\r\n").Send(redirect_to(far(c.location)));
    first.NextConnection().ReadUntil("\r\n\r\n").Send(kOk);
    first.Start(c.elsewhere ? 1 : 2);
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::string data;
    http.Get("http://127.0.0.1:" + port_of(first) + "/dir/page?old=1", data);
    EXPECT_EQ(data, "ok") << c.location;
    const auto& received = c.elsewhere ? other.Received() : first.Received();
    ASSERT_EQ(received.size(), c.elsewhere ? 1u : 2u) << c.location;
    EXPECT_EQ(request_line(received.back()), far(c.request_line)) << c.location;
  }
}

}  // namespace
}  // namespace kestrin::script
