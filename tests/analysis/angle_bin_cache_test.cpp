// The integration bins the model keeps between runs, which the idle thread works out after a
// geometry's first run: a repeated run gives the first run's pattern to the bit, no run waits
// for the bins to be worked out, and every change of what the bins depend on (geometry, region, image
// size) or of the pixels left out (mask, non-finite pixels, display levels) gives the
// pattern of a run that computes everything afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/angle_bin_cache.h"
#include "analysis/angle_histogram.h"
#include "analysis/fine_curved_histograms.h"
#include "analysis/pixel_histogram.h"
#include "analysis_fixture.h"
#include "base/idle_work.h"

namespace kestrin::test {
namespace {

struct Made {
  std::vector<int32_t> values;
  int32_t N = 0, maximum = 0;
  bool operator==(const Made&) const = default;
};
void PrintTo(const Made& m, std::ostream* os) {
  *os << "N " << m.N << ", maximum " << m.maximum << ", values";
  for (int32_t i = 0; i < m.N && i < int32_t(m.values.size()); ++i) *os << ' ' << m.values[size_t(i)];
}

class AngleBinCacheTest : public AnalysisTest {
protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    load_rings(kGeometry, {{6, 0.3, 3000}, {9, 0.4, 2000}});
    set_geometry(kGeometry);
    set_parameter(&P::two_theta_begin, 1);
    set_parameter(&P::two_theta_step, 0.02);
    set_parameter(&P::rect_angle, 33);
    set_parameter(&P::band_width, 20);
    set_sector(10, 200);
  }
  static Made run(HistogramRoutine routine) {
    logged(routine);
    const NaxPattern& nax = state().nax_pattern;
    return {nax.values, nax.N, nax.maximum};
  }
  // The run with nothing kept: what a fresh program computes.
  static Made computed(HistogramRoutine routine) {
    state().angle_bins.reset();
    const Made made = run(routine);
    state().angle_bins.reset();
    return made;
  }
  static AngleBinCache& kept() { return *state().angle_bins; }

