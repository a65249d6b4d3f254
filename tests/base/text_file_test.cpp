// Text files: CR LF on writing, CR LF / LF / CR on reading, and replacement by rename.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/text_file.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

TEST(TextFile, WritesCrLfAndReadsItBack) {
  test::TempDir dir;
  const std::string path = dir.file("a.txt");
  ASSERT_TRUE(write_text_file(path, {"one", "", "3.5"}));
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "one\r\n\r\n3.5\r\n");

  TextReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.next_line(), "one");
  EXPECT_EQ(reader.next_line(), "");
  EXPECT_FALSE(reader.eof());
  EXPECT_EQ(reader.next_line(), "3.5");
  EXPECT_TRUE(reader.eof());
  EXPECT_EQ(reader.next_line(), "");  // past the end
  EXPECT_EQ(reader.next_line(), "");

  // A byte budget reads the file's first bytes only.
  for (size_t budget : {size_t(0), size_t(4), size_t(11), size_t(100)}) {
    ASSERT_TRUE(read_file_bytes(path, bytes, nullptr, budget));
    EXPECT_EQ(bytes, std::string("one\r\n\r\n3.5\r\n").substr(0, budget)) << budget;
  }
  ASSERT_TRUE(reader.open(path, 3));
  EXPECT_EQ(reader.next_line(), "one");
  EXPECT_TRUE(reader.eof());
}

TEST(TextFile, SplitsOnEveryLineEndConvention) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends, the CR ends an empty line
      {"a\r\rb\n\nc", {"a", "", "b", "", "c"}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

TEST(TextFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const std::string path = dir.file("keep.txt");
  ASSERT_TRUE(write_text_file(path, {"old"}));
  std::filesystem::create_directory(dir.file("sub"));
  std::string error;
  EXPECT_FALSE(write_text_file(dir.file("sub"), {"x"}, &error));  // a folder cannot be replaced
  EXPECT_NE(error.find("sub"), std::string::npos);
  EXPECT_FALSE(write_text_file(dir.file("missing/x.txt"), {"x"}, &error));
  ASSERT_TRUE(write_file_bytes(path, "new\n"));
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "new\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);  // keep.txt and sub
}

TEST(TextFile, PieceByPieceWriteReplacesOnlyOnCommit) {
  test::TempDir dir;
  const std::string path = dir.file("body.bin");
  ASSERT_TRUE(write_file_bytes(path, "old"));
  auto count_entries = [&] {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
  };
  std::string bytes;
  {
    ReplacingFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("partial"));
    ASSERT_TRUE(read_file_bytes(path, bytes));
    EXPECT_EQ(bytes, "old");  // the target is untouched while writing
  }
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "old");  // dropped without commit: the old file stays, no temporary left
  EXPECT_EQ(count_entries(), 1);
  ReplacingFile file(path);
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(file.write("ne"));
  ASSERT_TRUE(file.write("w"));
  ASSERT_TRUE(file.commit());
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(count_entries(), 1);
  EXPECT_FALSE(file.commit());  // once only
}

