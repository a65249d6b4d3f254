// The HTTP client against scripted loopback peers: the request bytes, the status line and
// header block, redirects, credentials, body framing, files and proxies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/convert.h"
#include "base/cp932.h"
#include "base/text_file.h"
#include "script/objects/net/http.h"
#include "script/objects/net/https.h"
#include "script/objects/net/socket_errors.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

using test::ScriptedPeer;
using Clock = std::chrono::steady_clock;

std::string url(const ScriptedPeer& peer, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
}

// A peer answering each request with `response` after its header block.
void answer(ScriptedPeer& peer, const std::string& response, int connections = 1) {
  peer.ReadUntil("\r\n\r\n").Send(response);
  peer.Start(connections);
}

TEST(Http, RequestBytesFollowTheHeaderTableOrder) {
  ScriptedPeer peer;
  answer(peer, "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody", 3);
  TnHTTP http(65536);
  std::string data;
  http.Get(url(peer, "/a b?x=1"), data);
  EXPECT_EQ(data, "body");
  http.Post("http://user:pass@127.0.0.1:" + std::to_string(peer.port()) + "/form", "k=v&w=1", data);
  http.RequestHeader.SetHeader("X-Custom", "1");
  http.RequestHeader.SetHeader("Cookie", "");  // an empty value is not sent
  http.Get(url(peer, "/again"), data);         // the stale length of the post is not sent
  EXPECT_EQ(data, "bodybodybody");
  const std::string host = "Host: 127.0.0.1:" + std::to_string(peer.port()) + "\r\n";
  const auto& received = peer.Received();
  EXPECT_EQ(received[0], "GET /a%20b?x=1 HTTP/1.0\r\nConnection: close\r\n" + host + "Accept: */*\r\n\r\n");
  EXPECT_EQ(received[1],
            "POST /form HTTP/1.0\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n" +
                host + "Accept: */*\r\nContent-Length: 7\r\n\r\nk=v&w=1");
  EXPECT_EQ(received[2],
            "GET /again HTTP/1.0\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nX-Custom: 1\r\nConnection: close\r\n" +
                host + "Accept: */*\r\n\r\n");
}

TEST(Http, SendsBodiesForPostPutAndTraceOnly) {
  for (const char* method : {"PUT", "TRACE", "DELETE", "POST"}) {
    ScriptedPeer peer;
    answer(peer, "HTTP/1.0 204 No Content\r\n\r\n");
    TnHTTP http(65536);
    http.SendRequest(url(peer, "/r"), method, "data");
    http.ReadResponse();
    http.Disconnect();
    const std::string got = peer.Received()[0];
    const bool body = std::string(method) != "DELETE";
    EXPECT_EQ(got.ends_with("\r\n\r\ndata"), body) << method << got;
    EXPECT_EQ(got.find("Content-Length: 4") != std::string::npos, body) << method;
  }
  ScriptedPeer empty;
  answer(empty, "HTTP/1.0 200 OK\r\n\r\n");
  TnHTTP http(65536);
  std::string data;
  http.Post(url(empty, "/e"), "", data);  // an empty post announces no content
  EXPECT_EQ(empty.Received()[0].find("Content-"), std::string::npos);
}

