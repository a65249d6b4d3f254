// The pixel block's storage and the colour counts of the depths.
#include "image/display/dib_types.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "base/runtime_errors.h"

namespace kestrin {

namespace {

// A shared anonymous mapping: zero-filled pages of its own, outside the heap. Its pages are
// made in one go (MAP_POPULATE): every row is written anyway, and faulting shared pages in
// one by one makes a conversion of a large picture half as fast again as on the heap.
uint8_t* map_block(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (p == MAP_FAILED) throw EOutOfResources("GetMemory: Cannot Make File Mapping Object");
  return static_cast<uint8_t*>(p);
}

uint8_t* heap_block(size_t size, bool zeroed) {
  void* p = zeroed ? std::calloc(size, 1) : std::malloc(size);
  if (!p) throw EOutOfMemory("Out of memory");
  return static_cast<uint8_t*>(p);
}

}  // namespace

DibBits::DibBits(size_t size, bool mapped) : mapped_(mapped) {
  if (size == 0) return;
  data_ = mapped ? map_block(size) : heap_block(size, true);
  size_ = size;
}

DibBits::DibBits(const uint8_t* first, size_t size, bool mapped) : mapped_(mapped) {
  if (size == 0) return;
  data_ = mapped ? map_block(size) : heap_block(size, false);
  std::memcpy(data_, first, size);
  size_ = size;
}

// Unmapping the whole range of a mapping this block made cannot fail.
DibBits::~DibBits() {
  if (mapped_ && data_) munmap(data_, size_);
  else std::free(data_);
}

bool operator==(const DibBits& a, const DibBits& b) {
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

bool operator==(const DibBits& a, const std::vector<uint8_t>& b) {
  return a.size_ == b.size() && (a.size_ == 0 || std::memcmp(a.data_, b.data(), a.size_) == 0);
}

void DibInfo::allocate_rows() {
  const uint64_t size = uint64_t(row_bytes(header.biBitCount, header.biWidth)) * uint64_t(rows());
  if (size >= (uint64_t(1) << 31)) throw EOutOfResources("GetMemory: Cannot Make File Mapping Object");
  bits = DibBits(size_t(size), UseFMO);
}

int32_t color_count_of(int32_t bit_count) {
  switch (bit_count) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

}  // namespace kestrin