TEST(TextFile, ReplacedFileKeepsItsPermissions) {
  test::TempDir dir;
  const std::string path = dir.file("mode.txt");
  ASSERT_TRUE(write_text_file(path, {"a"}));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(write_text_file(path, {"b"}));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A write through a symbolic link changes the file the link leads to and keeps the link; a
// file with a second hard link is changed in place, so both names see the new bytes.
TEST(TextFile, WritesThroughLinksChangeTheirTargets) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directory(dir.file("real"));
  const std::string target = dir.file("real/data.txt"), hard = dir.file("hard.txt");
  ASSERT_TRUE(write_file_bytes(target, "old"));
  fs::create_symlink("real/data.txt", dir.file("relative.lnk"));
  fs::create_symlink(dir.file("relative.lnk"), dir.file("chain.lnk"));  // a link to a link
  fs::create_hard_link(target, hard);
  fs::create_symlink(dir.file("real/later.txt"), dir.file("dangling.lnk"));
  std::string bytes;
  const struct {
    const char* written;
    const char* text;
  } cases[] = {{"relative.lnk", "one"}, {"chain.lnk", "two"}, {"hard.txt", "three"}, {"real/data.txt", "four"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(write_file_bytes(dir.file(c.written), c.text)) << c.written;
    for (const char* name : {"relative.lnk", "chain.lnk", "hard.txt", "real/data.txt"}) {
      ASSERT_TRUE(read_file_bytes(dir.file(name), bytes));
      EXPECT_EQ(bytes, c.text) << c.written << " read as " << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("relative.lnk")));
    EXPECT_TRUE(fs::is_symlink(dir.file("chain.lnk")));
    EXPECT_EQ(fs::hard_link_count(target), 2u) << c.written;
  }
  {  // an unfinished write leaves the hard-linked file as it was
    ReplacingFile file(hard);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("cut"));
  }
  ASSERT_TRUE(read_file_bytes(target, bytes));
  EXPECT_EQ(bytes, "four");
  ASSERT_TRUE(write_file_bytes(dir.file("dangling.lnk"), "made"));  // a link to no file yet makes its target
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.lnk")));
  ASSERT_TRUE(read_file_bytes(dir.file("real/later.txt"), bytes));
  EXPECT_EQ(bytes, "made");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.file("real"))) ++entries;
  EXPECT_EQ(entries, 2);  // no temporary left beside the targets
  // A device is written in place, never replaced by a regular file.
  std::string error;
  fs::create_symlink("/dev/null", dir.file("null.lnk"));
  EXPECT_TRUE(write_file_bytes(dir.file("null.lnk"), "gone"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);  // no reader: an error, never a wait
  EXPECT_FALSE(write_file_bytes(dir.file("pipe"), "x", &error));
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(write_file_bytes("/dev/full", "x", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

TEST(TextFile, ReadingMissingFilesOrFoldersFails) {
  test::TempDir dir;
  std::string bytes, error;
  EXPECT_FALSE(read_file_bytes(dir.file("none"), bytes, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(read_file_bytes(dir.path(), bytes));
  TextReader reader;
  EXPECT_FALSE(reader.open(dir.file("none")));
  EXPECT_TRUE(reader.eof());
  EXPECT_EQ(reader.next_line(), "");
}

// A file that does not tell its size (a pipe) is read by pieces that grow from small ones:
// every length around the pieces' sizes comes back whole, or cut at the budget.
TEST(TextFile, ReadsAStreamOfUnknownSizeWhole) {
  test::TempDir dir;
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    size_t length;
    size_t budget;
  } cases[] = {{0, SIZE_MAX},     {1, SIZE_MAX},     {4095, SIZE_MAX},  {4096, SIZE_MAX},   {4097, SIZE_MAX},
               {8192, SIZE_MAX},  {8193, SIZE_MAX},  {65536, SIZE_MAX}, {131073, SIZE_MAX}, {300000, SIZE_MAX},
               {10000, 4096},     {10000, 5000},     {300000, 70000}};
  for (const auto& c : cases) {
    std::string text(c.length, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    // The writer stops when the reader has left at its budget.
    std::thread writer([&] {
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);  // a write after the reader left fails
      const int fd = ::open(pipe.c_str(), O_WRONLY);
      for (size_t at = 0; fd >= 0 && at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, std::min<size_t>(text.size() - at, 3000));
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      if (fd >= 0) ::close(fd);
    });
    std::string bytes = "old";
    EXPECT_TRUE(read_file_bytes(pipe, bytes, nullptr, c.budget)) << c.length;
    writer.join();
    EXPECT_EQ(bytes, text.substr(0, c.budget)) << c.length << " " << c.budget;
  }
}

// The kernel's rule for protected links, for the links a save follows itself: in a sticky
// folder everyone may write, a link is followed only when it belongs to the folder's owner
// or to the user saving; a stranger's link there fails the save and changes nothing.
TEST(TextFile, LinksInSharedStickyFoldersAreFollowedOnlyForTheirOwners) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  constexpr uid_t kStranger = 65534, kFolderOwner = 4321;
  const uid_t me = ::geteuid();
  const struct {
    const char* name;
    mode_t folder_mode;
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"stranger's link in a sticky shared folder", 01777, kStranger, false},
      {"folder owner's link there", 01777, kFolderOwner, true},
      {"own link there", 01777, me, true},
      {"stranger's link in a shared folder without the sticky bit", 0777, kStranger, true},
      {"stranger's link in a sticky folder others may not write", 01755, kStranger, true},
  };
  for (const auto& k : cases) {
    test::TempDir dir;
    const std::string shared = dir.file("shared"), target = dir.file("secret.txt"), link = dir.file("shared/out.txt");
    ASSERT_TRUE(write_file_bytes(target, "secret"));
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), k.folder_mode), 0);
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), k.link_owner, k.link_owner), 0);
    // Reached directly and through a link of our own in an ordinary folder: every hop counts.
    fs::create_symlink(link, dir.file("hop.lnk"));
    for (const std::string& path : {link, dir.file("hop.lnk")}) {
      std::string error, bytes;
      EXPECT_EQ(write_file_bytes(path, "written", &error), k.followed) << k.name << " via " << path;
      ASSERT_TRUE(read_file_bytes(target, bytes));
      EXPECT_EQ(bytes, k.followed ? "written" : "secret") << k.name;
      if (!k.followed) {
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
      }
      ASSERT_TRUE(write_file_bytes(target, "secret"));
    }
    EXPECT_TRUE(fs::is_symlink(link)) << k.name;
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(shared)) ++entries;
    EXPECT_EQ(entries, 1) << k.name << ": no temporary left";
  }
}