TEST(Http, PathCodingAndRequestHooks) {
  ScriptedPeer peer;
  answer(peer, "HTTP/1.0 404 Not Found\r\nContent-Length: 2\r\n\r\nno", 4);
  TnHTTP http(65536);
  http.EncodePath = true;
  std::string data;
  http.OnResponseHeader = [](TnHTTP&, const std::string&, const std::string&, const std::string&, std::string&,
                             int& code, TResponseHeader&) { code = 200; };  // a handler may accept the reply
  http.Get(url(peer, "/a b"), data);
  http.Get(url(peer, "/a%20b c"), data);  // already escaped: only the blank is encoded
  http.UTF8Path = true;
  http.Get(url(peer, "/\x82\xa0"), data);  // CP932 to UTF-8, then escaped
  http.OnBeforeRequest = [](TnHTTP&, std::string& u, std::string&, TRequestHeader& headers) {
    u += "?changed";
    headers.SetHeader("X-Hook", "1");
  };
  http.Get(url(peer, "/hooked"), data);
  EXPECT_EQ(data, "nononono");
  EXPECT_EQ(http.CurrentURL, url(peer, "/hooked?changed"));
  const auto& received = peer.Received();
  EXPECT_TRUE(received[0].starts_with("GET /a%20b HTTP/1.0\r\n"));
  EXPECT_TRUE(received[1].starts_with("GET /a%20b%20c HTTP/1.0\r\n"));
  EXPECT_TRUE(received[2].starts_with("GET /%e3%81%82 HTTP/1.0\r\n"));
  EXPECT_TRUE(received[3].starts_with("GET /hooked?changed HTTP/1.0\r\n"));
  EXPECT_NE(received[3].find("X-Hook: 1\r\n"), std::string::npos);
}

TEST(Http, ReadsStatusLinesAndHeaders) {
  const struct {
    std::string status;
    int code;
    std::string text, version;
    bool raises;
  } cases[] = {
      {"HTTP/1.1 404 Not Found", 404, "Not Found", "1.1", true},
      {"HTTP/1.0 404", 404, "", "1.0", true},
      {"HTTP/1.0 999 Odd Reason", 999, "Odd Reason", "1.0", true},
      {"HTTP/1.0 abc Weird", 999, "Weird", "1.0", false},  // unreadable: 999, but no failure
      {"HTTP/1.0 302 Found", 302, "Found", "1.0", false},
  };
  for (const auto& c : cases) {
    ScriptedPeer peer;
    answer(peer, c.status + "\r\nX-Thing:  v  \r\nContent-Length: 2\r\n\r\nok");
    TnHTTP http(65536);
    std::string data;
    try {
      http.Get(url(peer, "/"), data);
      EXPECT_FALSE(c.raises) << c.status;
      EXPECT_EQ(data, "ok");
    } catch (const EProtocolError& e) {
      EXPECT_TRUE(c.raises) << c.status;
      EXPECT_EQ(e.Code, c.code);
      EXPECT_EQ(e.Text, c.text);
      EXPECT_EQ(e.Protocol, "http");
      EXPECT_EQ(data, "");  // the body of a failure is not read
    }
    EXPECT_EQ(http.ReplyCode, c.code) << c.status;
    EXPECT_EQ(http.ReplyText, c.text) << c.status;
    EXPECT_EQ(http.ResponseHeader.Version, c.version);
    EXPECT_EQ(http.ResponseHeader.GetHeader("x-thing"), "v");
    EXPECT_EQ(http.ResponseText, c.status + "\r\nX-Thing:  v  \r\nContent-Length: 2\r\n");
  }
}

TEST(Http, LengthsRangesFileNamesAndCookies) {
  ScriptedPeer peer;
  answer(peer,
         "HTTP/1.0 206 Partial\r\nContent-Range: bytes 100-199/1000\r\n"
         "Content-Disposition: attachment; filename=\"report.csv\"\r\n"
         "Set-Cookie: a=1; path=/app; max-age=60\r\nSet-Cookie: b=2\r\n\r\n0123456789");
  TnHTTP http(65536);
  std::string data;
  http.Get(url(peer, "/dir/page?q"), data);
  EXPECT_EQ(data, "0123456789");
  EXPECT_EQ(http.ContentLength, 900);
  EXPECT_EQ(http.ContentFileName, "report.csv");
  EXPECT_EQ(http.ResponseHeader.Cookie.GetValuesText().size(), std::string("a=1;max-age=60;b=2;").size());
  EXPECT_EQ(http.ResponseHeader.Cookie.GetValue("b"), "2");
  EXPECT_EQ(http.ResponseHeader.Cookie.Path, "/dir/page?q");  // the last Set-Cookie reset it
  EXPECT_EQ(http.ResponseHeader.Cookie.Domain, "127.0.0.1");
  EXPECT_FALSE(http.ResponseHeader.HasHeader("set-cookie"));
}

