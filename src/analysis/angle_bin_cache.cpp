// The kept bins of an integration: their key, their memory allowance and the model's holder.
#include "analysis/angle_bin_cache.h"

#include <bit>
#include <memory>

#include "analysis/angle_scan.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

// Grows the delta field from 2 bits until its largest step, 2^(bits-1)-1, reaches `steps`, and
// stops at 8 whatever `steps` is; for steps = 5 it tries 2 (1), then 3 (3), then 4 (7), and
// returns 4.
int32_t BinWordFormat::for_steps(int32_t steps) {
  int32_t bits = 2;
  while (bits < 8 && (int32_t(1) << (bits - 1)) - 1 < steps) ++bits;
  return bits;
}

PendingBinsHandle& PendingBinsHandle::operator=(PendingBinsHandle&& o) noexcept {
  if (this != &o) {
    // Resetting first cancels the build this handle held before it takes the other's. The
    // self-check keeps a handle from cancelling the build it is about to keep.
    reset();
    p_ = std::move(o.p_);
  }
  return *this;
}

void PendingBinsHandle::reset() {
  // Marks the build cancelled before letting go of it, so a build that no cache holds any longer
  // is told to stop.
  if (p_) p_->cancelled.store(true, std::memory_order_relaxed);
  p_.reset();
}

// Assigning a fresh cache frees every vector. The handle's move assignment also cancels any build
// still pending.
void AngleBinCache::drop() { *this = AngleBinCache(); }

size_t AngleBinCache::bytes() const {
  size_t n = words.size() + weights.size() * sizeof(double) + spans.size() * sizeof(BinSpan);
  // Escape lanes are counted by capacity rather than size, since their grown storage is what is
  // held.
  for (const auto& lane : escapes) n += lane.capacity() * sizeof(BinEscape);
  return n;
}

namespace {

class KeyWriter {
public:
  std::vector<uint64_t> key;
  // Doubles enter the key as bit patterns, so 0.0 and -0.0 give different keys.
  void add(double v) { key.push_back(std::bit_cast<uint64_t>(v)); }
  void add(int64_t v) { key.push_back(uint64_t(v)); }
  template <class... T>
  void add_all(T... v) {
    (add(v), ...);
  }
};

}  // namespace

std::vector<uint64_t> angle_bin_key(const AngleScan& s, int32_t bins, int32_t lanes) {
  KeyWriter k;
  const ImageStore& img = *s.image;
  // The image's address is part of the key, so another ImageStore never matches, even one of the
  // same size.
  k.add_all(int64_t(reinterpret_cast<uintptr_t>(s.image)), int64_t(img.ImageWidth), int64_t(img.ImageHeight));
  k.add_all(int64_t(s.sampling), int64_t(bins), int64_t(lanes), int64_t(s.x1), int64_t(s.x2), int64_t(s.y1),
            int64_t(s.y2));
  const DetectorGeometry& g = s.geometry;
  k.add_all(g.X0, g.Y0, g.ratio, g.cB, g.sB, g.c2, g.k, g.scale);
  const CurvedPlate& c = s.curved;
  k.add_all(c.X0, c.Y0, c.pX, c.pY, c.Lo, s.begin, s.step);
  k.add(int64_t(s.region));
  // Band and sector values enter the key only for their own region, so changing the test a run
  // does not use keeps its bins.
  if (s.region == RegionTest::Band) {
    const BandTest& b = s.band;
    k.add_all(int64_t(b.angle_mode), int64_t(b.quadrant), int64_t(b.direction));
    k.add_all(b.t, b.u, b.p1x, b.p1y, b.p2x, b.p2y, b.X0, b.Y0, b.d);
  } else if (s.region == RegionTest::Sector) {
    const SectorTest& t = s.sector;
    k.add_all(t.X0, t.Y0, t.lo1, t.hi1, t.lo2, t.hi2);
  }
  return k.key;
}

size_t angle_bin_budget(const AngleScan& scan) {
  const ImageStore& img = *scan.image;
  const size_t own = img.image_codes.size() * sizeof(uint16_t) +
                     (img.intensity_table.size() + img.log_table.size()) * sizeof(double) + img.non_finite.size();
  return 3 * own;
}

AngleBinCache& angle_bin_cache() {
  std::shared_ptr<AngleBinCache>& c = state().angle_bins;
  if (!c) c = std::make_shared<AngleBinCache>();
  return *c;
}

}  // namespace kestrin
