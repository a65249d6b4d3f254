// The start every histogram routine shares: without a centre set, a first run stops after
// its opening line and asks for the centre search, touching nothing; the run after the
// search goes on without saying its opening again; run_searching_centre runs the search
// once, and only when it is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/angle_histogram.h"
#include "analysis/fine_curved_histograms.h"
#include "analysis/histogram_frame.h"
#include "analysis/line_integration.h"
#include "analysis/pixel_histogram.h"
#include "analysis/sectored_histogram.h"
#include "image/image_store.h"
#include "image/program_state.h"
#include "model/state.h"
#include "support/ring_image.h"

namespace kestrin::test {
namespace {

PatternShow line_integration_top(Report& report, CentreSearch search) {
  return calc_line_integration(0, report, search);
}

struct StartCase {
  const char* name;
  HistogramRoutine routine;
  std::vector<std::string> opening;  // what a first run says before it stops for the centre
};

const std::vector<StartCase>& start_cases() {
  static const std::vector<StartCase> cases = {
      {"pixel", calc_pixel_histogram, {kPixelBanner}},
      {"slant pixel", calc_slant_pixel_histogram, {kSlantBanner}},
      {"sector pixel", calc_slant_pixel_histogram_sector, {kSlantBanner}},
      {"cake slice", calc_cake_slant_pixel_histogram, {kSlantBanner}},
      {"sectoring", calc_sectored_histogram, {kSectoringBanner}},
      {"free sectoring", calc_free_angle_sectored_pixel_histogram, {kFreeSectoringBanner}},
      {"angle", calc_angle_histogram, {}},
      {"angle band", calc_angle_histogram_band, {}},
      {"free angle sectors", calc_free_angle_sectored_angle_histogram, {}},
      {"fine angle", calc_fine_angle_histogram, {kFineAngleBanner}},
      {"curved angle", calc_curved_angle_histogram, {kFineAngleBanner}},
      {"fine angle sector", calc_fine_angle_histogram_sector, {}},
      {"line", line_integration_top, {kLineIntegrationBanner}},
  };
  return cases;
}

class HistogramStartTest : public ::testing::Test {
protected:
  void SetUp() override {
    reset_state();
    load_into_current_image(std::vector<uint16_t>(40 * 30, 100), 40, 30);
    IntegrationParams& p = state().integration_params;
    p.IntegrationMode = 0, p.RectAngleMode = 0, p.RectDirection = 6;  // the whole image
    p.rect_angle = 30, p.sector_start = 0, p.sector_end = 90, p.division_angle = 90, p.sector_count = 4;
    p.Lo = 50, p.pixel_x = p.pixel_y = 0.1, p.Phi = 0, p.Beta = 0;
    p.two_theta_begin = 1, p.two_theta_end = 30, p.two_theta_step = 0.1;
    p.X0 = 0, p.Y0 = 0;
    state().nax_pattern.values.assign(kPatternSize, 7);
    state().peak_table.count = 3;
    state().fit_tables.count = 2;
  }
};

TEST_F(HistogramStartTest, FirstRunWithoutCentreStopsAfterItsOpeningAndTouchesNothing) {
  for (const StartCase& c : start_cases()) {
    SetUp();
    Report report;
    const PatternShow shown = c.routine(report, CentreSearch::kNotYet);
    EXPECT_TRUE(shown.centre_missing) << c.name;
    EXPECT_EQ(shown.ranges, PatternShow::Ranges::None) << c.name;
    EXPECT_FALSE(shown.draw) << c.name;
    EXPECT_EQ(report.lines(), c.opening) << c.name;
    EXPECT_EQ(state().nax_pattern.values[30], 7) << c.name;
    EXPECT_EQ(state().peak_table.count, 3) << c.name;
    EXPECT_EQ(state().fit_tables.count, 2) << c.name;
  }
}

TEST_F(HistogramStartTest, RunAfterTheSearchGoesOnWithoutItsOpening) {
  for (const StartCase& c : start_cases()) {
    SetUp();
    state().integration_params.X0 = 20, state().integration_params.Y0 = 15;  // what a search found
    Report report;
    const PatternShow shown = c.routine(report, CentreSearch::kDone);
    EXPECT_FALSE(shown.centre_missing) << c.name;
    EXPECT_NE(shown.ranges, PatternShow::Ranges::None) << c.name;
    ASSERT_FALSE(report.lines().empty()) << c.name;
    for (const std::string& line : c.opening) EXPECT_NE(report.lines().front(), line) << c.name;
  }
}

TEST_F(HistogramStartTest, CentreSetRunsAtOnceAndNoImageStopsWithItsLine) {
  state().integration_params.X0 = 20, state().integration_params.Y0 = 15;
  Report set;
  EXPECT_NE(calc_pixel_histogram(set, CentreSearch::kNotYet).ranges, PatternShow::Ranges::None);
  EXPECT_EQ(set.lines().front(), kPixelBanner);
  current_image().NoImageFlag = 1;
  for (CentreSearch search : {CentreSearch::kNotYet, CentreSearch::kDone}) {
    Report none;
    const PatternShow shown = calc_pixel_histogram(none, search);
    EXPECT_FALSE(shown.centre_missing);
    EXPECT_EQ(none.lines().back(), " calc_pixel_histogram() : Image data does not exist.");
  }
}

TEST_F(HistogramStartTest, SearchRunsOnceAndOnlyWhenAskedFor) {
  struct Case {
    double X0, Y0;      // the centre before the run
    double found_X0;    // what the search leaves (0: it found none)
    int searches, runs;
    bool made;  // round (0, 0) the whole image gives no area
  };
  for (const Case& c : {Case{20, 15, 0, 0, 1, true}, Case{0, 0, 20, 1, 2, true}, Case{0, 0, 0, 1, 2, false},
                        Case{0, 15, 0, 0, 1, true}}) {
    SetUp();
    state().integration_params.X0 = c.X0, state().integration_params.Y0 = c.Y0;
    int searches = 0, runs = 0;
    Report report;
    const PatternShow shown = run_searching_centre(
        [&](CentreSearch search) {
          ++runs;
          return calc_pixel_histogram(report, search);
        },
        [&] {
          ++searches;
          state().integration_params.X0 = c.found_X0, state().integration_params.Y0 = c.found_X0 ? 15 : 0;
        });
    EXPECT_EQ(searches, c.searches) << c.X0 << "," << c.Y0;
    EXPECT_EQ(runs, c.runs) << c.X0 << "," << c.Y0;
    // A search that found nothing still lets the run go on, round (0, 0) as the centre
    // edits then show it, without a second search; the banner is said once either way.
    EXPECT_FALSE(shown.centre_missing);
    EXPECT_EQ(std::count(report.lines().begin(), report.lines().end(), std::string(kPixelBanner)), 1);
    EXPECT_EQ(shown.ranges != PatternShow::Ranges::None, c.made) << c.X0 << "," << c.Y0;
  }
}

}  // namespace
}  // namespace kestrin::test
