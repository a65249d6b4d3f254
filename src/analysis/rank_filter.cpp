// The rank filter kernel: histograms of the windows of a few rows at once slide along the
// rows, and for each window a pivot that remembers how many codes lie below it moves to the
// wanted rank.
#include "analysis/rank_filter.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

constexpr uint32_t kCodes = 65536;
constexpr uint32_t kBlock = 256;  // codes summed at once when a selection walks far
constexpr int32_t kGroup = 4;     // output rows filtered together
constexpr int64_t kMinGroupedCount = 144;  // samples of the smallest window filtered in groups

// A selection's place: a code and the number of the window's codes below it.
struct Cursor {
  uint32_t pivot = 0;
  int64_t below = 0;
};

// The window's codes split in two histograms (their sum is the window); `Count` holds any
// count up to the window's size.
template <class Count>
uint32_t block_count(const Count* a, const Count* b) {
  uint32_t n = 0;
  for (uint32_t j = 0; j < kBlock; ++j) n += uint32_t(a[j]) + uint32_t(b[j]);
  return n;
}

// The code of rank r, walking code by code from the cursor; whole blocks are counted and
// crossed at once, so a far jump costs at most a few hundred block counts.
template <class Count>
uint16_t walk(Cursor& c, const Count* a, const Count* b, int64_t r) {
  uint32_t p = c.pivot;
  int64_t below = c.below;
  while (below > r) {
    if (p % kBlock == 0) {
      const int64_t n = block_count(a + p - kBlock, b + p - kBlock);
      if (below - n > r) {
        below -= n;
        p -= kBlock;
        continue;
      }
    }
    --p;
    below -= a[p] + b[p];
  }
  while (below + a[p] + b[p] <= r) {
    if (p % kBlock == 0) {
      const int64_t n = block_count(a + p, b + p);
      if (below + n <= r) {
        below += n;
        p += kBlock;
        continue;
      }
    }
    below += a[p] + b[p];
    ++p;
  }
  c = {p, below};
  return uint16_t(p);
}

// Eight 16-bit counts (GCC and clang vector extensions, SSE2 on x86-64): the selection near
// the cursor runs as a few vector steps instead of a walk whose end the processor cannot
// predict.
typedef int16_t Lanes __attribute__((vector_size(16)));

Lanes splat(int16_t v) { return Lanes{v, v, v, v, v, v, v, v}; }

Lanes counts(const uint16_t* a, const uint16_t* b) {
  Lanes x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x + y;
}

// Lane i: the sum of lanes 0..i.
Lanes prefix_sums(Lanes x) {
  const Lanes z = {};
  x += __builtin_shufflevector(z, x, 0, 8, 9, 10, 11, 12, 13, 14);
  x += __builtin_shufflevector(z, x, 0, 1, 8, 9, 10, 11, 12, 13);
  x += __builtin_shufflevector(z, x, 0, 1, 2, 3, 8, 9, 10, 11);
  return x;
}

Lanes last_lane(Lanes x) { return __builtin_shufflevector(x, x, 7, 7, 7, 7, 7, 7, 7, 7); }

// Bit i (0..15): lane i of `low`, then of `high`, is a true comparison (-1).
uint32_t lane_bits(Lanes low, Lanes high) {
#if defined(__SSE2__)
  return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(__m128i(low), __m128i(high))));
#else
  uint32_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint32_t(low[i] & 1) << i | uint32_t(high[i] & 1) << (i + 8);
  return bits;
#endif
}

constexpr uint32_t kNear = 16;
// Every count below this fits a lane, and so does every sum of counts of a window.
constexpr int64_t kMaxNearCount = 32766;

// The code of rank r when it lies within kNear codes of the cursor, from the running counts
// of the 2 kNear codes from p - kNear on: the answer is the first code whose running count
// (with the codes below the range) passes r, and the running counts only grow, so the
// comparisons that hold are the range's first lanes. Farther answers are walked from the
// edge of the range.
uint16_t select_rank(Cursor& c, const uint16_t* a, const uint16_t* b, int64_t r) {
  const uint32_t p = c.pivot;
  if (p < kNear || p > kCodes - kNear) return walk(c, a, b, r);
  const uint32_t base = p - kNear;
  Lanes sums[4];
  sums[0] = prefix_sums(counts(a + base, b + base));
  sums[1] = prefix_sums(counts(a + base + 8, b + base + 8)) + last_lane(sums[0]);
  sums[2] = prefix_sums(counts(a + p, b + p)) + last_lane(sums[1]);
  sums[3] = prefix_sums(counts(a + p + 8, b + p + 8)) + last_lane(sums[2]);
  const int64_t below_base = c.below - sums[1][7];
  const int64_t t = r - below_base;  // the rank among the range's codes
  if (t < 0) {
    c = {base, below_base};
    return walk(c, a, b, r);
  }
  const Lanes limit = splat(int16_t(std::min(t, kMaxNearCount)));
  const uint64_t bits = lane_bits(sums[0] <= limit, sums[1] <= limit) |
                        uint64_t(lane_bits(sums[2] <= limit, sums[3] <= limit)) << 16;
  const uint32_t n = uint32_t(__builtin_ctzll(~bits));  // codes of the range below the answer
  int16_t running[2 * kNear];
  std::memcpy(running, sums, sizeof running);
  if (n == 2 * kNear) {
    c = {base + n, below_base + running[n - 1]};
    return walk(c, a, b, r);
  }
  c = {base + n, below_base + (n > 0 ? running[n - 1] : 0)};
  return uint16_t(c.pivot);
}

