// The rank filter kernel: histograms of the windows of a few rows at once slide along the
// rows, and for each window a pivot that remembers how many codes lie below it moves to the
// wanted rank.
#include "analysis/rank_filter.h"

#include <algorithm>
#include <cstring>
#include <memory>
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

// Lane i: the sum of lanes i..7.
Lanes suffix_sums(Lanes x) {
  const Lanes z = {};
  x += __builtin_shufflevector(x, z, 1, 2, 3, 4, 5, 6, 7, 8);
  x += __builtin_shufflevector(x, z, 2, 3, 4, 5, 6, 7, 8, 8);
  x += __builtin_shufflevector(x, z, 4, 5, 6, 7, 8, 8, 8, 8);
  return x;
}

// The number of lanes set in a sum of comparison masks (each true lane is -1).
int32_t lanes_set(Lanes masks) {
  int32_t n = 0;
  for (int i = 0; i < 8; ++i) n -= masks[i];
  return n;
}

constexpr uint32_t kNear = 16;
// Every count below this fits a lane, and so does every sum of up to kNear of them.
constexpr int64_t kMaxNearCount = 32766;

// The code of rank r when it lies within kNear codes of the cursor, from the counts there:
// going up, the answer is the number of codes p + j whose running count stays within r; going
// down, one below the number of codes whose count from them up to p exceeds what is over r.
// Farther answers are walked from the edge of that range.
uint16_t select_rank(Cursor& c, const uint16_t* a, const uint16_t* b, int64_t r) {
  const uint32_t p = c.pivot;
  if (p < kNear || p > kCodes - kNear) return walk(c, a, b, r);
  const Lanes up0 = prefix_sums(counts(a + p, b + p));
  const Lanes up1 = prefix_sums(counts(a + p + 8, b + p + 8)) + splat(up0[7]);
  const Lanes down1 = suffix_sums(counts(a + p - 8, b + p - 8));
  const Lanes down0 = suffix_sums(counts(a + p - 16, b + p - 16)) + splat(down1[0]);
  const int64_t t = r - c.below;
  const Lanes up_limit = splat(int16_t(std::clamp<int64_t>(t, -1, kMaxNearCount)));
  const Lanes down_limit = splat(int16_t(std::clamp<int64_t>(-t, 0, kMaxNearCount)));
  const int32_t up = lanes_set((up0 <= up_limit) + (up1 <= up_limit));
  const int32_t down = lanes_set((down0 < down_limit) + (down1 < down_limit));
  if (up == int32_t(kNear)) {
    c = {p + kNear, c.below + up1[7]};
    return walk(c, a, b, r);
  }
  if (down == int32_t(kNear)) {
    c = {p - kNear, c.below - down0[0]};
    return walk(c, a, b, r);
  }
  int16_t ups[kNear], downs[kNear];
  std::memcpy(ups, &up0, sizeof up0);
  std::memcpy(ups + 8, &up1, sizeof up1);
  std::memcpy(downs, &down0, sizeof down0);
  std::memcpy(downs + 8, &down1, sizeof down1);
  const bool lower = t < 0;
  c.below += (up > 0 ? ups[up - 1] : 0) - (lower ? downs[kNear - 1 - uint32_t(down)] : 0);
  c.pivot = p + uint32_t(up) - uint32_t(down) - uint32_t(lower);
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

// Filters the g rows of the group at y. The pixels of one residue of x modulo (Step + 1) share
// all but one column of samples with their neighbour Step + 1 to the left, so each residue is
// one slide: the leftmost sample column leaves and a new one enters.
template <int g, class Count>
void filter_group(const RankJob& job, int32_t y, GroupHistograms<Count>& hist) {
  const RankWindow& w = job.window;
  const int32_t h = w.half(), k = w.samples();
  const int64_t stride = int64_t(w.step) + 1;
  const size_t W = size_t(job.width);
  const int64_t row_stride = stride * int64_t(W);
  const int32_t x_first = h, x_last = job.width - 1 - h;
  const uint16_t* top = job.source.data() + size_t(y - h) * W;  // sample row 0
  Count* shared = hist.shared.data();
  // Adds (sign 1) or removes (-1) sample column `c` (an offset in the rows) everywhere.
  auto column = [&](int64_t c, int sign) {
    uint32_t pivot[g];
    int64_t below[g] = {};
    for (int32_t j = 0; j < g; ++j) pivot[j] = hist.cursor[j].pivot;
    auto count = [&](Count* bins, int32_t i, auto to) {
      const uint16_t v = top[i * row_stride + c];
      bins[v] = Count(bins[v] + sign);
      to(v);
    };
    for (int32_t i = g - 1; i < k; ++i)
      count(shared, i, [&](uint16_t v) {
        for (int32_t j = 0; j < g; ++j) below[j] += v < pivot[j];
      });
    for (int32_t j = 0; j < g; ++j) {
      Count* own = hist.own[j].data();
      auto mine = [&](uint16_t v) { below[j] += v < pivot[j]; };
      for (int32_t i = j; i <= g - 2; ++i) count(own, i, mine);
      for (int32_t i = k; i < k + j; ++i) count(own, i, mine);
      hist.cursor[j].below += sign * below[j];
    }
  };
  for (int64_t residue = 0; residue < stride && x_first + residue <= x_last; ++residue) {
    const int64_t x0 = x_first + residue;
    for (int32_t j = 0; j < k; ++j) column(x0 - h + j * stride, 1);
    for (int64_t x = x0;; x += stride) {
      for (int32_t j = 0; j < g; ++j)
        job.dest[size_t(y + j * stride) * W + size_t(x)] =
            select_rank(hist.cursor[j], shared, hist.own[j].data(), job.rank);
      if (x + stride > x_last) {
        for (int32_t j = 0; j < k; ++j) column(x - h + j * stride, -1);
        break;
      }
      column(x - h, -1);
      column(x - h + k * stride, 1);
    }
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
