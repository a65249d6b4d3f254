// The HTTP, URL and TCPSocket objects from scripts against hostile loopback servers: a URL
// object and a request name the same host, response header names live beside the object's
// methods, a capture replaces its file only when complete, and bytes that would break the
// request head are encoded or refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "script/objects/script_runner.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

using test::ScriptedPeer;
using testing::ExpectOutcomes;
using testing::ScriptOutcome;
using testing::ScriptRunner;

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The authority ends at the first "/", "?" or "#": what follows, "@" and "://" included,
// never names the host, for the URL object as for the request.
TEST(HttpObjects, UrlObjectAndRequestNameTheSameHost) {
  ScriptRunner runner;
  EXPECT_EQ(runner.Run(R"(
    var names = ["http://h#x@g/", "http://A?@B/echo", "http://u:p@h:81?@g:82/", "h/r?u=http://g/", "http://h/#@g"];
    for (var i = 0; i < names.length; i++) {
      var u = new URL(names[i]);
      println(u.hostname + "|" + u.port + "|" + u.username + "|" + u.path);
    }
  )"),
            "h|||/#x@g/\n"
            "a|||/?@B/echo\n"
            "h|81|u|/?@g:82/\n"
            "h|||/r?u=http://g/\n"
            "h|||/#@g\n");

  const std::vector<std::string> urls = {"http://127.0.0.1:@A@?@127.0.0.2:@B@/echo",
                                         "http://127.0.0.1:@A@#x@127.0.0.2:@B@/",
                                         "127.0.0.1:@A@/r?u=http://127.0.0.2:@B@/",
                                         "http://127.0.0.1:@A@/?to=http://u:p@127.0.0.2:@B@/"};
  ScriptedPeer near, far;
  near.ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nnear");
  far.ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nfar");
  near.Start(static_cast<int>(urls.size()));
  ASSERT_TRUE(far.StartOn("127.0.0.2", 0, 0));
  std::string script, expected;
  for (std::string url : urls) {
    url = replace_all(replace_all(url, "@A@", std::to_string(near.port())), "@B@", std::to_string(far.port()));
    script += "u = new URL(\"" + url + "\"); println(u.hostname + \":\" + u.port + \" \" + new HTTP().get(u.url));\n";
    expected += "127.0.0.1:" + std::to_string(near.port()) + " near\n";
  }
  EXPECT_EQ(runner.Run(script), expected);
  const auto& received = near.Received();
  ASSERT_EQ(received.size(), urls.size());
  const std::string b = std::to_string(far.port());
  const std::vector<std::string> lines = {"GET /?@127.0.0.2:" + b + "/echo HTTP/1.0", "GET / HTTP/1.0",
                                          "GET /r?u=http://127.0.0.2:" + b + "/ HTTP/1.0",
                                          "GET /?to=http://u:p@127.0.0.2:" + b + "/ HTTP/1.0"};
  for (size_t i = 0; i < urls.size(); ++i) {
    EXPECT_EQ(received[i].substr(0, received[i].find("\r\n")), lines[i]);
    EXPECT_EQ(received[i].find("Authorization"), std::string::npos) << received[i];
  }
  EXPECT_EQ(far.accepted(), 0);
}

// Headers named like the response object's methods and properties are read by name with
// the others, and never replace what the object has.
TEST(HttpObjects, ResponseHeaderNamesLiveBesideTheMethods) {
  ScriptedPeer peer;
  peer.ReadUntil("\r\n\r\n").Send(
      "HTTP/1.0 200 OK\r\nClear: c\r\ntoString: t\r\n__proto__: p\r\nconstructor: k\r\ngetKeys: g\r\n"
      "Code: 7\r\nX-Plain: x\r\nContent-Length: 2\r\n\r\nok");
  peer.Start();
  ScriptRunner runner;
  EXPECT_EQ(runner.Run("var base = \"http://127.0.0.1:" + std::to_string(peer.port()) + "\";\n" + R"(
    var h = new HTTP();
    println(h.get(base + "/"));
    var r = h.responseHeader;
    println(r["x-plain"] + " " + r.__proto__ + " " + r.constructor + " " + r["tostring"] + " " + r.code);
    println(typeof(r.clear) + " " + typeof(r.getKeys) + " " + r.hasKey("clear") + " " + r.hasKey("x-plain"));
    var text = "" + r;
    // A script's "\n" is CR LF.
    println(text.split("\n")[0] + " " + (text == r.toString()) + " " + (text.indexOf("\nclear: c\n") > 0) +
            " " + (text.indexOf("\n__proto__: p\n") > 0));
    // Each name once, methods and properties included, in for-in and in getKeys.
    var listed = "", keys = r.getKeys();
    var wanted = ["clear", "tostring", "__proto__", "constructor", "getkeys", "code", "x-plain", "getKeys"];
    for (var i = 0; i < wanted.length; i++) {
      var inFor = 0, inKeys = 0;
      for (var name in r) if (name == wanted[i]) inFor++;
      for (var k = 0; k < keys.length; k++) if (keys[k] == wanted[i]) inKeys++;
      listed += wanted[i] + "=" + inFor + inKeys + " ";
    }
    println(listed);
    r.note = "mine";
    println(r.note + " " + (r.toString().indexOf("\nnote: mine\n") > 0));
    println(r.clear() === r);
    println(r.code + " " + r.hasKey("x-plain") + " " + r.hasKey("clear") + " " + typeof(r.clear) + " [" + r + "]");
  )"),
            "ok\n"
            "x p k t 200\n"
            "function function true true\n"
            "HTTP/1.0 200 OK true true true\n"
            "clear=11 tostring=11 __proto__=11 constructor=11 getkeys=11 code=11 x-plain=11 getKeys=01 \n"
            "mine true\n"
            "true\n"
            "999 false true function [HTTP/ 999 \n]\n");
}

