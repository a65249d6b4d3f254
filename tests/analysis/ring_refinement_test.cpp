// Geometry refinement on synthetic ring images: the tilt recovered from the 16 sectors and
// the camera length from the pixel pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/camera_length.h"
#include "analysis/pixel_histogram.h"
#include "base/convert.h"
#include "base/report.h"
#include "histogram_runs.h"
#include "ring_refinement_fixture.h"

namespace kestrin::test {
namespace {

// Opposite sectors see a tilted ring at different radii; only pairs within SamePeakTolerance
// count, so a large tilt is seen through the sectors near the tilt axis. The sectors' own
// result is refined on sectors binned by tilt-corrected distances, round after round, until
// what is left is below 0.001 degree: within 1 % of the tilt and 0.5 degree of its azimuth
// (the sectors alone came within 1 to 2.5 %).
TEST_F(RingRefinementTest, TiltIsRecoveredFromTheSectors) {
  struct Case {
    double Phi, Beta;
  };
  for (const Case c : {Case{0.3, 250}, Case{0.6, 120}, Case{0.8, 35}, Case{1.5, 60}}) {
    SCOPED_TRACE(testing::Message() << "Phi " << c.Phi << " Beta " << c.Beta);
    ASSERT_NO_FATAL_FAILURE(run_calc_tilt(c.Phi, c.Beta));
    const IntegrationParams& p = state().integration_params;
    const double beta_error = std::remainder(p.Beta - c.Beta, 360.0);
    EXPECT_LE(std::fabs(beta_error), 0.5) << p.Beta;
    EXPECT_NEAR(p.Phi, c.Phi, 0.01 * c.Phi);
    EXPECT_TRUE(tilt.determined);
    EXPECT_NE(std::find_if(log().begin(), log().end(),
                           [](const std::string& l) {
                             return l.rfind(" calc_tilt() : refining from azimuth =", 0) == 0;
                           }),
              log().end());
    EXPECT_EQ(log().back().substr(0, 16), " Final azimuth =");
  }
}

// From about 2 degrees, at the default SamePeakTolerance, only the sectors near the tilt
// axis keep a ring in both halves; they see the smallest tilt, so a fit to them came out
// far too small, and then the tilt was left undetermined. The cosine through the pairs of
// those sectors starts the refinement, which reaches the tilt.
TEST_F(RingRefinementTest, ATiltMostSectorsMissIsRefinedFromPairsOfSectors) {
  struct Case {
    double Phi, Beta;
  };
  for (const Case c : {Case{2.5, 60}, Case{3.2, 10}}) {
    SCOPED_TRACE(testing::Message() << "Phi " << c.Phi << " Beta " << c.Beta);
    ASSERT_NO_FATAL_FAILURE(run_calc_tilt(c.Phi, c.Beta));
    EXPECT_NE(std::find(log().begin(), log().end(),
                        " calc_tilt() : only 4 of 16 sectors hold a common peak; refining from pairs of sectors."),
              log().end());
    const IntegrationParams& p = state().integration_params;
    EXPECT_LE(std::fabs(std::remainder(p.Beta - c.Beta, 360.0)), 0.5) << p.Beta;
    EXPECT_NEAR(p.Phi, c.Phi, 0.01 * c.Phi);
    EXPECT_TRUE(tilt.determined);
  }
}

// Dense rings (the first 30 of LaB6 at 0.5 A, 800 x 800 pixels of 0.15 mm at 100 mm): with
// a tilt of 1 to 3 degrees the sectors that keep a peak pair one ring with another in the
// opposite sector, their tilts contradict each other, and the fit to them was written as
// the tilt (3 degrees came out as 0.06). Those sector tilts now follow no tilt, and the
// refinement started from the sectors' innermost peaks and their pairs reaches the tilt.
TEST_F(RingRefinementTest, SectorTiltsThatFollowNoTiltAreRefined) {
  for (const double Phi : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(testing::Message() << "Phi " << Phi);
    SetUp();
    RingImageSpec spec;
    RingGeometry& g = spec.geometry;
    g.width = g.height = 800, g.X0 = 400.3, g.Y0 = 390.7, g.Lo = 100, g.pixel_x = g.pixel_y = 0.15;
    g.Phi = Phi, g.Beta = 256;
    int32_t rings = 0;
    for (int32_t N = 1; rings < 30; ++N) {
      bool sum_of_squares = false;
      for (int32_t h = 0; h * h <= N; ++h)
        for (int32_t k = 0; k <= h; ++k)
          for (int32_t l = 0; l <= k; ++l) sum_of_squares |= h * h + k * k + l * l == N;
      if (!sum_of_squares) continue;
      const double d = 4.15689 / std::sqrt(double(N));
      spec.rings.push_back({2 * std::asin(0.5 / (2 * d)) * 180 / std::numbers::pi, 0.12, 3000 / (1 + 0.05 * rings)});
      ++rings;
    }
    spec.background = 50;
    load(spec);
    sectoring_command();
    Report report = log_report();
    ASSERT_EQ(peak_search(report), 0);
    tilt = calc_tilt(report);
    EXPECT_NE(std::find_if(log().begin(), log().end(),
                           [](const std::string& l) {
                             return l.rfind(" calc_tilt() : the sector tilts do not follow one tilt (", 0) == 0;
                           }),
              log().end());
    const IntegrationParams& p = state().integration_params;
    EXPECT_TRUE(tilt.determined);
    EXPECT_LE(std::fabs(std::remainder(p.Beta - 256, 360.0)), 0.5) << p.Beta;
    EXPECT_NEAR(p.Phi, Phi, 0.01 * Phi);
  }
}

// Centred on a pixel, opposite sectors cover mirror images of each other: equal radii.
TEST_F(RingRefinementTest, AnUntiltedImageIsSmallEnough) {
  RingImageSpec spec = ring_spec(0, 0, false);
  spec.geometry.X0 = 630, spec.geometry.Y0 = 620;
  load(spec);
  set_parameter(&IntegrationParams::Beta, 40);
  sectoring_command();
  Report report = log_report();
  ASSERT_EQ(peak_search(report), 0);
  ASSERT_EQ(calc_tilt(report).status, 0);
  EXPECT_NE(std::find(log().begin(), log().end(), "Tilt is small enough."), log().end());
  EXPECT_EQ(state().integration_params.Beta, 0);
  EXPECT_EQ(state().integration_params.Phi, 0);
}

// The pixel pattern of the image, the rings' 2theta as references, a start 5 mm short.
TEST_F(RingRefinementTest, CameraLengthFromThePixelPattern) {
  load(ring_spec(0, 0, false));
  full_image();
  shown(calc_pixel_histogram);
  ASSERT_TRUE(state().nax_pattern.has_kind(kPixelHistogram));
  PeakTable& t = state().peak_table;
  t.count = int32_t(std::size(kRings));
  for (size_t j = 0; j < std::size(kRings); ++j) t.two_theta[j] = kRings[j];
  state().integration_params.Lo = 145;
  Report report = log_report();
  ASSERT_EQ(camera_length_search(report), CameraLengthSearch::kSearched);
  EXPECT_NEAR(state().integration_params.Lo, 150, 0.05);
  ASSERT_EQ(t.count, int32_t(std::size(kRings)));
  for (size_t j = 0; j < std::size(kRings); ++j) EXPECT_NEAR(t.x[j], radius(kRings[j]), 0.5) << j;
}

}  // namespace
}  // namespace kestrin::test