// A save honours the target's permissions as a plain write would, for a user whom mode bits
// bind: a file the user may not write is never replaced, and one it may write is saved in
// place where its folder takes no temporary file, with an unfinished save changing nothing
// there either. What the user may write and create is saved as before.
TEST(TextFile, SavesHonourTheTargetsPermissions) {
  const struct {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;  // 0: no file before the save
    bool saved;
    bool others;  // the folder and file stay another user's
  } cases[] = {
      {"read-only file in a folder the user may write", 0755, 0444, false, false},
      {"writable file in a read-only folder", 0555, 0644, true, false},
      {"writable file in a folder the user may write", 0755, 0644, true, false},
      {"new file in a read-only folder", 0555, 0, false, false},
      {"new file in a folder the user may write", 0755, 0, true, false},
      {"another's writable file in a sticky folder", 01777, 0666, true, true},
      {"another's read-only file in a sticky folder", 01777, 0444, false, true},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string folder = dir.file("folder"), path = dir.file("folder/saved.txt");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(c.others || test::give_to_unprivileged(folder));
    struct stat before {};
    if (c.file_mode) {
      ASSERT_TRUE(write_file_bytes(path, "old"));
      ASSERT_TRUE(c.others || test::give_to_unprivileged(path));
      ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
      ASSERT_EQ(::stat(path.c_str(), &before), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    const std::string outcome = test::run_unprivileged([&] {
      {  // dropped before its commit
        ReplacingFile cut(path);
        if (cut.open()) cut.write("cut");
      }
      std::string error;
      return write_file_bytes(path, "new", &error) ? std::string("saved") : error;
    });
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(outcome == "saved", c.saved) << c.name << ": " << outcome;
    if (!c.saved) {
      EXPECT_NE(outcome.find("Permission denied"), std::string::npos) << c.name << ": " << outcome;
    }
    std::string bytes;
    EXPECT_EQ(read_file_bytes(path, bytes), c.saved || c.file_mode) << c.name;
    EXPECT_EQ(bytes, c.saved ? "new" : c.file_mode ? "old" : "") << c.name;
    struct stat after {};
    if (c.file_mode) {
      ASSERT_EQ(::stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode & 07777, c.file_mode) << c.name;
      if (c.folder_mode != 0755) {
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": written in place";
      }
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, c.saved || c.file_mode ? 1 : 0) << c.name << ": no temporary left";
  }
}

// The readers that take regular files only refuse a pipe with no writer, a folder and a
// device at once, and read a regular file as before.
TEST(TextFile, RegularFileReadersNeverWaitOnAPipe) {
  test::TempDir dir;
  const test::IdlePipe pipe(dir.file("pipe"));
  ASSERT_TRUE(write_file_bytes(dir.file("plain.txt"), "plain"));
  const struct {
    std::string path;
    bool read;
  } cases[] = {{pipe.path(), false}, {dir.path(), false}, {"/dev/null", false}, {dir.file("none"), false},
               {dir.file("plain.txt"), true}};
  for (const auto& c : cases) {
    std::string bytes, error;
    EXPECT_EQ(read_regular_file(c.path, bytes, &error), c.read) << c.path;
    EXPECT_EQ(bytes, c.read ? "plain" : "") << c.path;
    EXPECT_EQ(error.empty(), c.read) << c.path;
    const int fd = open_regular_for_reading(c.path);
    EXPECT_EQ(fd >= 0, c.read) << c.path;
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(pipe.waited()) << "a reader waited on the pipe";
}

// A replaced file keeps its owner and group (root may give them; others keep what they may).
TEST(TextFile, ReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of other users need root to make";
  test::TempDir dir;
  const std::string path = dir.file("owned.txt");
  ASSERT_TRUE(write_file_bytes(path, "old"));
  ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(write_file_bytes(path, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, "new");
}

}  // namespace
}  // namespace kestrin