TEST(Http, RedirectsOnlyWhenAskedAndOnlyOnRedirectStatuses) {
  {  // a relative Location, followed automatically
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n").Send("HTTP/1.0 302 Found\r\nLocation: ../b/c\r\n\r\nmoved");
    peer.NextConnection().ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\n\r\narrived");
    peer.Start(2);
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::string data;
    http.Get(url(peer, "/x/y/z"), data);
    EXPECT_EQ(data, "arrived");
    EXPECT_EQ(peer.Received()[1].substr(0, 20), "GET /x/b/c HTTP/1.0\r");
  }
  {  // not automatic and no handler: the 302 body is the result
    ScriptedPeer peer;
    answer(peer, "HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\nmoved");
    TnHTTP http(65536);
    std::string data;
    http.Get(url(peer, "/"), data);
    EXPECT_EQ(data, "moved");
    EXPECT_EQ(http.Location, url(peer, "/elsewhere"));
  }
  {  // a 200 with Content-Location fills Location but is no redirect
    ScriptedPeer peer;
    answer(peer, "HTTP/1.0 200 OK\r\nContent-Location: /canonical\r\n\r\nhere");
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::string data;
    http.Get(url(peer, "/"), data);
    EXPECT_EQ(data, "here");
    EXPECT_EQ(http.Location, url(peer, "/canonical"));
    EXPECT_EQ(peer.accepted(), 1);
  }
  {  // a loop ends after the bound
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n").Send("HTTP/1.0 301 Moved\r\nLocation: /loop\r\n\r\n");
    peer.Start(kMaxRedirects + 2);
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::string data;
    try {
      http.Get(url(peer, "/loop"), data);
      FAIL();
    } catch (const ELocalError& e) {
      EXPECT_STREQ(e.what(), "too many redirects");
    }
    EXPECT_EQ(peer.accepted(), kMaxRedirects + 1);
  }
  {  // the handler decides; HEAD asks it even with AutoRedirect
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n").Send("HTTP/1.0 307 Temporary\r\nLocation: /next\r\n\r\n");
    peer.Start(2);
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::vector<std::string> asked;
    http.OnRedirect = [&](TnHTTP&, bool& done, const std::string& to) {
      asked.push_back(to);
      done = asked.size() > 1;
    };
    http.Head(url(peer, "/first"));
    EXPECT_EQ(asked, (std::vector<std::string>{url(peer, "/next"), url(peer, "/next")}));
    EXPECT_EQ(peer.Received()[1].substr(0, 16), "HEAD /next HTTP/");
  }
}

TEST(Http, UrlCredentialsStayWithTheirHost) {
  ScriptedPeer second;
  answer(second, "HTTP/1.0 200 OK\r\n\r\nsecond");
  ScriptedPeer first;
  answer(first, "HTTP/1.0 302 Found\r\nLocation: http://kestrin.test:" + std::to_string(second.port()) + "/x\r\n\r\n");
  TnHTTP http(65536);
  http.AutoRedirect = true;
  std::string data;
  http.Get("http://user:pass@127.0.0.1:" + std::to_string(first.port()) + "/", data);
  EXPECT_EQ(data, "second");
  EXPECT_NE(first.Received()[0].find("Authorization: Basic"), std::string::npos);
  EXPECT_EQ(second.Received()[0].find("Authorization"), std::string::npos);
}

