// The HTTP client against real servers on loopback: Python's http.server for files and
// tests/peers/http_routes.py for the protocol's corners, with curl as the reference where
// it takes a response apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/text_file.h"
#include "net_peers.h"
#include "script/objects/net/https.h"
#include "script/objects/net/socket_errors.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

using test::NetPeers;

std::string at(const test::PeerProcess* peer, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(peer->port()) + path;
}

TEST(HttpPeers, FilesFromHttpServer) {
  test::PeerProcess* server = NetPeers::Get().FileServer();
  KESTRIN_REQUIRE_NET_PEER(server);
  TnHTTP http(65536);
  std::string data;
  http.Get(at(server, "/hello.txt"), data);
  EXPECT_EQ(data, "Hello, Kestrin!\n");
  EXPECT_EQ(http.ContentLength, 16);
  EXPECT_EQ(http.ResponseHeader.GetHeader("content-type"), "text/plain");

  test::TempDir dir;
  http.GetFile(at(server, "/data.bin"), dir.file("data.bin"));
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(dir.file("data.bin"), bytes));
  EXPECT_EQ(bytes, test::PatternBytes(100000));

  http.Head(at(server, "/data.bin"));
  EXPECT_EQ(http.ReplyCode, 200);
  EXPECT_EQ(http.ContentLength, 100000);

  data.clear();
  http.Get(at(server, "/dir"), data);  // the folder without its slash: a 301 not followed
  EXPECT_EQ(http.ReplyCode, 301);
  EXPECT_EQ(http.ResponseHeader.GetHeader("location"), "/dir/");
  EXPECT_EQ(http.Location, at(server, "/dir/"));
  http.AutoRedirect = true;
  data.clear();
  http.Get(at(server, "/dir"), data);
  EXPECT_EQ(data, "<html><body>index</body></html>\n");
  EXPECT_THROW(http.Get(at(server, "/none"), data), EProtocolError);
  EXPECT_EQ(http.ReplyCode, 404);
}

TEST(HttpPeers, RoutesEchoRequestsAndSetCookies) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  TnHTTP http(65536);
  std::string data;
  http.Post(at(routes, "/echo"), "a=1&b=%20", data);
  EXPECT_EQ(data, "method=POST\nlength=9\ntype=application/x-www-form-urlencoded\nbody=a=1&b=%20");

  data.clear();
  http.RequestHeader.Reset();  // the post's content type would stay otherwise
  http.RequestHeader.SetHeader("X-Zeta", "z");
  http.RequestHeader.SetHeader("X-Alpha", "a");
  http.Get(at(routes, "/headers"), data);
  const std::string host = "127.0.0.1:" + std::to_string(routes->port());
  EXPECT_EQ(data, "GET /headers HTTP/1.0\nX-Alpha: a\nX-Zeta: z\nConnection: close\nHost: " + host + "\nAccept: */*");

  http.Get(at(routes, "/cookie"), data);
  const TCookie& cookie = http.ResponseHeader.Cookie;
  EXPECT_EQ(cookie.GetValue("session"), "abc");
  EXPECT_EQ(cookie.GetValue("theme"), "dark");
  EXPECT_EQ(cookie.GetValue("max-age"), "3600");
  EXPECT_EQ(cookie.Path, "/cookie");  // the last Set-Cookie had no path of its own
  EXPECT_EQ(cookie.Domain, "127.0.0.1");
}

TEST(HttpPeers, RoutesRedirect) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  TnHTTP http(65536);
  http.AutoRedirect = true;
  for (const char* path : {"/redirect/relative", "/redirect/absolute", "/content-location"}) {
    std::string data;
    http.Get(at(routes, path), data);
    EXPECT_EQ(data, std::string(path) == "/content-location" ? "here" : "target reached") << path;
  }
  std::string data;
  EXPECT_THROW(http.Get(at(routes, "/redirect/loop"), data), ELocalError);
  data.clear();
  http.Post(at(routes, "/redirect/303"), "x=1", data);  // a post seen elsewhere goes on as a GET
  EXPECT_EQ(data, "method=GET\nlength=\ntype=\nbody=");

  data.clear();
  const std::string port = std::to_string(routes->port());
  http.Get("http://user:pass@127.0.0.1:" + port + "/redirect/other-host", data);
  EXPECT_EQ(data.find("Authorization"), std::string::npos);  // not sent on to the other host
  EXPECT_NE(data.find("Host: localhost:" + port), std::string::npos);
}

