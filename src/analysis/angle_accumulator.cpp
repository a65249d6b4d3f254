// The region pixel loop. One instance of the loop per combination of sampling, exclusion
// tests and region test, so the common case (no exclusions, plain box) carries no per-pixel
// branch besides the bin range; per-row constants come from the sample map's Row.
#include "analysis/angle_accumulator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "analysis/angle_bin_cache.h"
#include "analysis/sample_maps.h"
#include "analysis/wedge_spans.h"
#include "base/convert.h"
#include "base/idle_work.h"
#include "base/lanes.h"
#include "image/image_store.h"

namespace kestrin {

namespace {

struct NoTest {
  bool outside(int32_t, int32_t) const { return false; }
};

// The sector test row by row: a row walks only the columns the sector's wedges can reach,
// and the exact test (an arc tangent) runs only outside the columns they surely cover.
class SectorRows {
public:
  explicit SectorRows(const SectorTest& t) : test_(t) {
    // The azimuth runs clockwise on the screen: atan2 of the downward offset.
    if (t.lo1 < t.hi1) wedges_.emplace_back(t.lo1, std::min(t.hi1, t.lo1 + 360.0));
    if (t.lo2 < t.hi2 && !(t.lo2 == t.lo1 && t.hi2 == t.hi1)) wedges_.emplace_back(t.lo2, std::min(t.hi2, t.lo2 + 360.0));
  }
  // Narrows [first, last] to what the row's wedges reach and notes what they cover.
  void start_row(int64_t y, int32_t& first, int32_t& last) {
    const double dy = double(y) - test_.Y0;
    double reach_lo = INFINITY, reach_hi = -INFINITY;
    covered_ = {1, 0, 1, 0};
    for (size_t i = 0; i < wedges_.size(); ++i) {
      double lo = 0, hi = 0;
      wedges_[i].reach(dy, lo, hi);
      if (lo <= hi) reach_lo = std::min(reach_lo, lo), reach_hi = std::max(reach_hi, hi);
      wedges_[i].cover(dy, lo, hi);
      if (lo <= hi) covered_[2 * i] = test_.X0 + lo, covered_[2 * i + 1] = test_.X0 + hi;
    }
    if (!WedgeSpans::columns(test_.X0, reach_lo, reach_hi, first, last, first, last)) first = 1, last = 0;
  }
  bool outside(int32_t x, int32_t y) const {
    const double c = x;
    if ((c >= covered_[0] && c <= covered_[1]) || (c >= covered_[2] && c <= covered_[3])) return false;
    return test_.outside(x, y);
  }

private:
  SectorTest test_;
  std::vector<WedgeSpans> wedges_;
  std::array<double, 4> covered_ = {1, 0, 1, 0};  // two intervals of covered columns
};

template <class Test>
void start_row(Test&, int64_t, int32_t&, int32_t&) {}
void start_row(SectorRows& t, int64_t y, int32_t& first, int32_t& last) { t.start_row(y, first, last); }

// Whether the pixel at `at` (row-major over the image) is left out by the mask or the
// display levels.
inline bool left_out(const AngleScan& scan, size_t at) {
  return (scan.mask && scan.mask[at] != 0) || (scan.levels && scan.levels[at] == 0);
}

// The pixels whose bin or fraction does not fit a word, which a build lists aside lane by
// lane. The lanes share one allowance of them: past `most` all together, the lane that finds
// one more lists no more and says so, and the build keeps nothing.
struct EscapeAllowance {
  size_t used = 0;
  size_t most = 0;
};

struct LaneEscapes {
  std::vector<BinEscape>* list;
  EscapeAllowance* allowance;
  bool overflowed = false;
  [[gnu::noinline]] void add(int32_t bin, double fraction) {
    if (allowance->used++ < allowance->most)
      list->push_back({bin, fraction});
    else
      overflowed = true;
  }
};

// Writes a lane's pixels into the words of a build: a pixel left out by the bin range or the
// region, or one kept with its bin and split fraction. A plain value, which a row's loop
// copies so that its fields stay in registers beside the stores to the words.
class LaneEncoder {
public:
  LaneEncoder(BinWordFormat format, uint8_t* words, LaneEscapes& escapes)
      : shift_(format.fraction_bits()), scale_(std::ldexp(1.0, format.fraction_bits())),
        exact_from_(int32_t(1) << (52 - format.fraction_bits())), most_(format.most_step()),
        delta_mask_((uint64_t(1) << format.delta_bits) - 1), escape_(format.escape() << format.fraction_bits()),
        at_(words), escapes_(&escapes) {}
  void drop() { put(escape_); }
  void keep(int32_t bin, double fraction) {
    const int64_t delta = int64_t(bin) - previous_;
    previous_ = bin;
    lowest_ = std::min(lowest_, bin);
    highest_ = std::max(highest_, bin);
    const bool step_fits = uint64_t(delta + most_) <= uint64_t(2 * most_);
    const uint64_t step = (uint64_t(delta) & delta_mask_) << shift_;
    // The fraction of a position of at least 2^k is a whole multiple of 2^(k - 52), its last
    // bit: from bin exact_from_ on it fits the fraction field without a test.
    if (step_fits && bin >= exact_from_) [[likely]]
      return put(step | uint64_t(int64_t(fraction * scale_)));
    const double scaled = fraction * scale_;
    const int64_t q = int64_t(scaled);  // below 2^46
    if (step_fits && double(q) == scaled) return put(step | uint64_t(q));
    escapes_->add(bin, fraction);
    put(escape_ | 1);
  }
  // The bins the kept pixels add to: a pixel split between its bin and the next adds to
  // both, one that is not to its bin alone (which can be the last of `bins`).
  BinSpan span(int32_t bins) const {
    if (lowest_ > highest_) return {};
    return {lowest_, std::min(highest_ + 2, bins)};
  }

private:
  void put(uint64_t word) {
    store_bin_word(at_, word);
    at_ += BinWordFormat::kBytes;
  }
  int32_t shift_;
  double scale_;
  int32_t exact_from_;  // 2^(52 - shift_)
  int64_t most_;  // the largest step a delta field holds either way
  uint64_t delta_mask_, escape_;
  uint8_t* at_;
  LaneEscapes* escapes_;
  int32_t previous_ = 0;
  int32_t lowest_ = std::numeric_limits<int32_t>::max(), highest_ = std::numeric_limits<int32_t>::min();
};

// Rows ylo..yhi-1 of the box as words: each column either left out (by the bin range
// `limit`, as the sums' own test, or by the region) or kept with its bin and split fraction.
// Reads nothing of the image but its geometry, so the idle thread may run it while the
// image changes.
template <class Test, class Map>
void encode_rows(const AngleScan& scan, const Map& map, const Test& shared_test, int64_t ylo, int64_t yhi,
                 double limit, std::vector<double>& positions, LaneEncoder& lane_encoder) {
  Test test = shared_test;
  LaneEncoder out = lane_encoder;  // its fields in registers beside the stores to the words
  positions.resize(size_t(scan.x2 - scan.x1 + 1));
  double* pos = positions.data();
  for (int64_t y = ylo; y < yhi; ++y) {
    int32_t first = scan.x1, last = scan.x2;
    start_row(test, y, first, last);
    if (first > last) first = scan.x2 + 1, last = scan.x2;
    else row_positions(map, map.row(double(y)), first, last - first + 1, pos);
    for (int32_t x = scan.x1; x < first; ++x) out.drop();
    for (int32_t x = first; x <= last; ++x) {
      int32_t b;
      double f;
      if (!sample_bin(pos[x - first], limit, b, f) || test.outside(x, int32_t(y))) out.drop();
      else out.keep(b, f);
    }
    for (int32_t x = last + 1; x <= scan.x2; ++x) out.drop();
  }
  lane_encoder = out;
}

// Row by row: the columns the region test leaves (the whole box but for a sector), their
// positions at once, then the sums of the pixels that pass the exclusions and the test.
template <bool Omit, class Test, class Map, class Sink>
void scan_rows(const AngleScan& scan, int64_t ylo, int64_t yhi, const Test& shared_test, const Map& map, Sink& sink) {
  const ImageStore& img = *scan.image;
  const double* table = img.intensity_table.data();
  const size_t W = size_t(img.ImageWidth);
  Test test = shared_test;
  std::vector<double> positions(size_t(scan.x2 - scan.x1 + 1) * Map::kSamples);
  double* pos = positions.data();
  for (int64_t y = ylo; y < yhi; ++y) {
    int32_t first = scan.x1, last = scan.x2;
    start_row(test, y, first, last);
    if (first > last) continue;
    const int32_t n = last - first + 1;
    row_positions(map, map.row(double(y)), first, n, pos);
    const size_t row_start = W * size_t(y);
    const uint16_t* codes = img.image_codes.data() + row_start;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t x = first + i;
      if (Omit && left_out(scan, row_start + size_t(x))) continue;
      if (test.outside(x, int32_t(y))) continue;
      add_samples<Map::kSamples>(pos + i, size_t(n), table[codes[x]], sink);
    }
  }
}

// Calls fn with the scan's region test.
template <class Fn>
void with_region_test(const AngleScan& scan, Fn&& fn) {
  switch (scan.region) {
    case RegionTest::None: return fn(NoTest{});
    case RegionTest::Band: return fn(scan.band);
    case RegionTest::Sector: return fn(SectorRows(scan.sector));
  }
}

template <class Map, class Sink>
void scan_lane(const AngleScan& scan, const Map& map, int64_t ylo, int64_t yhi, Sink& sink) {
  const bool omit = scan.mask || scan.levels;
  with_region_test(scan, [&](const auto& test) {
    omit ? scan_rows<true>(scan, ylo, yhi, test, map, sink) : scan_rows<false>(scan, ylo, yhi, test, map, sink);
  });
}

// The sums of a run over kept bins, taking the same products in the same order as the sinks.
// With Weights they are laid out as the sinks lay them out (bin b's weight and intensity at
// s[2 b] and s[2 b + 1]); without, the weights are kept and only the intensities are added,
// bin b's at s[b], so a lane's sums take half the room in the caches and half the clearing
// and merging. Each sum is added on its own, so a pixel in the bin after the last pixel's
// reads exactly what that pixel wrote, and the processor hands the value on without waiting
// for memory.
template <bool Split, bool Weights>
struct KeptBinSums {
  static constexpr size_t kStride = Weights ? 2 : 1, kSum = Weights ? 1 : 0;
  double* s;
  // The sums of bin b.
  double* at(int64_t b) const { return s + int64_t(kStride) * b; }
  // Adds a pixel of bin b (whose sums are at p) with split fraction f and intensity I.
  static void add(double* p, double f, double I) {
    if constexpr (Split) {
      if constexpr (Weights) p[0] += 1.0 - f, p[2] += f;
      p[kSum] += (1.0 - f) * I;
      // Side by side, the two sums must stay two adds of 8 bytes: a pixel in the next bin
      // reads 8 bytes of a 16-byte store, which the processor cannot hand on, and waits.
      if constexpr (!Weights) asm("" ::: "memory");
      p[kSum + kStride] += f * I;
    } else {
      if constexpr (Weights) p[0] += 1.0;
      p[kSum] += I;
    }
  }
};

// Where a lane's replay stands: its next word, its next escape, the bin of its last kept
// pixel and its next row.
struct ReplayCursor {
  const uint8_t* word;
  const BinEscape* escaped;
  double* bin_sums;  // the sums of the last kept pixel's bin, so a step to the next is an add
  int64_t y;
};

// A lane's cursor at its first row, over the lane's sums `s` (bin 0's first).
ReplayCursor replay_start(const AngleScan& scan, const AngleBinCache& cache, int32_t lane, int64_t ylo, double* s) {
  return {cache.word(size_t(cache.columns) * size_t(ylo - scan.y1)), cache.escapes[size_t(lane)].data(), s, ylo};
}

// `rows` rows of N lanes over kept bins, the lanes' pixels taken in turn: each word gives its
// pixel's bin and fraction (or says it is left out), the exclusions are tested and the
// intensity added, each lane in the order the run that kept them added it. A lane's pixels
// mostly add to the bin the previous one added to, so one lane is a chain of dependent adds;
// the chains of N lanes, which add into sums of their own, overlap.
template <int N, bool Omit, class Sums>
void replay_rows(const AngleScan& scan, const AngleBinCache& cache, ReplayCursor* at, const Sums* sums, int64_t rows) {
  const ImageStore& img = *scan.image;
  const double* table = img.intensity_table.data();
  const size_t W = size_t(img.ImageWidth), columns = size_t(cache.columns);
  // A word read as the top of 8 bytes: its delta is an arithmetic shift away, its fraction
  // a mask (times 2^16, which the unit takes back exactly).
  const int32_t shift = cache.format.fraction_bits(), top = 64 - cache.format.delta_bits;
  const int64_t escape = -int64_t(cache.format.escape());
  const uint64_t fraction = ((uint64_t(1) << shift) - 1) << 16;
  const double unit = std::ldexp(1.0, -(shift + 16));
  ReplayCursor c[N];
  for (int k = 0; k < N; ++k) c[k] = at[k];
  for (int64_t r = 0; r < rows; ++r) {
    size_t row_start[N];
    const uint16_t* codes[N];
    for (int k = 0; k < N; ++k) {
      row_start[k] = W * size_t(c[k].y++) + size_t(scan.x1);
      codes[k] = img.image_codes.data() + row_start[k];
    }
    for (size_t i = 0; i < columns; ++i) {
      for (int k = 0; k < N; ++k) {
        const uint64_t w = load_bin_word_high(c[k].word);
        c[k].word += BinWordFormat::kBytes;
        const int64_t delta = int64_t(w) >> top;
        const int64_t q = int64_t(w & fraction);
        double f;
        if (delta == escape) {
          if (q == 0) continue;
          c[k].bin_sums = sums[k].at(c[k].escaped->bin);
          f = c[k].escaped->fraction;
          ++c[k].escaped;
        } else {
          c[k].bin_sums += int64_t(Sums::kStride) * delta;
          f = double(q) * unit;
        }
        if (Omit && left_out(scan, row_start[k] + i)) continue;
        Sums::add(c[k].bin_sums, f, table[codes[k][i]]);
      }
    }
  }
  for (int k = 0; k < N; ++k) at[k] = c[k];
}

int64_t row_count(const AngleScan& scan) {
  if (scan.x2 < scan.x1 || scan.y2 < scan.y1) return 0;
  return int64_t(scan.y2) - scan.y1 + 1;
}

// The lanes' sums (`count` lanes of `lane_size` slots, `stride` slots a bin) added bin by bin
// in lane order, each lane over the bins `span_of(lane)` gives. Outside its span a lane's
// sums are zero, and adding zero changes no sum (a sum that starts at +0 is never -0), so
// spans give what whole lanes give.
template <class SpanOf>
std::vector<double> merge_lanes(const double* lanes, size_t lane_size, int32_t count, size_t stride,
                                const SpanOf& span_of) {
  std::vector<double> merged(lane_size, 0.0);
  for (int32_t l = 0; l < count; ++l) {
    const double* in = lanes + size_t(l) * lane_size;
    const BinSpan span = span_of(l);
    for (size_t i = stride * size_t(span.first); i < stride * size_t(span.end); ++i) merged[i] += in[i];
  }
  return merged;
}

// The largest bin position over the box's corners, pushed out by `margin` pixels; NaN when
// a corner lies behind the sample (the untilted rounded distance has no behind).
double corner_position(const AngleScan& scan, double margin) {
  const DetectorGeometry& g = scan.geometry;
  double most = -1.0;
  for (double y : {scan.y1 - margin, scan.y2 + margin}) {
    const DetectorGeometry::Row r = g.row(y);
    for (double x : {scan.x1 - margin, scan.x2 + margin}) {
      if (scan.sampling != Sampling::RoundedDistance && !g.in_front(r, x)) return std::nan("");
      double p = 0;
      switch (scan.sampling) {
        case Sampling::Distance: p = g.rho(r, x); break;
        case Sampling::RoundedDistance: p = RoundedDistanceMap{g}.value(r, x, 0); break;
        default: p = (g.two_theta(r, x) - scan.begin) / scan.step; break;
      }
      if (std::isnan(p)) return p;
      most = std::max(most, p);
    }
  }
  return most;
}

// What a run does with the model's kept bins: nothing (another sampling, a key whose bins
// the idle thread has not finished, or bins that did not fit), or read them.
enum class CacheUse { None, Replay };

// Takes over the idle thread's finished build: its words when they fitted, else the key
// stays refused and keeps nothing.
void adopt_build(AngleBinCache& cache) {
  PendingBins& p = *cache.pending.get();
  if (!p.fitted) {
    std::vector<uint64_t> key = std::move(cache.key);
    cache.drop();
    cache.key = std::move(key);
    cache.stage = AngleBinCache::Stage::Refused;
    return;
  }
  cache.format = p.bins.format;
  cache.columns = p.bins.columns;
  cache.words = std::move(p.bins.words);
  cache.escapes = std::move(p.bins.escapes);
  cache.spans = std::move(p.bins.spans);
  cache.pending.reset();
  cache.stage = AngleBinCache::Stage::Built;
}

CacheUse cache_use(AngleBinCache& cache, std::vector<uint64_t> key) {
  if (cache.key != key) {
    cache.drop();
    cache.key = std::move(key);
    return CacheUse::None;
  }
  if (cache.stage == AngleBinCache::Stage::Seen && cache.pending &&
      cache.pending.get()->done.load(std::memory_order_acquire))
    adopt_build(cache);
  return cache.stage == AngleBinCache::Stage::Built ? CacheUse::Replay : CacheUse::None;
}

// The most a row's bin moves from one column to the next, from a grid of pixel pairs over
// the box, plus one for the whole bins a move of less than one bin may still cross.
template <class Map>
int32_t largest_column_step(const AngleScan& scan, const Map& map) {
  constexpr int kGrid = 17;
  double most = 0;
  for (int j = 0; j < kGrid; ++j) {
    const double y = std::floor(scan.y1 + (scan.y2 - scan.y1) * (j / (kGrid - 1.0)));
    const typename Map::Row row = map.row(y);
    for (int i = 0; i < kGrid; ++i) {
      const double x = std::floor(scan.x1 + (scan.x2 - scan.x1) * (i / (kGrid - 1.0)));
      const double step = map.position(map.value(row, x + 1, 0)) - map.position(map.value(row, x, 0));
      if (std::isfinite(step)) most = std::max(most, std::fabs(step));
    }
  }
  return int32_t(std::min(most, 1000.0)) + 1;
}

size_t word_bytes(const AngleScan& scan) {
  return BinWordFormat::kBytes * size_t(scan.x2 - scan.x1 + 1) * size_t(row_count(scan));
}

// Whether the words of the scan and the weights of `bins` bins fit the memory allowed.
bool words_fit(const AngleScan& scan, size_t budget) {
  return word_bytes(scan) + sizeof(uint64_t) + size_t(kPatternSize) * sizeof(double) <= budget;
}

// Sizes the words for the scan; false when the memory is not there.
bool start_build(AngleBinCache& cache, const AngleScan& scan, int32_t lanes, int32_t steps) {
  try {
    cache.words.resize(BinWordFormat::kFront + word_bytes(scan));
    std::fill_n(cache.words.data(), BinWordFormat::kFront, uint8_t(0));  // read with the first word
    cache.escapes.assign(size_t(lanes), {});
    cache.spans.assign(size_t(lanes), {});
  } catch (const std::bad_alloc&) {
    cache.words = {};
    return false;
  }
  cache.format.delta_bits = BinWordFormat::for_steps(steps);
  cache.columns = scan.x2 - scan.x1 + 1;
  return true;
}

// The escapes the lanes may keep together: what the allowance leaves after the words and the
// weights, less a lane's worth of room for the growth of each list.
size_t escape_allowance(const AngleBinCache& cache, size_t budget, int32_t bins) {
  const size_t used = cache.words.size() + size_t(bins) * sizeof(double) + cache.spans.size() * sizeof(BinSpan);
  return budget > used ? (budget - used) / sizeof(BinEscape) * 2 / 3 : 0;
}

// Rows a build encodes between two turns: a few milliseconds' work, so foreground work that
// starts holds it at once.
int64_t rows_between_turns(const AngleScan& scan) {
  return std::max<int64_t>(1, (int64_t(1) << 16) / (int64_t(scan.x2) - scan.x1 + 1));
}

// The idle thread's build of the words of `scan` (whose image it does not read) into `p`,
// lane after lane; it stops early when its cache drops it.
void build_words(const AngleScan& scan, int32_t bins, int32_t lanes, size_t budget, PendingBins& p,
                 const IdleCheck& check) {
  with_sample_map(scan, [&](const auto& map) {
    using Map = std::decay_t<decltype(map)>;
    if constexpr (Map::kSamples == 1) {
      AngleBinCache& built = p.bins;
      check.wait_turn();
      if (p.cancelled.load(std::memory_order_relaxed)) return;
      if (!start_build(built, scan, lanes, largest_column_step(scan, map))) {
        p.fitted = false;
        p.done.store(true, std::memory_order_release);
        return;
      }
      EscapeAllowance allowance;
      allowance.most = escape_allowance(built, budget, bins);
      const double limit = SinkFor<Map>{nullptr, bins}.limit();
      const int64_t rows = row_count(scan), step = rows_between_turns(scan);
      std::vector<double> positions;
      bool fitted = true;
      for (int32_t lane = 0; lane < lanes && fitted; ++lane) {
        const int64_t ylo = lane_begin(scan.y1, rows, lanes, lane), yhi = lane_begin(scan.y1, rows, lanes, lane + 1);
        LaneEscapes escapes{&built.escapes[size_t(lane)], &allowance};
        LaneEncoder encoder(built.format, built.word(size_t(built.columns) * size_t(ylo - scan.y1)), escapes);
        for (int64_t y = ylo; y < yhi; y += step) {
          check.wait_turn();
          if (p.cancelled.load(std::memory_order_relaxed)) return;
          with_region_test(scan, [&](const auto& test) {
            encode_rows(scan, map, test, y, std::min(yhi, y + step), limit, positions, encoder);
          });
        }
        fitted = !escapes.overflowed;
        built.spans[size_t(lane)] = encoder.span(bins);
        built.escapes[size_t(lane)].shrink_to_fit();
      }
      p.fitted = fitted;
      p.done.store(true, std::memory_order_release);
    }
  });
}

// Leaves the working out of the cache's words for the scan to the idle thread.
void post_build(AngleBinCache& cache, const AngleScan& scan, int32_t bins, int32_t lanes) {
  const size_t budget = angle_bin_budget(scan);
  if (!words_fit(scan, budget)) {
    cache.stage = AngleBinCache::Stage::Refused;
    return;
  }
  auto p = std::make_shared<PendingBins>();
  cache.pending = PendingBinsHandle(p);
  AngleScan geometry_only = scan;  // the build reads the geometry and the region alone
  geometry_only.image = nullptr;
  geometry_only.mask = geometry_only.levels = nullptr;
  geometry_only.mask_storage.reset();
  post_idle_job(
      [p, scan = std::move(geometry_only), bins, lanes, budget](const IdleCheck& check) {
        try {
          build_words(scan, bins, lanes, budget, *p, check);
        } catch (const std::bad_alloc&) {  // an escape list that found no memory: nothing is kept
          p->fitted = false;
          p->done.store(true, std::memory_order_release);
        }
      },
      std::shared_ptr<const std::atomic<bool>>(p, &p->cancelled));
}

// A run over kept bins: the lanes' sums, each lane's over its span of bins, which its own
// thread clears. The weights are kept only from a run that left no pixel out; a run that
// may leave pixels out sums them as it goes. While there are lanes enough for every thread,
// a thread replays two lanes side by side.
template <bool Split, bool Weights>
void replay_lanes(const AngleScan& scan, const AngleBinCache& cache, int32_t lanes, double* buffers,
                  size_t lane_size) {
  using Sums = KeptBinSums<Split, Weights>;
  const int64_t rows = row_count(scan);
  const bool omit = scan.mask || scan.levels;
  auto lane_rows = [&](int32_t lane) {
    return lane_begin(scan.y1, rows, lanes, lane + 1) - lane_begin(scan.y1, rows, lanes, lane);
  };
  auto start = [&](int32_t lane, const Sums& sums) {
    return replay_start(scan, cache, lane, lane_begin(scan.y1, rows, lanes, lane), sums.s);
  };
  auto sums_of = [&](int32_t lane) {
    double* s = buffers + size_t(lane) * lane_size;
    const BinSpan span = cache.spans[size_t(lane)];
    std::fill(s + Sums::kStride * size_t(span.first), s + Sums::kStride * size_t(span.end), 0.0);
    return Sums{s};
  };
  // Lanes first..first+G-1 side by side, for the rows they all have, then each on its own.
  auto group = [&]<int G>(int32_t first) {
    ReplayCursor at[G];
    Sums sums[G];
    int64_t common = rows;
    for (int k = 0; k < G; ++k) {
      sums[k] = sums_of(first + k);
      at[k] = start(first + k, sums[k]);
      common = std::min(common, lane_rows(first + k));
    }
    omit ? replay_rows<G, true>(scan, cache, at, sums, common) : replay_rows<G, false>(scan, cache, at, sums, common);
    for (int k = 0; k < G; ++k) {
      const int64_t rest = lane_rows(first + k) - common;
      omit ? replay_rows<1, true>(scan, cache, &at[k], &sums[k], rest)
           : replay_rows<1, false>(scan, cache, &at[k], &sums[k], rest);
    }
  };
  // Groups of G lanes, and the lanes left over one by one.
  auto grouped = [&]<int G>() {
    const int32_t groups = lanes / G;
    run_lanes(groups + lanes % G, [&](int32_t task) {
      task < groups ? group.template operator()<G>(G * task) : group.template operator()<1>(groups * G + task - groups);
    });
  };
  // Two chains at a time: four gain no more, the registers run out.
  if (lanes >= 2 * worker_threads()) grouped.template operator()<2>();
  else grouped.template operator()<1>();
}

void replay(const AngleScan& scan, const AngleBinCache& cache, bool whole, int32_t lanes, AngleSums& sums) {
  const int32_t bins = sums.bins();
  const bool weighed = scan.mask || scan.levels || cache.weights.empty();
  const size_t stride = weighed ? 2 : 1, lane_size = stride * size_t(bins);
  UninitVector<double> buffers(size_t(lanes) * lane_size);
  if (weighed)
    whole ? replay_lanes<false, true>(scan, cache, lanes, buffers.data(), lane_size)
          : replay_lanes<true, true>(scan, cache, lanes, buffers.data(), lane_size);
  else
    whole ? replay_lanes<false, false>(scan, cache, lanes, buffers.data(), lane_size)
          : replay_lanes<true, false>(scan, cache, lanes, buffers.data(), lane_size);
  const std::vector<double> merged =
      merge_lanes(buffers.data(), lane_size, lanes, stride, [&](int32_t l) { return cache.spans[size_t(l)]; });
  for (int32_t i = 0; i < bins; ++i) {
    const size_t b = size_t(i);
    sums.weight[b] += weighed ? merged[2 * b] : cache.weights[b];
    sums.sum[b] += weighed ? merged[2 * b + 1] : merged[b];
  }
}

// The lanes of a run that computes its bins, each into `stride` sums a bin of a Sink of its
// own: the lanes' sums merged in lane order.
template <class Sink, class Map>
std::vector<double> compute_lanes(const AngleScan& scan, const Map& map, int32_t lanes, int32_t bins, size_t stride) {
  const int64_t rows = row_count(scan);
  const size_t lane_size = stride * size_t(bins);
  std::vector<double> buffers(size_t(lanes) * lane_size, 0.0);
  run_lanes(lanes, [&](int32_t lane) {
    Sink sink{buffers.data() + size_t(lane) * lane_size, bins};
    scan_lane(scan, map, lane_begin(scan.y1, rows, lanes, lane), lane_begin(scan.y1, rows, lanes, lane + 1), sink);
  });
  return merge_lanes(buffers.data(), lane_size, lanes, stride, [bins](int32_t) { return BinSpan{0, bins}; });
}

}  // namespace