struct Capture {
  const char* name;
  const char* object;  // "HTTP", "HTTPS" or "TCPSocket"
  std::string reply;   // what the server sends (after the request's header block for HTTP)
  bool cancel;         // the script's onRead handler cancels the read
  bool holds;          // the server keeps the connection open after it
  const char* error;   // the script's error, "" when the capture succeeds
  std::string file;    // the file afterwards
};

// A capture writes beside its file and replaces it only when complete: a body shorter than
// its length, a time-out or a cancel leaves the old file as it was, and nothing else behind.
TEST(HttpObjects, CaptureReplacesTheFileOnlyWhenComplete) {
  const std::string half(500, 'h');
  const Capture cases[] = {
      {"HTTP short body", "HTTP", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + half, false, false,
       "HTTP.capture error", "old"},
      {"HTTPS short body", "HTTPS", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + half, false, false,
       "HTTP.capture error", "old"},
      {"HTTP body, line kept open", "HTTP", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nwhole", false, true, "",
       "whole"},
      {"HTTP without length", "HTTP", "HTTP/1.0 200 OK\r\n\r\n" + half, false, false, "", half},
      {"TCPSocket cancelled", "TCPSocket", half, true, false, "TCPSocket.capture error", "old"},
      {"TCPSocket time-out", "TCPSocket", half, false, true, "TCPSocket.capture error", "old"},
      {"TCPSocket closed", "TCPSocket", half, false, false, "", half},
  };
  for (const Capture& c : cases) {
    test::TempDir dir;
    const std::string file = dir.file("kept.bin");
    ASSERT_TRUE(write_file_bytes(file, "old"));
    ScriptedPeer peer;
    if (std::string(c.object) != "TCPSocket") peer.ReadUntil("\r\n\r\n");
    peer.Send(c.reply);
    if (c.holds) peer.Hold(4000);
    peer.Start();
    const std::string port = std::to_string(peer.port());
    const std::string cancel =
        c.cancel ? "t.onRead = function (s, n, stop) { stop.bool = true; }; " : "";
    const std::string script =
        std::string(c.object) == "TCPSocket"
            ? "var t = new TCPSocket(); t.host = \"127.0.0.1\"; t.port = " + port + "; t.timeout = 1; " + cancel +
                  "t.connect(); t.capture(FILE); println(\"done\");"
            : "var h = new " + std::string(c.object) + "(); h.timeout = 1; h.request(\"GET\", \"http://127.0.0.1:" +
                  port + "/\"); h.response(); h.capture(FILE); println(\"done\");";
    ScriptRunner runner;
    const std::string out = runner.Run("var FILE = \"" + file + "\";\n" + script);
    if (*c.error) {
      EXPECT_TRUE(out.starts_with("error: Exception: ESocketError(")) << c.name << out;
      EXPECT_TRUE(out.ends_with(std::string(" => ") + c.error + "\n")) << c.name << out;
    } else {
      EXPECT_EQ(out, "done\n") << c.name;
    }
    std::string bytes;
    ASSERT_TRUE(read_file_bytes(file, bytes)) << c.name;
    EXPECT_EQ(bytes, c.file) << c.name;
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1) << c.name;
  }
}

