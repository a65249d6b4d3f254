// kestrin-script ended by SIGTERM in the middle of a download from a slow local FTP server:
// the download's temporary file beside the target is removed, the old file stays as it was,
// and the program still ends by the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/text_file.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

extern char** environ;

namespace kestrin::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kScript = std::string(KESTRIN_BINARY_DIR) + "/tests/harness/kestrin-script";

// The names in `folder` other than those given.
std::vector<std::string> others_in(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
  }
  return found;
}

TEST(ScriptTermination, SigtermRemovesTheTemporaryFileOfADownload) {
  TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("down.bin"), "old content"));
  ScriptedPeer data;  // a piece of the file, then nothing more for a long time
  data.Send(std::string(5000, 'd')).Hold(60000);
  data.Start();
  ScriptedPeer control;
  control.Send("220 ready\r\n").ReadUntil("USER anonymous\r\n").Send("331 pw\r\n").ReadUntil("PASS \r\n")
      .Send("230 in\r\n").ReadUntil("TYPE I\r\n").Send("200 ok\r\n").ReadUntil("PASV\r\n")
      .Send("227 Entering Passive Mode (127,0,0,1," + std::to_string(data.port() / 256) + "," +
            std::to_string(data.port() % 256) + ").\r\n")
      .ReadUntil("REST 0\r\n").Send("350 ok\r\n").ReadUntil("RETR big.bin\r\n").Send("150 here\r\n").Hold(60000);
  control.Start();
  ASSERT_TRUE(write_file_bytes(dir.file("script.js"),
                               "var f = new FTP('127.0.0.1', " + std::to_string(control.port()) + ");\n"
                               "f.passiveMode = true;\nf.timeout = 60;\nf.connect();\n"
                               "f.download('big.bin', '" + dir.file("down.bin") + "');\n"));
  const std::string out = dir.file("out.txt");
  std::vector<std::string> args = {kScript, dir.file("script.js")};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, kScript.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Wait until the temporary file beside the target holds the first piece.
  const std::vector<std::string> known = {"down.bin", "script.js", "out.txt"};
  bool downloading = false;
  for (const auto give_up = Clock::now() + std::chrono::seconds(30); !downloading && Clock::now() < give_up;) {
    for (const std::string& name : others_in(dir.path(), known))
      downloading = downloading || (name.starts_with(".down.bin") && fs::file_size(dir.file(name)) >= 5000);
    if (!downloading) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(downloading) << "no temporary file appeared";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(others_in(dir.path(), known), std::vector<std::string>{});
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(dir.file("down.bin"), bytes));
  EXPECT_EQ(bytes, "old content");
}

}  // namespace
}  // namespace kestrin::test
