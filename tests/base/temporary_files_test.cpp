// The table of temporary files that SIGTERM empties: what is recorded is removed, what was
// given back is not, and a full table or an overlong path is simply not recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/temporary_files.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFiles, RecordedFilesAreRemovedAndReturnedOnesKept) {
  test::TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("live.tmp"), "x"));
  ASSERT_TRUE(write_file_bytes(dir.file("done.tmp"), "x"));
  const int live = track_temporary_file(dir.file("live.tmp"));
  const int done = track_temporary_file(dir.file("done.tmp"));
  ASSERT_GE(live, 0);
  ASSERT_GE(done, 0);
  EXPECT_NE(live, done);
  untrack_temporary_file(done);
  EXPECT_EQ(track_temporary_file(std::string(5000, 'a')), -1);
  remove_temporary_files();
  EXPECT_FALSE(fs::exists(dir.file("live.tmp")));
  EXPECT_TRUE(fs::exists(dir.file("done.tmp")));
  untrack_temporary_file(live);  // claimed by the removal: giving it back changes nothing
  untrack_temporary_file(-1);
}

TEST(TemporaryFiles, AFullTableRecordsNoMore) {
  std::vector<int> slots;
  for (int i = 0; i < 1000; ++i) {
    const int slot = track_temporary_file("/nonexistent/kestrin-" + std::to_string(i));
    if (slot < 0) break;
    slots.push_back(slot);
  }
  EXPECT_LT(slots.size(), 1000u);
  EXPECT_EQ(track_temporary_file("/nonexistent/one-more"), -1);
  for (int slot : slots) untrack_temporary_file(slot);
  const int again = track_temporary_file("/nonexistent/after");
  EXPECT_GE(again, 0);
  untrack_temporary_file(again);
}

}  // namespace
}  // namespace kestrin
