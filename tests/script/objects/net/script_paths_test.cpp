// The network objects open the files a script names as File does: a script path is CP932
// text and reaches the system in UTF-8, so a file that any Linux tool made under a Japanese
// name is sent, and a file received under such a name is found by `new File` with the same
// path. Each case runs with a Japanese name and with a plain one, which must not change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "base/text_file.h"
#include "net_peers.h"
#include "protocol_peers.h"
#include "script/objects/script_runner.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

namespace fs = std::filesystem;
using test::NetPeers;
using testing::ScriptRunner;

// A Japanese name and a plain one; the script source is UTF-8, so its literals reach the
// script in CP932, as a script file's would.
const char* const kNames[] = {"測定結果.txt", "plain.txt"};

std::string bytes_of(const std::string& path) {
  std::string out;
  EXPECT_TRUE(read_file_bytes(path, out)) << path;
  return out;
}

// The names in a folder (in UTF-8, as the system holds them).
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Runs `body` once for each name of kNames, with DIR (a fresh folder, its "/" included),
// NAME and N (the name's index) set, after `content` was written under NAME when it is not
// empty; checks the output and hands the folder and the name to `check`.
void run_with_each_name(const std::string& content, const std::string& body, const std::string& expected,
                        const std::function<void(const test::TempDir&, const std::string&)>& check) {
  for (size_t n = 0; n < std::size(kNames); ++n) {
    const std::string name = kNames[n];
    test::TempDir dir;
    if (!content.empty()) {
      ASSERT_TRUE(write_file_bytes(dir.file(name), content));
    }
    ScriptRunner runner;
    EXPECT_EQ(runner.Run("var DIR = \"" + dir.file("") + "\", NAME = \"" + name + "\", N = " + std::to_string(n) +
                         ";\n" + body),
              expected)
        << name;
    check(dir, name);
  }
}

TEST(ScriptPaths, HttpWritesTheFileTheScriptNames) {
  test::PeerProcess* routes = NetPeers::Get().Routes();
  KESTRIN_REQUIRE_NET_PEER(routes);
  run_with_each_name("", "var base = \"http://127.0.0.1:" + std::to_string(routes->port()) + "\";\n" + R"(
      new HTTP().getFile(base + "/target", DIR + "get-" + NAME);
      new HTTPS().getFile(base + "/target", DIR + "https-" + NAME);
      var h = new HTTP();
      h.request("GET", base + "/target");
      h.response();
      h.capture(DIR + "capture-" + NAME);
      var made = ["get-", "https-", "capture-"];
      for (var i = 0; i < made.length; i++) {
        var f = new File(DIR + made[i] + NAME);
        println(f.exists() + " " + f.length);
      }
    )",
                     "true 14\ntrue 14\ntrue 14\n", [](const test::TempDir& dir, const std::string& name) {
                       EXPECT_EQ(entries(dir.file("")),
                                 (std::set<std::string>{"get-" + name, "https-" + name, "capture-" + name}));
                       for (const char* made : {"get-", "https-", "capture-"})
                         EXPECT_EQ(bytes_of(dir.file(made + name)), "target reached");
                     });
}

TEST(ScriptPaths, TcpSocketSendsAndCapturesTheFileTheScriptNames) {
  run_with_each_name("measured\n", R"(
      var server = new TCPSocket(), client = new TCPSocket();
      server.bind();
      client.host = "127.0.0.1"; client.port = server.port; client.connect();
      client.sendFile(DIR + NAME); client.disconnect();
      var peer = server.accept();
      peer.capture(DIR + "got-" + NAME);
      println(new File(DIR + "got-" + NAME).length);
    )",
                     "9\n", [](const test::TempDir& dir, const std::string& name) {
                       EXPECT_EQ(bytes_of(dir.file("got-" + name)), "measured\n");
                       EXPECT_EQ(entries(dir.file("")).size(), 2u);
                     });
}

TEST(ScriptPaths, FtpTransfersTheLocalFileTheScriptNames) {
  test::FtpPeer peer;
  KESTRIN_START_PROTOCOL_PEER(peer);
  run_with_each_name("uploaded\n", "var PORT = " + std::to_string(peer.port()) + ";\n" + R"(
      var f = new FTP("127.0.0.1", PORT);
      f.timeout = 10;
      f.passiveMode = true;
      f.login("test", "secret");
      f.upload(DIR + NAME, "up" + N + ".txt");
      f.download("up" + N + ".txt", DIR + "down-" + NAME);
      f.quit();
      println(new File(DIR + "down-" + NAME).exists());
    )",
                     "true\n", [&](const test::TempDir& dir, const std::string& name) {
                       const size_t n = name == kNames[0] ? 0 : 1;
                       EXPECT_EQ(bytes_of(peer.root() + "up" + std::to_string(n) + ".txt"), "uploaded\n");
                       EXPECT_EQ(bytes_of(dir.file("down-" + name)), "uploaded\n");
                     });
}

// The attachment goes out from the file the script names, and comes back into the folder
// attachPath names (made by Directory), where the path `attachments` lists finds it.
TEST(ScriptPaths, MailAttachmentsAreTheFilesTheScriptNames) {
  test::MailPeers peers;
  KESTRIN_START_PROTOCOL_PEER(peers);
  const char* const folders[] = {"受信", "in"};
  run_with_each_name("measured\n",
                     "var SMTP_PORT = " + std::to_string(peers.smtp_port()) + ", POP3_PORT = " +
                         std::to_string(peers.pop3_port()) + ", FOLDER = DIR + [\"" + folders[0] + "\", \"" +
                         folders[1] + "\"][N];\n" + R"(
      new Directory(FOLDER).make();
      var smtp = new SMTP("127.0.0.1", SMTP_PORT), out = smtp.mail;
      out.From = "kestrin@example.com"; out.To = "test@example.com"; out.message = "attached";
      out.attachments.add(DIR + NAME);
      smtp.connect(); smtp.sendMail(); smtp.disconnect();
      var pop = new POP3("127.0.0.1", POP3_PORT);
      pop.userid = "test"; pop.password = "secret"; pop.attachPath = FOLDER;
      pop.connect();
      var m = pop.getMail(1), f = new File(m.attachments[0]);
      f.open();
      println(m.attachments.count + " " + (m.attachments[0].indexOf(FOLDER) == 0) + " " + f.read());
      f.close();
      pop.delete(1);
      pop.disconnect();
    )",
                     "1 true measured\n\n", [&](const test::TempDir& dir, const std::string& name) {
                       const std::string folder = dir.file(name == kNames[0] ? folders[0] : folders[1]);
                       const std::set<std::string> received = entries(folder);
                       ASSERT_EQ(received.size(), 1u) << name;
                       EXPECT_EQ(bytes_of(folder + "/" + *received.begin()), "measured\n") << name;
                     });
}

TEST(ScriptPaths, HtmlParserReadsTheFileTheScriptNames) {
  run_with_each_name("<p>measured <b>value</b></p>", R"(
      var p = new HtmlParser();
      p.parseFile(DIR + NAME);
      println(p.count + " " + p.text);
    )",
                     "4 measured value\n", [](const test::TempDir&, const std::string&) {});
}

}  // namespace
}  // namespace kestrin::script