// Authorization and Cookie, from the URL or set by the script, go on with a redirect only
// to the same scheme, host and port.
TEST(Http, RedirectsKeepCredentialsOnTheirOrigin) {
  const struct {
    const char* name;
    bool other_host;  // kestrin.test instead of 127.0.0.1
    bool same_port;   // back to the first peer
    bool keeps;
  } cases[] = {{"another port", false, false, false}, {"another host", true, false, false}, {"same origin", false, true, true}};
  for (const auto& c : cases) {
    ScriptedPeer second;
    answer(second, "HTTP/1.0 200 OK\r\n\r\nsecond");
    ScriptedPeer first;
    first.ReadUntil("\r\n\r\n");
    first.Send(std::string("HTTP/1.0 302 Found\r\nLocation: http://") + (c.other_host ? "kestrin.test" : "127.0.0.1") +
               ":@PORT@/x\r\n\r\n");
    first.NextConnection().ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\n\r\nsecond");
    // The Location's port is the first peer's own or the second's, known only now.
    TnHTTP http(65536);
    http.AutoRedirect = true;
    http.OnResponseHeader = [&](TnHTTP&, const std::string&, const std::string&, const std::string&, std::string&,
                                int&, TResponseHeader& headers) {
      std::string location = headers.GetHeader("location");
      const size_t at = location.find("@PORT@");
      if (at != std::string::npos)
        location.replace(at, 6, std::to_string(c.same_port ? first.port() : second.port()));
      headers.SetHeader("location", location);
    };
    first.Start(c.same_port ? 2 : 1);
    http.RequestHeader.SetHeader("Cookie", "session=secret");
    std::string data;
    http.Get("http://user:pass@127.0.0.1:" + std::to_string(first.port()) + "/", data);
    EXPECT_EQ(data, "second") << c.name;
    const std::string sent_first = first.Received()[0];
    EXPECT_NE(sent_first.find("Authorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos) << c.name;
    EXPECT_NE(sent_first.find("Cookie: session=secret\r\n"), std::string::npos) << c.name;
    const std::string sent_second = c.same_port ? first.Received()[1] : second.Received()[0];
    EXPECT_EQ(sent_second.find("Authorization") != std::string::npos, c.keeps) << c.name << sent_second;
    EXPECT_EQ(sent_second.find("Cookie") != std::string::npos, c.keeps) << c.name << sent_second;
  }
}

// A Location of another protocol ends the request at once: nothing connects to it.
TEST(Http, RedirectsToOtherProtocolsEndTheRequest) {
  for (const char* scheme : {"ftp", "file", "gopher"}) {
    ScriptedPeer target;
    target.Hold(100);
    target.Start();
    ScriptedPeer peer;
    answer(peer, std::string("HTTP/1.0 301 Moved\r\nLocation: ") + scheme + "://127.0.0.1:" +
                     std::to_string(target.port()) + "/etc/passwd\r\n\r\n");
    TnHTTP http(65536);
    http.AutoRedirect = true;
    std::string data;
    try {
      http.Get(url(peer, "/"), data);
      ADD_FAILURE() << scheme;
    } catch (const ELocalError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, 28), "redirect to another protocol") << scheme;
    }
    EXPECT_EQ(target.accepted(), 0) << scheme;
  }
}

// Lengths that differ, or that are no decimal number, leave the body's end unknown: a
// protocol error for both clients, never a cut body reported as success.
TEST(Http, ConflictingOrInvalidLengthsAreProtocolErrors) {
  const struct {
    const char* lengths;
    const char* http_error;  // "" when the body reads whole
    const char* https_error;
  } cases[] = {
      {"Content-Length: 10\r\nContent-Length: 5\r\n", "conflicting Content-Length", "socket error no.12152"},
      {"Content-Length: 10, 5\r\n", "conflicting Content-Length", "socket error no.12152"},
      {"Content-Length: -5\r\n", "invalid Content-Length", "socket error no.12152"},
      {"Content-Length: abc\r\n", "invalid Content-Length", "socket error no.12152"},
      {"Content-Length: \r\n", "invalid Content-Length", "socket error no.12152"},
      {"Content-Length: 10, 10\r\nContent-Length: 10\r\n", "", ""},
  };
  for (const auto& c : cases) {
    for (const bool tls_client : {false, true}) {
      ScriptedPeer peer;
      answer(peer, std::string("HTTP/1.1 200 OK\r\n") + c.lengths + "\r\n0123456789");
      std::unique_ptr<TnHTTP> client = tls_client ? std::make_unique<TnHTTPS>(65536) : std::make_unique<TnHTTP>(65536);
      std::string data, error;
      try {
        client->Get(url(peer, "/"), data);
      } catch (const EnSocket& e) {
        error = e.what();
      }
      EXPECT_EQ(error, tls_client ? c.https_error : c.http_error) << c.lengths;
      EXPECT_EQ(data, error.empty() ? "0123456789" : "") << c.lengths;
      if (error.empty()) {
        EXPECT_EQ(client->ContentLength, 10);
      }
    }
  }
}

