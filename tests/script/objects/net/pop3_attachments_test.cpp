// The "POP3" object's attachments against a hostile scripted server: a message whose parts
// are named like files already in attachPath, like each other, and like a link planted
// there, replaces nothing and writes through no link; a headers-only fetch writes nothing;
// a name too long for the file system costs no other part.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "script/objects/script_runner.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

namespace fs = std::filesystem;
using testing::ScriptRunner;

std::string attachment_part(const std::string& name, const std::string& content) {
  return "--B\r\nContent-Type: application/octet-stream; name=\"" + name + "\"\r\n\r\n" + content + "\r\n";
}

// The message as the server sends it after "+OK", ended by the lone dot.
std::string multipart_message(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string text = "Subject: files\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
                     "--B\r\nContent-Type: text/plain\r\n\r\nhello\r\n";
  for (const auto& [name, content] : parts) text += attachment_part(name, content);
  return text + "--B--\r\n.\r\n";
}

std::string attachment_bytes(const std::string& path) {
  std::string out;
  EXPECT_TRUE(read_file_bytes(path, out)) << path;
  return out;
}

// Serves user "u" (password "p") a mailbox of one message: each fetch command is answered
// with its message, then QUIT.
void serve_mailbox(test::ScriptedPeer& server, const std::vector<std::pair<std::string, std::string>>& fetches) {
  server.Send("+OK ready\r\n").ReadUntil("USER u\r\n").Send("+OK\r\n").ReadUntil("PASS p\r\n").Send("+OK in\r\n")
      .ReadUntil("STAT\r\n").Send("+OK 1 900\r\n");
  for (const auto& [command, message] : fetches) server.ReadUntil(command + "\r\n").Send("+OK\r\n" + message);
  server.ReadUntil("QUIT\r\n").Send("+OK bye\r\n");
  server.Start();
}

// Runs `body` after a POP3 object logged into the server with attachPath `in`; what it printed.
std::string run_with_pop3(const std::string& in, const test::ScriptedPeer& server, const std::string& body) {
  ScriptRunner runner;
  return runner.Run("var IN = \"" + in + "\", PORT = " + std::to_string(server.port()) + ";\n" + R"(
    var pop = new POP3("127.0.0.1", PORT);
    pop.userid = "u";
    pop.password = "p";
    pop.attachPath = IN;
    pop.timeout = 5;
    pop.connect();
  )" + body + "\npop.disconnect();\n");
}

int attachment_folder_entries(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(Pop3Attachments, NoFileIsReplacedAndNoLinkFollowed) {
  test::TempDir dir;
  const std::string in = dir.file("in/");
  fs::create_directory(in);
  ASSERT_TRUE(write_file_bytes(in + "victim.txt", "precious"));
  fs::create_symlink(dir.file("outside.txt"), in + "link.txt");  // planted: leads out of attachPath
  ASSERT_TRUE(write_file_bytes(dir.file("target.txt"), "kept"));
  fs::create_symlink(dir.file("target.txt"), in + "shortcut.txt");

  test::ScriptedPeer server;
  serve_mailbox(server, {{"RETR 1", multipart_message({{"victim.txt", "evil one"}, {"dup.bin", "first"},
                                                       {"dup.bin", "second"}, {"link.txt", "through the link"},
                                                       {"shortcut.txt", "over the target"}})},
                         {"TOP 1 1", multipart_message({{"summary.bin", "headers only"}, {"victim.txt", "again"}})}});
  const std::string out = run_with_pop3(in, server, R"(
    var m = pop.getMail(1);
    var names = [];
    for (var i = 0; i < m.attachments.count; i++) names.push(m.attachments[i]);
    println(names.join("|"));
    var s = pop.getSummary(1);
    println(s.Subject + " " + s.attachments.count);
  )");
  const size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos) << out;
  EXPECT_EQ(out.substr(newline + 1), "files 0\n");

  std::vector<std::string> written;
  for (size_t start = 0; start < newline;) {
    const size_t bar = std::min(out.find('|', start), newline);
    written.push_back(out.substr(start, bar - start));
    start = bar + 1;
  }
  ASSERT_EQ(written.size(), 5u) << out;
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()).size(), 5u) << "each name listed once: " << out;
  const char* contents[] = {"evil one", "first", "second", "through the link", "over the target"};
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].rfind(in, 0), 0u) << written[i];
    EXPECT_FALSE(fs::is_symlink(written[i])) << written[i];
    EXPECT_EQ(attachment_bytes(written[i]), contents[i]) << written[i];
  }
  EXPECT_EQ(written[1], in + "dup.bin");  // the first of a name gets it; the second a free one
  for (size_t i : {0, 2, 3, 4}) {
    const std::string name = written[i].substr(in.size());
    EXPECT_TRUE(name.starts_with("gpo") && name.ends_with(".tmp")) << name;
  }
  EXPECT_EQ(attachment_bytes(in + "victim.txt"), "precious");
  EXPECT_EQ(attachment_bytes(dir.file("target.txt")), "kept");
  EXPECT_FALSE(fs::exists(dir.file("outside.txt")));
  EXPECT_TRUE(fs::is_symlink(in + "link.txt"));
  // victim, the two links, and the five attachments: the headers-only fetch wrote nothing.
  EXPECT_EQ(attachment_folder_entries(in), 8);
  EXPECT_FALSE(fs::exists(in + "summary.bin"));
}

// A name the file system refuses (longer than a file name may be, as a name of 300
// characters or a long encoded word is) gets a temporary name, as a taken one does, and the
// parts after it are read; a usual name keeps its own.
TEST(Pop3Attachments, OverLongNamesGetTemporaryNames) {
  test::TempDir dir;
  const std::string in = dir.file("in/");
  fs::create_directory(in);
  const std::string long_name = std::string(296, 'n') + ".txt";
  std::string encoded_word = "=?UTF-8?B?";
  for (int i = 0; i < 40; ++i) encoded_word += "5ris5a6a57WQ5p6c";  // 測定結果, again and again
  encoded_word += "?=";
  test::ScriptedPeer server;
  serve_mailbox(server, {{"RETR 1", multipart_message({{long_name, "three hundred"}, {encoded_word, "encoded"},
                                                       {"after.txt", "the rest"}})}});
  const std::string out = run_with_pop3(in, server, R"(
    var m = pop.getMail(1);
    for (var i = 0; i < m.attachments.count; i++) println(m.attachments[i]);
    println(m.message);
  )");
  const std::vector<std::string> lines = split_lines(out);
  ASSERT_EQ(lines.size(), 4u) << out;
  const char* contents[] = {"three hundred", "encoded", "the rest"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(lines[i].rfind(in, 0), 0u) << lines[i];
    EXPECT_EQ(attachment_bytes(lines[i]), contents[i]) << lines[i];
  }
  for (size_t i : {0, 1}) {
    const std::string name = lines[i].substr(in.size());
    EXPECT_TRUE(name.starts_with("gpo") && name.ends_with(".tmp")) << name;
  }
  EXPECT_EQ(lines[2], in + "after.txt");
  EXPECT_EQ(lines[3], "hello");
  EXPECT_EQ(attachment_folder_entries(in), 3);
}

}  // namespace
}  // namespace kestrin::script