template <class Count>
uint16_t select_rank(Cursor& c, const Count* a, const Count* b, int64_t r) {
  return walk(c, a, b, r);
}

// The histograms of a group of output rows y, y + s, ... (s = Step + 1). Their windows'
// sample rows are i = 0..k-1 below y - h for the first and one further on for each next:
// rows g-1..k-1 are in every window (`shared`); the rest of window j (rows j..g-2 and
// k..k+j-1) is its `own` histogram. Every histogram is empty between rows.
template <class Count>
struct GroupHistograms {
  std::vector<Count> shared = std::vector<Count>(kCodes, 0);
  std::vector<Count> own[kGroup];
  Cursor cursor[kGroup];
  GroupHistograms() {
    for (std::vector<Count>& o : own) o.assign(kCodes, 0);
  }
};

// Eight codes side by side in a row, compared with a pivot at once.
typedef uint16_t CodeLanes __attribute__((vector_size(16)));

CodeLanes codes_at(const uint16_t* p) {
  CodeLanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Steps along a row whose changes below the pivots are counted together, one per lane.
constexpr int32_t kRun = 8;

// The slide of the g rows of the group at y: sample columns (offsets in the group's rows)
// enter and leave the histograms, and each window's code of the wanted rank is selected.
template <int g, class Count>
class GroupSlide {
public:
  GroupSlide(const RankJob& job, int32_t y, GroupHistograms<Count>& hist)
      : job_(job), hist_(hist), y_(y), h_(job.window.half()), k_(job.window.samples()),
        stride_(int64_t(job.window.step) + 1), W_(size_t(job.width)), row_stride_(stride_ * int64_t(W_)),
        top_(job.source.data() + size_t(y - h_) * W_) {}

  // Adds (sign 1) or removes (-1) sample column `c` everywhere, counting the codes below
  // each window's pivot.
  void column(int64_t c, int sign) {
    uint32_t pivot[g];
    int64_t below[g] = {};
    for (int32_t j = 0; j < g; ++j) pivot[j] = hist_.cursor[j].pivot;
    each_sample_row([&](int32_t i, int32_t first, int32_t last) {
      const uint16_t v = top_[i * row_stride_ + c];
      for_histograms(first, last, [&](Count* bins) { bins[v] = Count(bins[v] + sign); });
      for (int32_t j = first; j <= last; ++j) below[j] += v < pivot[j];
    });
    for (int32_t j = 0; j < g; ++j) hist_.cursor[j].below += sign * below[j];
  }

  // Every window's code of the wanted rank at x, from its cursor.
  void select(int64_t x) {
    for (int32_t j = 0; j < g; ++j)
      job_.dest[size_t(y_ + j * stride_) * W_ + size_t(x)] =
          select_rank(hist_.cursor[j], hist_.shared.data(), hist_.own[j].data(), job_.rank);
  }

  // The steps from x to x + kRun of a window of Step 0 (columns side by side): the codes
  // that leave and enter below each window's pivot are counted for all steps at once, eight
  // columns a compare, so the steps only move codes between histograms and select from
  // where the run began. Lanes count at most the group's sample rows, so 16-bit counts
  // (windows whose counts fit them) hold them. A selection that lands far from where the
  // run began ends the run there, as every later one would walk as far: the steps done
  // come back.
  int32_t run(int64_t x) {
    // Codes and pivots are compared as signed lanes, their top bits flipped (SSE2 has no
    // unsigned 16-bit compare).
    Cursor start[g];
    Lanes pivot[g];
    Lanes change[g] = {};
    for (int32_t j = 0; j < g; ++j) {
      start[j] = hist_.cursor[j];
      pivot[j] = splat(int16_t(start[j].pivot ^ 0x8000));
    }
    const uint16_t* leaving = top_ + (x - h_);
    const Lanes flip = splat(int16_t(-32768));
    each_sample_row([&](int32_t i, int32_t first, int32_t last) {
      const Lanes out = Lanes(codes_at(leaving + i * row_stride_)) ^ flip;
      const Lanes in = Lanes(codes_at(leaving + i * row_stride_ + k_)) ^ flip;
      for (int32_t j = first; j <= last; ++j) change[j] += (out < pivot[j]) - (in < pivot[j]);
    });
    int16_t below[g][kRun];
    for (int32_t j = 0; j < g; ++j) {
      const Lanes sums = prefix_sums(change[j]);
      std::memcpy(below[j], &sums, sizeof sums);
    }
    for (int32_t t = 0; t < kRun;) {
      move(x - h_ + t, x - h_ + k_ + t);
      bool far = false;
      for (int32_t j = 0; j < g; ++j) {
        Cursor& c = hist_.cursor[j];
        c.pivot = start[j].pivot;
        c.below = start[j].below + below[j][t];
        job_.dest[size_t(y_ + j) * W_ + size_t(x + 1 + t)] =
            select_rank(c, hist_.shared.data(), hist_.own[j].data(), job_.rank);
        far = far || c.pivot + kNear < start[j].pivot || c.pivot >= start[j].pivot + kNear;
      }
      ++t;
      if (far) return t;
    }
    return kRun;
  }

private:
  // Calls f(i, first, last) for each sample row i of the group and the windows first..last
  // that read it: rows g - 1 .. k - 1 are read by every window (the shared histogram), the
  // rows above by the first windows only, those below by the last.
  template <class F>
  void each_sample_row(F&& f) const {
    for (int32_t i = 0; i < g - 1; ++i) f(i, 0, i);
    for (int32_t i = g - 1; i < k_; ++i) f(i, 0, g - 1);
    for (int32_t i = k_; i < k_ + g - 1; ++i) f(i, i - k_ + 1, g - 1);
  }

  // Calls f on the histograms a row read by windows first..last counts in: the shared one
  // for a row every window reads, else the windows' own.
  template <class F>
  void for_histograms(int32_t first, int32_t last, F&& f) {
    if (first == 0 && last == g - 1) return f(hist_.shared.data());
    for (int32_t j = first; j <= last; ++j) f(hist_.own[j].data());
  }

  // Sample column `out` leaves the histograms and `in` enters them (Step 0).
  void move(int64_t out, int64_t in) {
    each_sample_row([&](int32_t i, int32_t first, int32_t last) {
      const uint16_t* row = top_ + i * row_stride_;
      for_histograms(first, last, [&](Count* bins) {
        --bins[row[out]];
        ++bins[row[in]];
      });
    });
  }

  const RankJob& job_;
  GroupHistograms<Count>& hist_;
  const int32_t y_, h_, k_;
  const int64_t stride_;
  const size_t W_;
  const int64_t row_stride_;
  const uint16_t* const top_;  // sample row 0
};

// Filters the g rows of the group at y. The pixels of one residue of x modulo (Step + 1) share
// all but one column of samples with their neighbour Step + 1 to the left, so each residue is
// one slide: the leftmost sample column leaves and a new one enters. Windows of Step 0 and
// 16-bit counts slide in runs of kRun steps while a whole run fits.
template <int g, class Count>
void filter_group(const RankJob& job, int32_t y, GroupHistograms<Count>& hist) {
  const int32_t h = job.window.half(), k = job.window.samples();
  const int64_t stride = int64_t(job.window.step) + 1;
  const int32_t x_first = h, x_last = job.width - 1 - h;
  const bool runs = std::is_same_v<Count, uint16_t> && stride == 1;
  GroupSlide<g, Count> slide(job, y, hist);
  for (int64_t residue = 0; residue < stride && x_first + residue <= x_last; ++residue) {
    int64_t x = x_first + residue;
    for (int32_t j = 0; j < k; ++j) slide.column(x - h + j * stride, 1);
    slide.select(x);
    while (x + stride <= x_last) {
      if (runs && x + kRun <= x_last) {
        x += slide.run(x);
        continue;
      }
      slide.column(x - h, -1);
      slide.column(x - h + k * stride, 1);
      x += stride;
      slide.select(x);
    }
    for (int32_t j = 0; j < k; ++j) slide.column(x - h + j * stride, -1);
  }
}

// The filter of one row over one histogram, for small windows: their few codes lie far apart,
// so selections walk far, and over the two histograms of a group they would walk slower.
// Residues slide as in filter_group.
void filter_row(const RankJob& job, int32_t y, CodeHistogram& hist) {
  const RankWindow& w = job.window;
  const int32_t h = w.half(), k = w.samples();
  const int64_t stride = int64_t(w.step) + 1;
  const size_t W = size_t(job.width);
  const int32_t x_first = h, x_last = job.width - 1 - h;
  const uint16_t* top = job.source.data() + size_t(y - h) * W;  // the window's first row
  uint16_t* out = job.dest.data() + size_t(y) * W;
  auto column = [&](int64_t c, auto change) {
    const uint16_t* p = top + c;
    for (int32_t i = 0; i < k; ++i, p += stride * int64_t(W)) change(*p);
  };
  auto add = [&](uint16_t v) { hist.add(v); };
  auto remove = [&](uint16_t v) { hist.remove(v); };
  for (int64_t residue = 0; residue < stride && x_first + residue <= x_last; ++residue) {
    const int64_t x0 = x_first + residue;
    for (int32_t j = 0; j < k; ++j) column(x0 - h + j * stride, add);
    for (int64_t x = x0;; x += stride) {
      out[x] = hist.select(uint64_t(job.rank));
      if (x + stride > x_last) {
        for (int32_t j = 0; j < k; ++j) column(x - h + j * stride, remove);
        break;
      }
      column(x - h, remove);
      column(x - h + k * stride, add);
    }
  }
}

// Rows first..last in groups of up to kGroup rows Step + 1 apart (never more than the
// window's sample rows): each group shares all but a few of its sample rows.
template <class Count>
void filter_rows(const RankJob& job, int32_t first, int32_t last) {
  // Each thread keeps its histograms (empty between rows) instead of clearing new ones for
  // every block of rows.
  thread_local std::unique_ptr<GroupHistograms<Count>> kept;
  if (!kept) kept = std::make_unique<GroupHistograms<Count>>();
  GroupHistograms<Count>* hist = kept.get();
  const int32_t stride = job.window.step + 1;
  const int32_t group = std::min(kGroup, job.window.samples());
  for (int32_t start = first; start <= last; start += group * stride)
    for (int32_t y = start; y < start + stride && y <= last; ++y) {
      int32_t g = 1;
      while (g < group && y + g * stride <= last) ++g;
      switch (g) {
        case 1: filter_group<1>(job, y, *hist); break;
        case 2: filter_group<2>(job, y, *hist); break;
        case 3: filter_group<3>(job, y, *hist); break;
        default: filter_group<kGroup>(job, y, *hist); break;
      }
    }
}

}  // namespace