// The user part ends at the last "@" and is percent-decoded for Basic authentication; the
// fragment stays home; a backslash where the host ends is refused before any connection.
TEST(Http, UrlsAreTakenApartAsTheServerReadsThem) {
  ScriptedPeer peer;
  answer(peer, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", 2);
  const std::string port = std::to_string(peer.port());
  TnHTTP http(65536);
  std::string data;
  http.Get("http://us%40r:p@ss@127.0.0.1:" + port + "/doc?q=1#part", data);
  http.RequestHeader.Reset();
  http.Get("http://127.0.0.1:" + port + "#top", data);
  EXPECT_EQ(data, "okok");
  EXPECT_THROW(http.Get("http://127.0.0.1:" + port + "\\@kestrin.test/", data), ELocalError);
  const auto& received = peer.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].substr(0, received[0].find("\r\n")), "GET /doc?q=1 HTTP/1.0");
  EXPECT_NE(received[0].find("Authorization: Basic " + EncodeBase64("us@r:p@ss") + "\r\n"), std::string::npos);
  EXPECT_NE(received[0].find("Host: 127.0.0.1:" + port + "\r\n"), std::string::npos);
  EXPECT_EQ(received[1].substr(0, received[1].find("\r\n")), "GET / HTTP/1.0");
}