// A blank in a URL goes on the wire as "%20"; any other control byte in the URL, a blank
// in its host or method, and a header name that holds ":" or a blank (or is empty) fail the
// method before anything is sent.
TEST(HttpObjects, RequestHeadBytesAreEncodedOrRefused) {
  ScriptedPeer peer;
  peer.ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
  peer.Start(2);
  const std::string base = "var base = \"http://127.0.0.1:" + std::to_string(peer.port()) + "\";\n";
  const ScriptOutcome cases[] = {
      {R"(println(new HTTP().get(base + "/a b?c d")); )", ""},
      {R"(println(new HTTPS().get(base + "/e f")); )", ""},
      {R"(new HTTP().get(base + "/a\tb");)", "HTTP.get error"},
      {R"(new HTTP().get(base + "/a" + String.fromCharCode(1));)", "HTTP.get error"},
      {R"(new HTTP().head(base + "/a" + String.fromCharCode(127));)", "HTTP.head error"},
      {R"(new HTTPS().get(base + "/a" + String.fromCharCode(11) + "b");)", "HTTP.get error"},
      {R"(new HTTP().get("http://127.0.0.1 x/");)", "HTTP.get error"},
      {R"(new HTTP().request("GE T", base + "/");)", "HTTP.request error"},
      {R"(var h = new HTTP(); h.requestHeader["X-A:B"] = "1"; h.get(base + "/");)", "HTTP.get error"},
      {R"(var h = new HTTP(); h.requestHeader["X A"] = "1"; h.post(base + "/", "x");)", "HTTP.post error"},
      {R"(var h = new HTTPS(); h.requestHeader["X\tA"] = "1"; h.get(base + "/");)", "HTTP.get error"},
      {R"(var h = new HTTP(); h.requestHeader[""] = "1"; h.get(base + "/");)", "HTTP.get error"},
  };
  ExpectOutcomes(base, cases);
  const auto& received = peer.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_TRUE(received[0].starts_with("GET /a%20b?c%20d HTTP/1.0\r\n")) << received[0];
  EXPECT_TRUE(received[1].starts_with("GET /e%20f HTTP/1.0\r\n")) << received[1];
}

// What users run: the same rules through kestrin-script. A post answered "303 See Other"
// with a Location on another host goes there as a GET without its body, a direct request
// sends no Proxy-Authorization, "?@" does not move the host, and a header named "clear"
// leaves the method alone.
TEST(HttpObjects, KestrinScriptKeepsTheRules) {
  ScriptedPeer near, far;
  far.ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nfar");
  ASSERT_TRUE(far.StartOn("127.0.0.2", 0));
  near.ReadUntil("secret=1").Send("HTTP/1.0 303 See Other\r\nLocation: http://127.0.0.2:" + std::to_string(far.port()) +
                                  "/echo\r\nContent-Length: 0\r\n\r\n");
  near.NextConnection().ReadUntil("\r\n\r\n").Send("HTTP/1.0 200 OK\r\nClear: c\r\nContent-Length: 4\r\n\r\nnear");
  near.Start(2);
  const std::string host_a = "127.0.0.1:" + std::to_string(near.port());
  const std::string host_b = "127.0.0.2:" + std::to_string(far.port());
  test::TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("redirects.js"), R"(
    var h = new HTTP();
    h.autoRedirect = true;
    h.requestHeader["Proxy-Authorization"] = "Basic eDp5";
    println(h.post("http://@A@/form", "secret=1"));
    var url = "http://@A@?@@B@/echo";
    println(new URL(url).host + " " + h.get(url));
    var r = h.responseHeader;
    println(typeof(r.clear) + " " + r.hasKey("clear"));
    r.clear();
    println(r.code);
  )"));
  std::string script;
  ASSERT_TRUE(read_file_bytes(dir.file("redirects.js"), script));
  script = replace_all(replace_all(script, "@A@", host_a), "@B@", host_b);
  ASSERT_TRUE(write_file_bytes(dir.file("redirects.js"), script));
  std::string out;
  EXPECT_EQ(test::run_command(std::string(KESTRIN_BINARY_DIR) + "/tests/harness/kestrin-script '" +
                                  dir.file("redirects.js") + "' 2>/dev/null",
                              &out),
            0);
  EXPECT_EQ(out, "far\n" + host_a + " near\nfunction true\n999\nexit code: 0\n");
  const auto& to_far = far.Received();
  ASSERT_EQ(to_far.size(), 1u);
  EXPECT_TRUE(to_far[0].starts_with("GET /echo HTTP/1.0\r\n")) << to_far[0];
  EXPECT_TRUE(to_far[0].ends_with("\r\n\r\n")) << to_far[0];  // no body
  const auto& to_near = near.Received();
  ASSERT_EQ(to_near.size(), 2u);
  EXPECT_TRUE(to_near[0].starts_with("POST /form HTTP/1.0\r\n")) << to_near[0];
  EXPECT_TRUE(to_near[1].starts_with("GET /?@" + host_b + "/echo HTTP/1.0\r\n")) << to_near[1];
  for (const std::string& request : {to_far[0], to_near[0], to_near[1]})
    EXPECT_EQ(request.find("Proxy-Authorization"), std::string::npos) << request;
}

}  // namespace
}  // namespace kestrin::script
