// The bin and split fraction of every pixel of an integration's box, kept from one run to the
// next while the geometry, the region and the image size stay the same (the same detector,
// image after image): a run that finds them reads only the codes and adds, instead of
// working out each pixel's angle again. The mask, the non-finite pixels and the display
// levels are tested as the pixels are read, so they may change between runs. The first run
// of a geometry leaves the working out of its bins to the idle thread, so no run waits for
// it: the next run after the idle thread finished reads them.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/uninit_vector.h"

namespace kestrin {

struct AngleScan;

// One pixel in a 6-byte word: a delta field (the bin minus the previous kept pixel's bin, in
// two's complement) over a fraction field (the split fraction times 2^fraction_bits). A
// fraction is kept only when that product is a whole number, so decoding gives back exactly
// the double the geometry gave; the most negative delta marks a pixel left out (fraction 0)
// or one whose bin and fraction sit in the lane's escape list (fraction 1). Read as the top
// of 8 bytes, the delta is one arithmetic shift away.
struct BinWordFormat {
  static constexpr size_t kBytes = 6;
  // The words start this far into their store, so that the 8 bytes that end with a word's
  // last byte lie in it.
  static constexpr size_t kFront = 2;
  int32_t delta_bits = 2;
  int32_t fraction_bits() const { return 48 - delta_bits; }
  uint64_t escape() const { return uint64_t(1) << (delta_bits - 1); }
  // The largest step a delta field holds, either way.
  int64_t most_step() const { return int64_t(escape()) - 1; }
  // The fewest delta bits that hold steps of up to `steps` bins either way (at most 8).
  static int32_t for_steps(int32_t steps);
};

inline void store_bin_word(uint8_t* at, uint64_t word) {
  const uint64_t le = word;  // the words are little-endian, as the machines that build this are
  std::memcpy(at, &le, BinWordFormat::kBytes);
}
// The 8 bytes that end with the word at `at`, the word in their top 48 bits: the word store
// keeps kFront bytes before its first word.
inline uint64_t load_bin_word_high(const uint8_t* at) {
  uint64_t w;
  std::memcpy(&w, at - BinWordFormat::kFront, sizeof w);
  return w;
}
inline uint64_t load_bin_word(const uint8_t* at) { return load_bin_word_high(at) >> 16; }

// A pixel whose bin or fraction does not fit its word.
struct BinEscape {
  int32_t bin = 0;
  double fraction = 0;
};

// The bins first..end-1 that a lane's kept pixels add to: a run over kept bins clears and
// merges only these. A lane that keeps no pixel has first == end.
struct BinSpan {
  int32_t first = 0, end = 0;
};

struct PendingBins;

// The build of a key's bins on the idle thread, as its cache holds it: dropping it (a new
// key, a dropped cache) tells the build to stop.
class PendingBinsHandle {
public:
  PendingBinsHandle() = default;
  explicit PendingBinsHandle(std::shared_ptr<PendingBins> p) : p_(std::move(p)) {}
  PendingBinsHandle(PendingBinsHandle&& o) noexcept : p_(std::move(o.p_)) {}
  PendingBinsHandle& operator=(PendingBinsHandle&& o) noexcept;
  ~PendingBinsHandle() { reset(); }
  PendingBins* get() const { return p_.get(); }
  explicit operator bool() const { return bool(p_); }
  void reset();

private:
  std::shared_ptr<PendingBins> p_;
};

// The kept bins of one integration, and what they were computed from. The model holds one
// (SharedState::angle_bins); a run whose key differs drops what it holds.
struct AngleBinCache {
  // Seen: a run of this key went by keeping at most its weights, and the idle thread works
  // out its words (a one-off run waits for none of it); Built: the words hold its bins;
  // Refused: they would not fit the memory allowed.
  enum class Stage : uint8_t { Seen, Built, Refused };
  std::vector<uint64_t> key;
  Stage stage = Stage::Seen;
  BinWordFormat format;
  int32_t columns = 0;  // box columns: a row's words
  UninitVector<uint8_t> words;             // kFront bytes, then row-major over the box
  std::vector<std::vector<BinEscape>> escapes;  // per lane, in pixel order
  std::vector<BinSpan> spans;              // per lane
  std::vector<double> weights;             // the weight sum of each bin, lanes merged, of a run
                                           // that left no pixel out; empty when none did
  PendingBinsHandle pending;               // the idle thread's build of the words, while Seen

  // Word `i` of the box, row-major.
  const uint8_t* word(size_t i) const { return words.data() + BinWordFormat::kFront + BinWordFormat::kBytes * i; }
  uint8_t* word(size_t i) { return words.data() + BinWordFormat::kFront + BinWordFormat::kBytes * i; }
  // Forgets everything and frees the memory.
  void drop();
  // The bytes held.
  size_t bytes() const;
};

// A build of a key's words on the idle thread: it fills `bins` (words, escapes, spans, format,
// columns) and then sets `done`; `fitted` says whether they fitted the memory allowed. The
// run of the key that finds it done takes them over.
struct PendingBins {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  bool fitted = false;
  AngleBinCache bins;
};

// Every value of the scan that moves a pixel's bin or leaves it out by region, the bin count,
// the lane count and the image's size, as bit patterns.
std::vector<uint64_t> angle_bin_key(const AngleScan& scan, int32_t bins, int32_t lanes);

// The most the cache may hold for the scan's image: three times the image's own bytes (its
// codes, its two code tables and its map of non-finite pixels).
size_t angle_bin_budget(const AngleScan& scan);

// The model's cache, made when first asked for; a fresh shared state has none.
AngleBinCache& angle_bin_cache();

}  // namespace kestrin