TEST(Http, BodiesAreFramed) {
  {  // kept open after the length: the body ends at its length, at once
    ScriptedPeer peer;
    peer.ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello").Hold(60000);
    peer.Start();
    TnHTTP http(65536);
    http.Timeout = 30;
    std::string data;
    const auto start = Clock::now();
    http.Get(url(peer, "/"), data);
    EXPECT_EQ(data, "hello");
    EXPECT_LT(Clock::now() - start, test::kLoadSlack);  // not the peer's close, nor the time-out
  }
  {  // closed before the length: an error, not a short success
    ScriptedPeer peer;
    answer(peer, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
    TnHTTP http(65536);
    std::string data;
    EXPECT_THROW(http.Get(url(peer, "/"), data), ELocalError);
  }
  {  // chunked, as servers answer a request that says 1.1
    ScriptedPeer peer;
    answer(peer, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n");
    TnHTTP http(65536);
    http.Version = "1.1";
    std::string data;
    http.Get(url(peer, "/"), data);
    EXPECT_EQ(data, "abcde");
    EXPECT_EQ(peer.Received()[0].substr(0, 16), "GET / HTTP/1.1\r\n");
  }
  {  // no length: until the close
    ScriptedPeer peer;
    answer(peer, "HTTP/1.0 200 OK\r\n\r\n" + std::string(200000, 'b'));
    TnHTTP http(65536);
    std::string data = "pre";
    http.Get(url(peer, "/"), data);
    EXPECT_EQ(data, "pre" + std::string(200000, 'b'));
    EXPECT_EQ(http.ContentLength, -1);
  }
}

TEST(Http, FilesAreReplacedOnlyByCompleteBodies) {
  test::TempDir dir;
  const std::string path = dir.file("out.bin");
  ASSERT_TRUE(write_file_bytes(path, "old"));
  std::string bytes;
  for (const char* failing : {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\ncut", "HTTP/1.0 404 Not Found\r\n\r\nnone"}) {
    ScriptedPeer peer;
    answer(peer, failing);
    TnHTTP http(65536);
    EXPECT_THROW(http.GetFile(url(peer, "/"), path), EnSocket);
    ASSERT_TRUE(read_file_bytes(path, bytes));
    EXPECT_EQ(bytes, "old");
  }
  ScriptedPeer peer;
  answer(peer, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nnew");
  TnHTTP http(65536);
  http.GetFile(url(peer, "/"), path);
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "new");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  // Through a symbolic link the file it names is replaced and the link stays.
  std::filesystem::create_symlink(path, dir.file("link.bin"));
  ScriptedPeer again;
  answer(again, "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nnewer");
  http.GetFile(url(again, "/"), dir.file("link.bin"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.bin")));
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "newer");
}

TEST(Http, StatusLinesAndEvents) {
  ScriptedPeer peer;
  answer(peer, "HTTP/1.0 404 Not Found\r\n\r\n");
  TnHTTP http(65536);
  http.StatusLevel = 2;
  std::vector<std::string> status;
  http.OnStatus = [&](TnSocket&, const std::string& msg) { status.push_back(cp932_to_utf8(msg)); };
  int failed = 0, completed = 0;
  http.OnFailed = [&] { ++failed; };
  http.OnComplete = [&] { ++completed; };
  int auth = 0;
  http.OnAuthorization = [&](TnHTTP&) { ++auth; };
  std::string data;
  EXPECT_THROW(http.Get(url(peer, "/missing"), data), EProtocolError);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(auth, 0);
  const std::string target = url(peer, "/missing");
  const std::string port = std::to_string(peer.port());
  const std::vector<std::string> expected = {
      "nfo>" + target + "をgetします",
      "suc>127.0.0.1が見つかりました",
      "suc>127.0.0.1(127.0.0.1):" + port + "にconnect成功しました",
      "rtn>サーバへリクエスト送信",
      "cmd>GET /missing HTTP/1.0",
      "cmd>Connection: close",
      "cmd>Host: 127.0.0.1:" + port,
      "cmd>Accept: */*",
      "rtn>サーバからのレスポンス",
      "res>HTTP/1.0 404 Not Found",
      "nfo>127.0.0.1:" + port + "から切断します",
      "nfo>" + target + "のget異常終了",
  };
  EXPECT_EQ(status, expected);
  http.StatusLevel = 1;
  status.clear();
  EXPECT_THROW(http.Get("http://missing.test/", data), ETCPIPError);
  EXPECT_EQ(status, (std::vector<std::string>{"nfo>http://missing.test/をgetします",
                                              "nfo>http://missing.test/のget異常終了"}));
  EXPECT_THROW(http.Get("http://127.0.0.1:http/", data), ConversionError);
}

TEST(Http, ProxySpecificationsFoldIntoTheTarget) {
  const struct {
    const char *proxy, *target, *host, *port;
  } cases[] = {
      {"p1:3128", "http://h/x", "p1", "3128"},
      {"p1", "http://h/x", "p1", ""},
      {"p1:1+p2:2", "http://p2:2/-_-http://h/x", "p1", "1"},
      {"p1+p2+p3:3", "http://p2/-_-http://p3:3/-_-http://h/x", "p1", ""},
  };
  for (const auto& c : cases) {
    std::string target = "http://h/x", host, port;
    SplitProxySpec(c.proxy, target, host, port);
    EXPECT_EQ(target, c.target) << c.proxy;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
  ScriptedPeer proxy;
  answer(proxy, "HTTP/1.0 200 OK\r\n\r\nvia proxy");
  TnHTTP http(65536);
  http.Proxy = "127.0.0.1:" + std::to_string(proxy.port()) + "+inner.test:81";
  http.ProxyAuthInURL = true;
  std::string data;
  http.Get("http://u:p@far.test:8080/doc?q=1", data);
  EXPECT_EQ(data, "via proxy");
  EXPECT_EQ(proxy.Received()[0].substr(0, proxy.Received()[0].find("\r\n")),
            "GET http://inner.test:81/-_-http://u:p@far.test:8080/doc?q=1 HTTP/1.0");
}

}  // namespace
}  // namespace kestrin::script