TEST(HttpPeers, RoutesFailAndAuthorise) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  TnHTTP http(65536);
  int asked = 0;
  http.OnAuthorization = [&](TnHTTP&) { ++asked; };
  std::string data;
  try {
    http.Get(at(routes, "/auth"), data);
    FAIL();
  } catch (const EProtocolError& e) {
    EXPECT_EQ(e.Code, 401);
    EXPECT_STREQ(e.what(), "Unauthorized");
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(http.ResponseHeader.GetHeader("www-authenticate"), "Basic realm=\"kestrin\"");
  http.Get("http://user:pass@127.0.0.1:" + std::to_string(routes->port()) + "/auth", data);
  EXPECT_EQ(data, "welcome");

  const struct {
    const char* path;
    int code;
    const char* text;
    bool raises;
  } statuses[] = {{"/status/404", 404, "Not Found", true},
                  {"/status/404-bare", 404, "", true},
                  {"/status/999", 999, "Odd", true},
                  {"/status/abc", 999, "Weird", false}};
  for (const auto& s : statuses) {
    bool raised = false;
    try {
      http.Get(at(routes, s.path), data);
    } catch (const EProtocolError&) {
      raised = true;
    }
    EXPECT_EQ(raised, s.raises) << s.path;
    EXPECT_EQ(http.ReplyCode, s.code) << s.path;
    EXPECT_EQ(http.ReplyText, s.text) << s.path;
  }
  EXPECT_THROW(http.Get(at(routes, "/truncated"), data), ELocalError);
}

TEST(HttpPeers, RoutesFrameBodies) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  TnHTTP http(65536);
  std::string data;
  http.Get(at(routes, "/range"), data);
  EXPECT_EQ(http.ReplyCode, 206);
  EXPECT_EQ(http.ContentLength, 900);
  EXPECT_EQ(data, test::PatternBytes(100));

  data.clear();
  http.Get(at(routes, "/disposition"), data);
  EXPECT_EQ(http.ContentFileName, "report.csv");

  data.clear();
  http.Get(at(routes, "/chunked"), data);
  EXPECT_EQ(data, "plain body");
  http.Version = "1.1";
  data.clear();
  http.Get(at(routes, "/chunked"), data);
  EXPECT_EQ(data, "hello world");
  http.Version = "1.0";

  data.clear();
  int reads = 0;
  http.OnRead = [&](TnSocket&, int, bool&) { ++reads; };
  http.Get(at(routes, "/slow?n=5&ms=50"), data);
  EXPECT_EQ(data, "xxxxx");
  EXPECT_GE(reads, 3);

  data.clear();
  http.Get(at(routes, "/bytes?n=300000"), data);
  EXPECT_EQ(data, test::PatternBytes(300000));
}

// Interim (1xx) responses are read past to the final one, and lines without a status line
// are no response, for both clients, as curl takes them; an unreadable code stays what it was
// (999, no failure).
TEST(HttpPeers, RoutesFrameResponsesAsCurlDoes) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  const struct {
    const char* path;
    bool succeeds;
    int code;
    const char* body;
    bool curl_agrees;
  } cases[] = {
      {"/interim", true, 200, "after interim", true},
      {"/interim-only", false, 0, "", true},
      {"/no-status", false, 0, "", true},
      {"/target", true, 200, "target reached", true},
      {"/status/abc", true, 999, "weird", false},  // curl refuses such a status line
  };
  for (const auto& c : cases) {
    for (const bool tls_client : {false, true}) {
      std::unique_ptr<TnHTTP> http = tls_client ? std::make_unique<TnHTTPS>(65536) : std::make_unique<TnHTTP>(65536);
      const std::string name = std::string(c.path) + (tls_client ? " (HTTPS client)" : "");
      std::string data;
      bool failed = false;
      try {
        http->Get(at(routes, c.path), data);
      } catch (const EnSocket&) {
        failed = true;
      }
      EXPECT_EQ(!failed, c.succeeds) << name;
      EXPECT_EQ(data, c.body) << name;
      if (c.succeeds) {
        EXPECT_EQ(http->ReplyCode, c.code) << name;
      }
    }
    if (!c.curl_agrees) continue;
    if (test::run_command("curl --version >/dev/null 2>&1") != 0) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << "curl missing";
      continue;
    }
    std::string code;
    const int rc = test::run_command("curl -q -s -o /dev/null -w '%{http_code}' --noproxy '*' '" + at(routes, c.path) + "'",
                                     &code);
    EXPECT_EQ(rc == 0, c.succeeds) << c.path << " curl " << rc;
    if (c.succeeds) {
      EXPECT_EQ(code, std::to_string(c.code)) << c.path;
    }
  }
}

TEST(HttpPeers, ProxyGetsTheAbsoluteTarget) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  TnHTTP http(65536);
  http.Proxy = "127.0.0.1:" + std::to_string(routes->port()) + "+second.test:3128";
  std::string data;
  http.Get("http://far.test:8080/doc?q=1", data);
  EXPECT_EQ(data, "proxy http://second.test:3128/-_-http://far.test:8080/doc?q=1");
}

}  // namespace
}  // namespace kestrin::script
