// Hostile servers: endless header lines, floods of short ones, a huge announced length, a
// server sending a byte every half second, one that never answers, and one that keeps the
// line open after its body. Both clients end each within the time-out (plus slack for a
// loaded machine), in bounded memory, with a clear error (or, for the last, the complete
// body, long before the server closes). A body, too, ends within its own budget.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "script/objects/net/https.h"
#include "script/objects/net/socket_errors.h"
#include "support/peer_process.h"
#include "support/scripted_peer.h"

namespace kestrin::script {
namespace {

using test::ScriptedPeer;
using Clock = std::chrono::steady_clock;

struct Hostile {
  const char* name;
  std::function<void(ScriptedPeer&)> script;
  const char* http_error;   // what TnHTTP raises ("" for success)
  const char* https_error;  // what TnHTTPS raises
};

const Hostile kServers[] = {
    {"endless header line",
     [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\nX-Long: ").SendRepeatedly(std::string(65536, 'a'), 0, 64u << 20); },
     "header too long", "socket error no.122"},
    {"endless short header lines",
     [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\n").SendRepeatedly("X-A: b\r\n", 0, 64u << 20); },
     "header too long", "socket error no.122"},
    {"huge length, short body",
     [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc"); },
     "connection closed before the end of the body", "socket error no.12030"},
    {"a byte every half second", [](ScriptedPeer& p) { p.SendRepeatedly("H", 500, 100); }, "socket timeout",
     "socket error no.12002"},
    {"never answers", [](ScriptedPeer& p) { p.Hold(5000); }, "socket timeout", "socket error no.12002"},
    {"open after the body",
     [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello").Hold(60000); }, "", ""},
};

void run(TnHTTP& client, const Hostile& server, const char* expected) {
  ScriptedPeer peer;
  peer.ReadUntil("\r\n\r\n");
  server.script(peer);
  peer.Start();
  client.Timeout = 1;
  const size_t rss = test::CurrentRssBytes();
  const auto start = Clock::now();
  std::string data, error;
  try {
    client.Get("http://127.0.0.1:" + std::to_string(peer.port()) + "/", data);
  } catch (const EnSocket& e) {
    error = e.what();
  }
  EXPECT_EQ(error, expected) << server.name;
  if (error.empty()) {
    EXPECT_EQ(data, "hello") << server.name;
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(client.Timeout) + test::kLoadSlack) << server.name;
  // The floods send 64 MiB: a client that kept them would pass this; what the allocator
  // keeps around does not.
  EXPECT_LT(test::CurrentRssBytes(), rss + (32u << 20)) << server.name;
}

TEST(HostileServers, HttpClientEndsEachWithinItsBudget) {
  for (const Hostile& server : kServers) {
    TnHTTP http(65536);
    run(http, server, server.http_error);
  }
}

TEST(HostileServers, HttpsClientEndsEachWithinItsBudget) {
  for (const Hostile& server : kServers) {
    TnHTTPS https(65536);
    run(https, server, server.https_error);
  }
}

// A body has the time-out plus a second for every 1024 bytes that have arrived in all,
// whatever length it announces: one that trickles in ends there, while one that comes
// steadily at a better rate goes on well past the time-out.
TEST(HostileServers, BodiesEndWithinTheirTimeBudget) {
  const struct {
    const char* name;
    std::function<void(ScriptedPeer&)> script;
    bool completes;
  } bodies[] = {
      {"100 bytes announced, one every 200 ms",
       [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n").SendRepeatedly("x", 200, 100); },
       false},
      {"1000000000 bytes announced, one every 200 ms",
       [](ScriptedPeer& p) {
         p.Send("HTTP/1.0 200 OK\r\nContent-Length: 1000000000\r\n\r\n").SendRepeatedly("x", 200, 1000);
       },
       false},
      {"no length, a byte every 200 ms",
       [](ScriptedPeer& p) { p.Send("HTTP/1.0 200 OK\r\n\r\n").SendRepeatedly("x", 200, 1000); }, false},
      {"chunked, a chunk of one byte every 200 ms",
       [](ScriptedPeer& p) {
         p.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n").SendRepeatedly("1\r\nx\r\n", 200, 6000);
       },
       false},
      {"6144 bytes announced, 1024 every 500 ms",
       [](ScriptedPeer& p) {
         p.Send("HTTP/1.0 200 OK\r\nContent-Length: 6144\r\n\r\n").SendRepeatedly(std::string(1024, 'y'), 500, 6144);
       },
       true},
  };
  for (const auto& body : bodies) {
    for (const bool tls_client : {false, true}) {
      ScriptedPeer peer;
      peer.ReadUntil("\r\n\r\n");
      body.script(peer);
      peer.Start();
      std::unique_ptr<TnHTTP> client = tls_client ? std::make_unique<TnHTTPS>(65536) : std::make_unique<TnHTTP>(65536);
      client->Timeout = 1;
      const auto start = Clock::now();
      std::string data, error;
      try {
        client->Get("http://127.0.0.1:" + std::to_string(peer.port()) + "/", data);
      } catch (const EnSocket& e) {
        error = e.what();
      }
      const auto took = Clock::now() - start;
      const std::string name = std::string(body.name) + (tls_client ? " (HTTPS client)" : "");
      if (body.completes) {
        EXPECT_EQ(error, "") << name;
        EXPECT_EQ(data, std::string(6144, 'y')) << name;
        EXPECT_GT(took, std::chrono::seconds(2)) << name;  // longer than the time-out
      } else {
        EXPECT_EQ(error, tls_client ? "socket error no.12002" : "socket timeout") << name;
        EXPECT_TRUE(client->TimedOut || tls_client) << name;
        // 1 s and 100 / 1024 s at most, and the slack of a loaded machine.
        EXPECT_LT(took, std::chrono::seconds(2) + test::kLoadSlack) << name;
      }
    }
  }
}

TEST(HostileServers, StringsStopAtTheirLimit) {
  std::string text = "ab";
  TnStringStream stream(text, 4);
  stream.SetPosition(2);
  stream.Write("cd", 2);
  EXPECT_EQ(text, "abcd");
  EXPECT_THROW(stream.Write("e", 1), ELocalError);
  EXPECT_EQ(text, "abcd");
}

}  // namespace
}  // namespace kestrin::script