  static constexpr RingGeometry kGeometry = {90, 70, 41.3, 30.6, 60, 0.1, 0.1, 3, 20};
};

// What a routine's pattern does not depend on.
enum Ignores : int { kNothing = 0, kAngleRange = 1, kTilt = 2 };

struct Routine {
  const char* name;
  HistogramRoutine run;
  int32_t region, direction;  // the region it runs on: the whole image, a slanted band, a sector
  bool by_angle;
  int ignores;
};
const Routine kRoutines[] = {
    {"2theta", calc_angle_histogram, kRegionRectangle, kDirectionFull, false, kNothing},
    {"2theta band", calc_angle_histogram_band, kRegionRectangle, 0, true, kNothing},
    {"2theta sector", calc_angle_histogram_sector, kRegionSector, 0, false, kNothing},
    {"curved 2theta", calc_curved_angle_histogram, kRegionRectangle, kDirectionFull, false, kTilt},
    {"distance", calc_pixel_histogram, kRegionRectangle, kDirectionFull, false, kAngleRange},
};

TEST_F(AngleBinCacheTest, RepeatedRunsGiveTheFirstRunsPatternToTheBit) {
  for (const Routine& r : kRoutines) {
    set_region(r.region, r.direction, r.by_angle);
    const Made first = run(r.run);
    ASSERT_GT(first.N, 10) << r.name;
    EXPECT_EQ(kept().stage, AngleBinCache::Stage::Seen) << r.name << ": a one-off run keeps nothing";
    EXPECT_TRUE(kept().words.empty()) << r.name;
    wait_for_idle_jobs();
    EXPECT_EQ(run(r.run), first) << r.name << ": the first run over the kept bins";
    EXPECT_EQ(kept().stage, AngleBinCache::Stage::Built) << r.name;
    EXPECT_LE(kept().bytes(), angle_bin_budget(make_scan(0, 0, 0, 0, Sampling::Flat))) << r.name;
    for (int threads : {1, 3, 0}) {
      set_worker_threads(threads);
      EXPECT_EQ(run(r.run), first) << r.name << ": a run over the kept bins, threads " << threads;
    }
  }
}

// A run over kept bins replays two lanes side by side on each thread: an odd number of lanes
// (31 rows: one lane each) leaves one lane to replay alone, and lanes of unequal rows
// (70 rows over 32 lanes) finish their last rows alone; every thread count gives the first
// run's pattern, with and without pixels left out.
TEST_F(AngleBinCacheTest, LanesReplayedSideBySideGiveTheFirstRunsPattern) {
  for (int32_t height : {31, 70}) {
    for (bool masked : {false, true}) {
      SetUp();
      load_rings({90, height, 41.3, height / 2.0 - 0.4, 60, 0.1, 0.1, 3, 20}, {{6, 0.3, 3000}, {9, 0.4, 2000}});
      set_region(kRegionRectangle, kDirectionFull, false);
      if (masked) {
        state().image_mask.resize(90, height);
        for (size_t i = 0; i < state().image_mask.bytes.size(); i += 5) state().image_mask.bytes[i] = 1;
        state().OmitGreen = true;
      }
      const Made first = run(calc_angle_histogram);
      ASSERT_GT(first.N, 10) << height;
      wait_for_idle_jobs();
      EXPECT_EQ(run(calc_angle_histogram), first) << height;
      ASSERT_EQ(kept().stage, AngleBinCache::Stage::Built) << height;
      for (int threads : {1, 2, 5, 16, 0}) {
        set_worker_threads(threads);
        EXPECT_EQ(run(calc_angle_histogram), first) << height << " rows, masked " << masked << ", threads " << threads;
      }
      set_worker_threads(0);
    }
  }
}

// On a tall image the pixels round the centre, whose fractions need more bits than a word
// holds and are kept aside, fall into two or three of the lanes: far more than an even share
// of what may be kept aside, though well within the whole of it.
TEST_F(AngleBinCacheTest, PixelsKeptAsideRoundTheCentreCountAgainstOneAllowance) {
  load_flat_image(200, 3000, 50);
  set_centre(100.3, 1500.6);
  set_region(kRegionRectangle, kDirectionFull, false);
  const Made first = run(calc_angle_histogram);
  wait_for_idle_jobs();
  EXPECT_EQ(run(calc_angle_histogram), first);
  ASSERT_EQ(kept().stage, AngleBinCache::Stage::Built);
  const size_t budget = angle_bin_budget(make_scan(0, 0, 0, 0, Sampling::Flat));
  size_t most = 0;
  for (const auto& lane : kept().escapes) most = std::max(most, lane.size());
  const size_t even_share = (budget - kept().words.size()) / sizeof(BinEscape) / kept().escapes.size() / 2;
  EXPECT_GT(most, even_share);
  EXPECT_LE(kept().bytes(), budget);
  EXPECT_EQ(run(calc_angle_histogram), first);
}

// Each change after the bins were kept: whether it drops them, and the pattern it gives.
TEST_F(AngleBinCacheTest, EachChangeGivesThePatternOfAFreshRun) {
  struct Change {
    const char* name;
    std::function<void()> make;
    bool drops;  // the kept bins no longer hold
    int kind = kNothing;
  } changes[] = {
      {"centre", [] { set_centre(41.8, 30.6); }, true},
      {"camera length", [] { set_parameter(&P::Lo, 61); }, true},
      {"tilt", [] { set_parameter(&P::Phi, 2); }, true, kTilt},
      {"2theta step", [] { set_parameter(&P::two_theta_step, 0.03); }, true, kAngleRange},
      {"2theta begin", [] { set_parameter(&P::two_theta_begin, 0.5); }, true, kAngleRange},
      {"region",
       [] {
         set_direction(4);
         set_parameter(&P::band_width, 30);
         set_sector(60, 80);
       },
       true},
      {"image size", [] { load_rings({91, 70, 41.3, 30.6, 60, 0.1, 0.1, 3, 20}, {{7, 0.3, 2500}}); }, true},
      {"another image of the same size", [] { load_rings(kGeometry, {{7, 0.3, 2500}}); }, false},
      {"mask",
       [] {
         state().image_mask.resize(kGeometry.width, kGeometry.height);
         for (size_t i = 0; i < state().image_mask.bytes.size(); i += 7) state().image_mask.bytes[i] = 1;
         state().OmitGreen = true;
       },
       false},
      {"non-finite pixels",
       [] {
         std::vector<uint8_t>& marks = current_image().non_finite;
         marks.assign(size_t(kGeometry.width) * kGeometry.height, 0);
         for (size_t i = 3; i < marks.size(); i += 11) marks[i] = 1;
       },
       false},
      {"display levels",
       [] {
         DisplayLevels& d = state().display_levels;
         d.width = kGeometry.width, d.height = kGeometry.height;
         d.level.resize(size_t(d.width) * size_t(d.height));
         for (size_t i = 0; i < d.level.size(); ++i) d.level[i] = uint8_t(i % 5);
         state().OmitBlue = true;
       },
       false},
  };
  for (const Routine& r : kRoutines) {
    for (const Change& c : changes) {
      if (r.ignores & c.kind) continue;
      SetUp();
      set_region(r.region, r.direction, r.by_angle);
      const Made before = run(r.run);
      wait_for_idle_jobs();
      run(r.run);
      ASSERT_EQ(kept().stage, AngleBinCache::Stage::Built) << r.name << ", " << c.name;
      c.make();
      const Made after = run(r.run);
      EXPECT_EQ(kept().words.empty(), c.drops) << r.name << ", " << c.name;
      EXPECT_EQ(after, computed(r.run)) << r.name << ", " << c.name;
      EXPECT_NE(after, before) << r.name << ", " << c.name << ": the change shows in the pattern";
    }
  }
}

// While the program is busy (here, a foreground run that never ends) the idle thread's build
// holds: the runs after a geometry's first compute their pattern, no slower than the first,
// and keep nothing; a new geometry meanwhile drops the build under way for one of its own.
// The next run after an idle moment reads the new geometry's bins.
TEST_F(AngleBinCacheTest, TheBinsAreKeptWhileTheProgramIsIdleAndNoRunWaitsForThem) {
  set_region(kRegionRectangle, kDirectionFull, false);
  Made moved;
  {
    const ForegroundWork busy;
    const Made first = run(calc_angle_histogram);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(run(calc_angle_histogram), first) << i;
      EXPECT_EQ(kept().stage, AngleBinCache::Stage::Seen) << i;
      EXPECT_TRUE(kept().words.empty()) << i;
    }
    set_centre(41.8, 30.6);
    moved = run(calc_angle_histogram);
    EXPECT_NE(moved, first);
    EXPECT_TRUE(kept().pending);
  }
  wait_for_idle_jobs();
  EXPECT_EQ(run(calc_angle_histogram), moved);
  EXPECT_EQ(kept().stage, AngleBinCache::Stage::Built);
  EXPECT_FALSE(kept().pending);
  EXPECT_EQ(moved, computed(calc_angle_histogram));
}

}  // namespace
}  // namespace kestrin::test