int32_t reachable_bins(const AngleScan& scan) {
  if (scan.sampling == Sampling::Curved) return kPatternSize;
  const double most = corner_position(scan, scan.sampling == Sampling::Fine ? 1.0 / 3.0 : 0.0);
  if (std::isnan(most)) return kPatternSize;
  if (most < 0) return 2;
  if (!(most < kPatternSize)) return kPatternSize;
  return std::min<int32_t>(kPatternSize, int32_t(most) + 4);
}

void accumulate_angles(const AngleScan& scan, AngleSums& sums, AngleBinCache* cache) {
  const int64_t rows = row_count(scan);
  const int32_t bins = sums.bins();
  if (rows == 0 || bins < 2) return;
  const ForegroundWork busy;  // the idle thread's build waits for this run
  const int32_t lanes = lane_count(rows);
  with_sample_map(scan, [&](const auto& map) {
    using Map = std::decay_t<decltype(map)>;
    const CacheUse use = Map::kSamples == 1 && cache ? cache_use(*cache, angle_bin_key(scan, bins, lanes)) : CacheUse::None;
    if (use == CacheUse::Replay) return replay(scan, *cache, Map::kWhole, lanes, sums);
    const std::vector<double> merged = compute_lanes<SinkFor<Map>>(scan, map, lanes, bins, 2);
    for (int32_t i = 0; i < bins; ++i) {
      sums.weight[size_t(i)] += merged[2 * size_t(i)];
      sums.sum[size_t(i)] += merged[2 * size_t(i) + 1];
    }
    if (Map::kSamples != 1 || !cache || cache->stage != AngleBinCache::Stage::Seen) return;
    // Weights that no exclusion touched depend on the key alone: kept for the runs over the
    // kept bins.
    if (!(scan.mask || scan.levels) && cache->weights.empty()) {
      cache->weights.resize(size_t(bins));
      for (int32_t i = 0; i < bins; ++i) cache->weights[size_t(i)] = merged[2 * size_t(i)];
    }
    if (!cache->pending) post_build(*cache, scan, bins, lanes);
  });
}

int32_t bin_value(double weight, double sum) { return saturate_int32(std::trunc(10.0 * sum / weight + 0.5)); }

double cube_cos(double two_theta_deg) {
  const double c = std::cos(two_theta_deg * kDegToRad);
  return c * c * c;
}

int32_t cubed_bin_value(double weight, double sum, double cube) {
  return saturate_int32(std::trunc(10.0 * sum / (weight * cube) + 0.5));
}

int32_t angle_bin_value(double weight, double sum, double two_theta_deg) {
  return cubed_bin_value(weight, sum, cube_cos(two_theta_deg));
}

}  // namespace kestrin
