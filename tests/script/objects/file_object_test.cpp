// File.renameTo across file systems: the file is copied whole and the original goes only
// then; an existing file of the new name is never replaced. File.open for writing never
// waits on a pipe, and neither it nor a copy writes through a stranger's link in a shared
// folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/objects/object_script.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

namespace fs = std::filesystem;

dev_t DeviceOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

TEST(ScriptFile, RenameToAnotherFileSystemCopiesThenDeletes) {
  test::TempDir dir;
  const std::string other = "/dev/shm";
  if (!fs::is_directory(other) || DeviceOf(other) == DeviceOf(dir.path())) GTEST_SKIP() << "no second file system";
  const std::string from = dir.file("moved.bin"), to = other + "/kestrin-moved-" + std::to_string(::getpid()) + ".bin";
  std::ofstream(from, std::ios::binary) << std::string(100000, 'm');
  const auto run = testing::RunScript("var f = new File('" + from + "'); f.renameTo('" + to + "'); println(f.filename);");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.out, to + "\r\n");
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(fs::file_size(to), 100000u);
  // Back again onto a name that is taken: refused, both files as they were.
  std::ofstream(from) << "taken";
  EXPECT_EQ(testing::RunScript("new File('" + to + "').renameTo('" + from + "');").error,
            "Exception: EFileError(1) => rename error: " + to);
  EXPECT_EQ(fs::file_size(from), 5u);
  EXPECT_EQ(fs::file_size(to), 100000u);
  fs::remove(to);
}

// Opening for writing waits for nothing: a pipe nobody reads fails at once with the open
// error, as a file that cannot be written does, and "r" on a missing file fails as before.
TEST(ScriptFile, OpeningAPipeNobodyReadsFailsAtOnce) {
  test::TempDir dir;
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  const struct {
    std::string path, mode;
  } cases[] = {{pipe, "w"}, {pipe, "wd"}, {dir.file("folder"), "w"}, {dir.file("missing/x.txt"), "w"},
               {dir.file("none.txt"), "r"}};
  for (const auto& k : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto run = testing::RunScript("var f = new File('" + k.path + "'); f.open('" + k.mode + "'); println('opened');");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << k.path;
    EXPECT_EQ(run.out, "") << k.path;
    EXPECT_TRUE(run.error.starts_with("Exception: EFileError(")) << run.error;
    EXPECT_TRUE(run.error.ends_with(" => can not open: " + k.path)) << run.error;
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  // With a reader, the pipe is written as any file.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto run = testing::RunScript("var f = new File('" + pipe + "'); f.open('w'); println(f.write('through'));");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.out, "7\r\n");
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_EQ(std::string(got), "through");
  ::close(reader);
}

// A copy whose destination is a link planted by another user in a sticky folder everyone
// may write fails with the method's error and leaves the link's target as it was.
TEST(ScriptFile, CopyToAStrangersLinkInASharedFolderFails) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  test::TempDir dir;
  const std::string shared = dir.file("shared"), from = dir.file("from.txt"), target = dir.file("target.txt");
  std::ofstream(from) << "copied";
  std::ofstream(target) << "kept";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_symlink(target, shared + "/planted.txt");
  ASSERT_EQ(::lchown((shared + "/planted.txt").c_str(), 65534, 65534), 0);
  const auto run = testing::RunScript("new File('" + from + "').copyTo('" + shared + "/planted.txt');");
  EXPECT_TRUE(run.error.ends_with(" => copy error: " + from)) << run.error;
  std::ifstream in(target);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "kept");
  EXPECT_TRUE(fs::is_symlink(shared + "/planted.txt"));
}

// Opening for writing follows links as every other writer does: a link planted by another
// user in a sticky folder everyone may write fails with the open error and leaves its
// target as it was, whatever the kernel's own protection says; links of the folder's owner
// or of the user writing are followed, and the bytes written over the target's first ones.
TEST(ScriptFile, WriteOpenOfAStrangersLinkInASharedFolderFails) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  const struct {
    const char* name;
    uid_t link_owner;
    bool followed;
  } cases[] = {{"stranger's link", 65534, false}, {"folder owner's link", 4321, true}, {"own link", 0, true}};
  for (const auto& k : cases) {
    test::TempDir dir;
    const std::string shared = dir.file("shared"), target = dir.file("target.txt"), link = shared + "/planted.txt";
    std::ofstream(target) << "kept";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), k.link_owner, k.link_owner), 0);
    const auto run = testing::RunScript("var f = new File('" + link + "'); f.open('w'); f.write('new'); f.close();");
    EXPECT_EQ(run.error.empty(), k.followed) << k.name << ": " << run.error;
    if (!k.followed) {
      EXPECT_TRUE(run.error.ends_with(" => can not open: " + link)) << run.error;
    }
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), k.followed ? "newt" : "kept") << k.name;
    EXPECT_TRUE(fs::is_symlink(link)) << k.name;
  }
}

}  // namespace
}  // namespace kestrin::script