CodeHistogram::CodeHistogram() : fine_(kFineBins, 0), coarse_(kFineBins / kBlock, 0) {}

uint16_t CodeHistogram::select(uint64_t r) {
  while (below_ > r) {
    const uint32_t block = pivot_ / kBlock;
    if (pivot_ % kBlock == 0 && below_ - coarse_[block - 1] > r) {
      below_ -= coarse_[block - 1];
      pivot_ -= kBlock;
    } else {
      --pivot_;
      below_ -= fine_[pivot_];
    }
  }
  while (below_ + fine_[pivot_] <= r) {
    if (pivot_ % kBlock == 0 && below_ + coarse_[pivot_ / kBlock] <= r) {
      below_ += coarse_[pivot_ / kBlock];
      pivot_ += kBlock;
    } else {
      below_ += fine_[pivot_];
      ++pivot_;
    }
  }
  return uint16_t(pivot_);
}

int32_t RankWindow::samples() const {
  if (step < 0 || size < 1) return 0;
  return int32_t((int64_t(size) - 1) / (int64_t(step) + 1) + 1);
}

int64_t RankWindow::count() const { return int64_t(samples()) * samples(); }

bool RankWindow::usable() const { return samples() > 0; }

int64_t RankWindow::rank(int32_t percent) const {
  const int64_t n = count();
  if (n <= 0) return 0;
  const int64_t r = (int64_t(percent) - 50) * n / 100 + n / 2;  // C++ division truncates toward zero
  return std::clamp<int64_t>(r, 0, n - 1);
}

void rank_filter_rows(const RankJob& job, int32_t from, int32_t to) {
  const int32_t h = job.window.half();
  const int32_t first = std::max(from, h), last = std::min(to - 1, job.height - 1 - h);
  if (!job.window.usable() || first > last || job.width - 1 - h < h) return;
  if (job.window.count() < kMinGroupedCount) {
    auto hist = std::make_unique<CodeHistogram>();
    for (int32_t y = first; y <= last; ++y) filter_row(job, y, *hist);
  } else if (job.window.count() <= kMaxNearCount) {
    filter_rows<uint16_t>(job, first, last);
  } else {
    filter_rows<uint32_t>(job, first, last);
  }
}

int32_t rank_filter_lane_rows(const RankWindow& window) {
  return window.count() < kMinGroupedCount ? 1 : kGroup * (window.step + 1);
}

void partial_sort_codes(std::span<uint16_t> window, int64_t rank) {
  const int64_t n = int64_t(window.size());
  for (int64_t k = 0; k <= rank && k < n; ++k)
    for (int64_t j = n - 1; j >= k + 1; --j)
      if (window[size_t(j - 1)] > window[size_t(j)]) std::swap(window[size_t(j - 1)], window[size_t(j)]);
}

}  // namespace kestrin
