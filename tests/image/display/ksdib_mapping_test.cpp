// TKsDIB with UseFMO: pixel rows in shared anonymous mappings of their own, made alike by
// every operation that makes new rows, released with the bitmap, and the failure to make one.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/runtime_errors.h"
#include "image/display/ksdib.h"
#include "support/dib_fixture.h"

namespace kestrin {
namespace {

// The permissions and the path of the mapping that holds `p`, as /proc/self/maps gives them
// ("rw-s /dev/zero (deleted)" for a shared anonymous one); empty when nothing maps `p`.
std::string mapping_of(const void* p) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  const auto at = reinterpret_cast<uintptr_t>(p);
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, path);
    const size_t dash = range.find('-');
    const uintptr_t low = std::stoull(range.substr(0, dash), nullptr, 16);
    const uintptr_t high = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (at >= low && at < high) return perms + " " + path;
  }
  return "";
}

bool in_shared_mapping(const void* p) { return mapping_of(p).rfind("rw-s /dev/zero", 0) == 0; }

TEST(KsDIBMapping, RowsOfEveryNewStorageLiveInASharedAnonymousMapping) {
  // Runs of colours, so that run-length encoding shrinks the picture.
  TKsDIB d = test::make_picture(24, 40, 30, [](int x, int y) { return test::hash_color(test::runs_picture(x, y, 16), 0, 1); });
  ASSERT_TRUE(d.UseFMO());
  EXPECT_TRUE(in_shared_mapping(d.internal().bits.data())) << mapping_of(d.internal().bits.data());
  const struct {
    const char* name;
    std::function<void(TKsDIB&)> change;
  } changes[] = {
      {"8 bits", [](TKsDIB& b) { b.SetPixelFormat(KsPixelFormat::Bit8); }},
      {"8-bit run lengths", [](TKsDIB& b) { b.SetPixelFormat(KsPixelFormat::Bit8RLE); }},
      {"4 bits from run lengths", [](TKsDIB& b) { b.SetPixelFormat(KsPixelFormat::Bit4); }},
      {"halftone", [](TKsDIB& b) { b.ConvertToHalfTone(); }},
      {"width", [](TKsDIB& b) { b.SetWidth(17); }},
      {"bit count", [](TKsDIB& b) { b.SetBitCount(1); }},
      {"BMP stream", [](TKsDIB& b) { b.LoadFromBytes(test::make_picture(8, 5, 4, [](int x, int) { return uint32_t(x); }).SaveToBytes()); }},
      {"copy on write", [](TKsDIB& b) { TKsDIB other = b; b.ScanLine(0)[0] = 1; }},
  };
  for (const auto& c : changes) {
    c.change(d);
    EXPECT_TRUE(in_shared_mapping(d.internal().bits.data())) << c.name << ": " << mapping_of(d.internal().bits.data());
  }
  TKsDIB::DefaultUseFMO = false;
  TKsDIB heap = test::make_picture(8, 40, 30, [](int x, int y) { return test::runs_picture(x, y, 16); });
  TKsDIB::DefaultUseFMO = true;
  heap.SetPixelFormat(KsPixelFormat::Bit8RLE);
  EXPECT_FALSE(in_shared_mapping(heap.internal().bits.data())) << mapping_of(heap.internal().bits.data());
}

// Two pages or more each, so that one mapping's release can be seen by its address.
TEST(KsDIBMapping, AMappingIsReleasedWhenItsBitmapIsResizedOrFreed) {
  const uint8_t* rows = nullptr;
  {
    TKsDIB d;
    d.SetHeight(100);
    d.SetWidth(100);
    rows = d.internal().bits.data();
    ASSERT_TRUE(in_shared_mapping(rows));
    TKsDIB sharer = d;
    d.SetWidth(120);
    EXPECT_TRUE(in_shared_mapping(rows)) << "still held by the other handle";
    sharer.SetHeight(7);
    EXPECT_EQ(mapping_of(rows), "") << "resized by its last holder";
    rows = d.internal().bits.data();
  }
  EXPECT_EQ(mapping_of(rows), "") << "freed";
}

// With the address space nearly used up, no mapping can be made: the bitmap raises and
// keeps its storage. Gives 0 when it did so.
int refused_mapping_exit_code() {
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
  const rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  TKsDIB d;
  d.SetBitCount(24);
  d.SetHeight(1000);
  try {
    d.SetWidth(200000);  // 600 MB of rows
  } catch (const EOutOfResources& e) {
    if (std::string(e.what()) == "GetMemory: Cannot Make File Mapping Object" && d.Width() == 1) return 0;
  }
  return 1;
}

TEST(KsDIBMapping, AMappingThatCannotBeMadeRaisesAndKeepsTheBitmap) {
  EXPECT_EXIT(std::_Exit(refused_mapping_exit_code()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kestrin
