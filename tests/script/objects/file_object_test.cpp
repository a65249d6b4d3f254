// File.renameTo across file systems: the file is copied whole and the original goes only
// then; an existing file of the new name is never replaced. A copy never writes through a
// stranger's link in a shared folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
}  // namespace kestrin::script
