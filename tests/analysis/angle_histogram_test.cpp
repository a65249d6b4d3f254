// The 2theta histograms: bin splitting, the final pass, the report, the window updates,
// exclusions, refusals and the free-sector patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/angle_accumulator.h"
#include "analysis/angle_histogram.h"
#include "analysis_fixture.h"
#include "base/convert.h"
#include "histogram_runs.h"
#include "model/parameters.h"

namespace kestrin::test {
namespace {

class AngleHistogramTest : public AnalysisTest {
protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    whole_image_region();
    set_detector(100, 0.1, 0.1, 0, 0);
    set_parameter(&P::two_theta_begin, 0);
    set_parameter(&P::two_theta_step, 0.05);
  }
  static const NaxPattern& nax() { return state().nax_pattern; }
  // Converts a horizontal offset in pixels from the centre into 2theta in degrees for an untilted
  // detector with 0.1 pixels, so tests can place a pixel's angle on the bin grid: for example, 10
  // pixels at camera length 100 give atan(0.01), about 0.573 degrees.
  static double pixel_two_theta(double dx_px, double Lo) { return std::atan(dx_px * 0.1 / Lo) * 180 / std::acos(-1.0); }
};

TEST_F(AngleHistogramTest, ReportIsLoggedInOrder) {
  load_flat_image(64, 48, 100);
  set_centre(30.5, 20.25);
  shown(calc_angle_histogram);
  // The end is begin plus (N - 1) steps: 0 + 49 × 0.05 = 2.45. The maximum is the flat 100 times
  // 10, divided by cos³ of the last bin's 2.45 degrees (about 0.99726), which gives 1002.7 and
  // rounds to 1003.
  const std::vector<std::string> expected = {
      "0,63,0,47",
      "Center position =  30.50000,   20.25000",
      "Tilt = 0.0000000, Azimuth =   0.00000",
      "",
      "Area   x=   0to   63",
      "       y=   0to   47",
      "2Theta Start  = 0.0000",
      "2Theta End    = 2.4500",
      "2Theta Step   = 0.0500",
      "Number of points=    50",
      "Max intensity   =  1003",
      "Intensity was multiplied by 10",
      "cos3 correction was made",
      "Use normal lorentz factor 1/sin(2th)sin(th).",
  };
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(nax().N, 50);
  EXPECT_TRUE(nax().has_kind(kAngleHistogram));
  EXPECT_EQ(nax().PatternName, "ringf");
  EXPECT_EQ(shown_text(&P::two_theta_begin), "  0.0000");
  EXPECT_EQ(shown_text(&P::two_theta_end), "  2.4500");
  EXPECT_EQ(shown_text(&P::graph_y_begin), "     0");
  EXPECT_EQ(shown_text(&P::graph_y_end), "  1114");  // Trunc(1003 / 0.9)
}

TEST_F(AngleHistogramTest, ConstantImageGivesCosineCubedCorrectedValues) {
  load_flat_image(64, 48, 100);
  set_centre(30.5, 20.25);
  shown(calc_angle_histogram);
  ASSERT_GT(nax().N, 40);
  const double rad = std::acos(-1.0) / 180;
  // Bins that no pixel reaches stay 0 and are skipped. Every other bin must be 1000 divided by
  // cos³ of its own angle, rounded half up by truncating x + 0.5.
  for (int i = 0; i < nax().N; ++i) {
    const double c = std::cos(0.05 * i * rad);
    const int32_t v = nax().values[size_t(i)];
    if (v != 0) {
      EXPECT_EQ(v, int32_t(std::trunc(1000 / (c * c * c) + 0.5))) << i;
    }
  }
  // The slot at index N is the first one past the last point and must stay empty.
  EXPECT_EQ(nax().values[size_t(nax().N)], 0);
}

TEST_F(AngleHistogramTest, SamplesSplitLinearlyBetweenTwoBins) {
  load_flat_image(40, 40, 50);
  AngleScan scan;
  scan.image = &current_image();
  IntegrationParams p;
  p.X0 = 20;
  p.Y0 = 20;
  p.Lo = 100;
  p.Phi = 0;
  p.Beta = 0;
  scan.geometry = DetectorGeometry::from(p);
  // The pixel's angle is taken from the same geometry the scan uses, so begin = t - pos × step
  // puts the sample exactly pos steps above begin.
  const double t = scan.geometry.two_theta(30, 20);
  scan.step = 0.01;
  struct Case {
    double pos, w_low, w_high;
  } cases[] = {{0.0, 1.0, 0.0}, {3.25, 0.75, 0.25}, {7.5, 0.5, 0.5}};
  // The fractional part of pos goes to the upper bin and the rest to the lower one. For example,
  // 3.25 steps gives bin 3 a weight of 0.75 and bin 4 a weight of 0.25, and each sum is the raw
  // code 50 times its weight.
  for (const Case& c : cases) {
    scan.begin = t - c.pos * scan.step;
    scan.x1 = scan.x2 = 30;
    scan.y1 = scan.y2 = 20;
    // Fresh sums for each case, so weights from earlier cases don't add into later ones.
    AngleSums sums(100);
    accumulate_angles(scan, sums);
    const int b = int(c.pos);
    EXPECT_NEAR(sums.weight[size_t(b)], c.w_low, 1e-9) << c.pos;
    EXPECT_NEAR(sums.weight[size_t(b) + 1], c.w_high, 1e-9) << c.pos;
    EXPECT_NEAR(sums.sum[size_t(b)], 50 * c.w_low, 1e-7) << c.pos;
  }
}

TEST_F(AngleHistogramTest, TinyWeightCountsAsEmpty) {
  load_flat_image(40, 40, 50);
  set_centre(20, 20);
  only_pixel(30, 20);
  const double t = pixel_two_theta(10, 100);
  set_parameter(&P::two_theta_step, 0.01);
  // Begin is passed through 15-decimal text, as a typed value would be. This puts the pixel
  // 3.0000001 steps above begin, so bin 4 gets a weight of only about 1e-7.
  set_parameter(&P::two_theta_begin, StrToFloat(Format("%.15f", {t - 3.0000001 * 0.01})));
  shown(calc_angle_histogram);
  // That near-zero weight counts as empty, so the last point is bin 3 and N is 4 rather than 5.
  EXPECT_EQ(nax().N, 4);
  EXPECT_GT(nax().values[3], 0);
  EXPECT_EQ(nax().values[4], 0);
}

TEST_F(AngleHistogramTest, LastBinSetsPointCountEndAndEdits) {
  load_flat_image(40, 40, 90);
  set_centre(20, 20);
  only_pixel(30, 20);  // 2theta atan(1 / 1.755) = 29.674: bins 1233 and 1234 from 5
  set_parameter(&P::Lo, 1.755);
  set_parameter(&P::two_theta_begin, 5);
  set_parameter(&P::two_theta_step, 0.02);
  shown(calc_angle_histogram);
  // The last filled bin is 1234, so N is 1235 and the end is 5 + 1234 × 0.02 = 29.68.
  EXPECT_EQ(nax().N, 1235);
  EXPECT_NEAR(state().integration_params.two_theta_end, 29.68, 1e-12);
  EXPECT_EQ(shown_text(&P::two_theta_end), " 29.6800");
  EXPECT_EQ(shown_text(&P::two_theta_step), "0.020000");
}

TEST_F(AngleHistogramTest, GraphRangeFromTheMaximum) {
  load_flat_image(40, 40, 90);
  set_centre(20, 20);
  only_pixel(20, 20);  // 2theta exactly 0 = begin: weight 1 in bin 0, value 900
  shown(calc_angle_histogram);
  // The graph's upper end is the maximum divided by 0.9: 900 / 0.9 = 1000.
  EXPECT_EQ(nax().maximum, 900);
  EXPECT_EQ(nax().N, 1);
  EXPECT_EQ(shown_text(&P::graph_y_end), "  1000");
  set_parameter(&P::division_angle, 90);
  shown(calc_free_angle_sectored_angle_histogram);
  EXPECT_EQ(shown_text(&P::graph_y_end), "  4500");
}

TEST_F(AngleHistogramTest, ExcludedPixelsDoNotCount) {
  // Bright pixels on every third column; masked (green) or shown at level 0 (blue) they
  // leave the flat pattern.
  const int W = 60, H = 50;
  std::vector<uint16_t> codes(size_t(W * H), 100);
  state().image_mask.resize(W, H);
  state().display_levels.level.assign(size_t(W * H), 5);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; x += 3) {
      codes[size_t(x + W * y)] = 5000;
      state().image_mask.bytes[size_t(x + W * y)] = 1;
      state().display_levels.level[size_t(x + W * y)] = 0;
    }
  load_into_current_image(codes, W, H);
  state().display_levels.width = W;
  state().display_levels.height = H;
  set_centre(30.5, 25.5);
  shown(calc_angle_histogram);
  EXPECT_GT(nax().maximum, 1100);
  // Mode 0 leaves out masked (green) pixels and mode 1 leaves out pixels shown at level 0 (blue).
  // Either way only the code-100 pixels remain, so the maximum falls back to the cosine-corrected
  // flat level, just above 1000.
  for (int mode = 0; mode < 2; ++mode) {
    state().OmitGreen = mode == 0;
    state().OmitBlue = mode == 1;
    shown(calc_angle_histogram);
    EXPECT_GE(nax().maximum, 1000);
    EXPECT_LE(nax().maximum, 1010) << "mode " << mode;
  }
}

TEST_F(AngleHistogramTest, RefusesUnusableGeometryBeforeClearing) {
  load_flat_image(40, 40, 90);
  set_centre(20, 20);
  struct Case {
    double lo, step;
  } cases[] = {{0, 0.05}, {-5, 0.05}, {100, 0}, {100, -0.01}};
  // Zero and negative camera lengths and steps. The pattern is pre-filled with 7 and marked as a
  // pixel histogram, so an unchanged pattern shows the refusal happens before anything is cleared.
  for (const Case& c : cases) {
    state().nax_pattern.values.assign(kPatternSize, 7);
    state().nax_pattern.set_kind(kPixelHistogram);
    the_log().clear_history();
    set_parameter(&P::Lo, c.lo);
    set_parameter(&P::two_theta_step, c.step);
    shown(calc_angle_histogram);
    EXPECT_EQ(log(), std::vector<std::string>{" calc_angle_histogram():Camera length and 2Theta step must be greater than 0"});
    EXPECT_EQ(nax().values[0], 7);
    EXPECT_TRUE(nax().has_kind(kPixelHistogram));
  }
  the_log().clear_history();
  set_parameter(&P::Lo, 0);
  shown(calc_free_angle_sectored_angle_histogram);
  EXPECT_EQ(log(), std::vector<std::string>{
                       " calc_free_angle_sectored_angle_histogram():Camera length and 2Theta step must be greater than 0"});
}

TEST_F(AngleHistogramTest, FreeSectorsRefuseTooManySectors) {
  // Called directly, without the dispatcher's check: 360000 sectors are refused.
  load_flat_image(40, 40, 90);
  set_centre(20, 20);
  set_parameter(&P::division_angle, 0.001);
  shown(calc_free_angle_sectored_angle_histogram);
  EXPECT_EQ(log(), (std::vector<std::string>{"Input division angle error!",
                                              "The division angle must be at least 0.1 degree (3600 sectors at most)."}));
  EXPECT_EQ(state().sector_patterns.count, 0);
  EXPECT_TRUE(nax().empty());
}

TEST_F(AngleHistogramTest, NoImageMessages) {
  // With no image loaded, the band and sector routines report under calc_angle_histogram's name,
  // while the free-sector routine uses its own name.
  shown(calc_angle_histogram);
  shown(calc_angle_histogram_band);
  shown(calc_angle_histogram_sector);
  shown(calc_free_angle_sectored_angle_histogram);
  EXPECT_EQ(log(), (std::vector<std::string>{
                       " calc_angle_histogram():Image data does not exist",
                       " calc_angle_histogram():Image data does not exist",
                       " calc_angle_histogram():Image data does not exist",
                       " calc_free_angle_sectored_angle_histogram():Image data does not exist"}));
}

TEST_F(AngleHistogramTest, BadGeometryNeverCrashes) {
  load_flat_image(50, 40, 100);
  struct Case {
    double x0, y0, lo, px, phi, begin, step;
  } cases[] = {
      {1e9, 1e9, 100, 0.1, 0, 0, 0.05},     // centre far outside
      {-3e12, 20, 100, 0.1, 0, 0, 0.05},
      {25, 20, 100, 0, 0, 0, 0.05},         // pixel size 0
      {25, 20, 0.001, 0.1, 0, 0, 0.0001},   // angles beyond the last bin
      {25, 20, 100, 0.1, 89.9, 0, 0.05},    // part of the detector behind the sample
      {25, 20, 100, 0.1, -90, -50, 0.05},
      {25, 20, 100, 0.1, 0, 1e300, 1e-300},
      {25, 20, 100, -0.1, 0, 0, 0.05},
  };
  for (const Case& c : cases) {
    set_centre(c.x0, c.y0);
    set_parameter(&P::Lo, c.lo);
    set_parameter(&P::pixel_x, c.px);
    set_parameter(&P::Phi, c.phi);
    set_parameter(&P::two_theta_begin, c.begin);
    set_parameter(&P::two_theta_step, c.step);
    // Each bad geometry runs through the command in each of four directions, and the point count
    // must stay between 1 and kPatternSize.
    for (int dir : {0, 4, 6, 8}) {
      set_direction(dir);
      angle_intensity_command();
      EXPECT_GE(nax().N, 1);
      EXPECT_LE(nax().N, kPatternSize);
    }
    // The sectored-division and sector regions are only run here, with no check on their output.
    set_region(kRegionSectoredDivision);
    angle_intensity_command();
    set_region(kRegionSector);
    angle_intensity_command();
    // Restores the rectangle region so the next case starts from it.
    set_region(kRegionRectangle);
  }
}

TEST_F(AngleHistogramTest, RandomParametersStayInBounds) {
  // Wide random geometry and regions on a small image: every run ends with a bounded
  // pattern or a refusal, never undefined behaviour (the sanitizers watch).
  load_flat_image(37, 23, 500);
  // A fixed seed, so a failing run repeats.
  std::mt19937 rng(7);
  for (int run = 0; run < 300; ++run) {
    type_random_parameters(rng, run, {.centre_scale = 1e5, .begin_max = 60, .end_max = std::nullopt, .step_max = 0.2,
                                      .division_min = -5});
    angle_intensity_command();
    // A refusal may leave no points, so 0 is allowed here, unlike in BadGeometryNeverCrashes.
    EXPECT_GE(nax().N, 0);
    EXPECT_LE(nax().N, kPatternSize);
  }
}

TEST_F(AngleHistogramTest, OneFullSectorEqualsTheFullBox) {
  load_rings({90, 70, 40.3, 31.7, 50, 0.1, 0.12, 3, 40}, {{4, 0.2, 500}, {7, 0.3, 300}});
  // These repeat the pixel height, tilt and azimuth values given to load_rings, so the tilted ring
  // image is integrated with matching parameters.
  set_parameter(&P::pixel_y, 0.12);
  set_parameter(&P::Phi, 3);
  set_parameter(&P::Beta, 40);
  shown(calc_angle_histogram);
  const std::vector<int32_t> full = nax().values;
  const int32_t n = nax().N;
  // A 360-degree division gives a single sector covering every azimuth, so it must equal the
  // full-box pattern at every index.
  set_parameter(&P::division_angle, 360);
  the_log().clear_history();
  shown(calc_free_angle_sectored_angle_histogram);
  ASSERT_EQ(state().sector_patterns.count, 1);
  const SectorPattern& sector = state().sector_patterns.sectors[0];
  for (int32_t i = 0; i < kPatternSize; ++i) ASSERT_EQ(sector.value(i), full[size_t(i)]) << i;
  EXPECT_EQ(sector.pattern.size(), size_t(n));  // stored up to the last point only
  EXPECT_EQ(sector.last_point, n);
  EXPECT_EQ(nax().N, n);
  EXPECT_TRUE(nax().has_kind(kFreeSectorAngle));
  EXPECT_EQ(nax().values, full);  // untouched by the free-sector routine
  EXPECT_EQ(log()[0], "Sector Angle = 360.00");
  EXPECT_EQ(log()[1], "Sector Number = 1");
  EXPECT_EQ(log().size(), 11u);  // no box, area or point-count lines
}

TEST_F(AngleHistogramTest, FreeSectorsRunCounterClockwiseFromPlusX) {
  // Each screen quadrant its own intensity: quadrant k counter-clockwise from +x (y up)
  // holds 100 (k + 1), so sector k of four holds about 1000 (k + 1).
  load_flat_image(41, 41, 0);
  auto& codes = current_image().image_codes;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) {
      // Screen y grows downward, so y < 20 is the upper half. The centre at (20.5, 19.5) falls
      // between pixels, so every pixel lies strictly inside one quadrant.
      const bool right = x > 20, up = y < 20;
      const int k = up ? (right ? 0 : 1) : (right ? 3 : 2);
      codes[size_t(x + 41 * y)] = uint16_t(100 * (k + 1));
    }
  set_centre(20.5, 19.5);
  set_parameter(&P::division_angle, 90);
  shown(calc_free_angle_sectored_angle_histogram);
  ASSERT_EQ(state().sector_patterns.count, 4);
  for (int k = 0; k < 4; ++k) {
    const auto& p = state().sector_patterns.sectors[size_t(k)].pattern;
    // Each sector's peak is the quadrant's code times 10 (1000 (k + 1)), raised slightly by the
    // cos³ correction but by no more than 1%.
    EXPECT_GE(*std::max_element(p.begin(), p.end()), 1000 * (k + 1)) << k;
    EXPECT_LE(*std::max_element(p.begin(), p.end()), 1010 * (k + 1)) << k;
  }
}

TEST_F(AngleHistogramTest, PatternValuesSaturate) {
  load_flat_image(30, 30, 1);
  // Code 1 maps to 3e38 through the table, so every pixel's sum far exceeds the int32 range and
  // the pattern clamps at 2147483647.
  current_image().intensity_table[1] = 3e38;  // float-TIFF range
  set_centre(15, 15);
  shown(calc_angle_histogram);
  EXPECT_EQ(nax().maximum, 2147483647);
}

// Each run computes its own region: a run right after a different one gives what it gives
// after a fresh start, pattern, name and report alike.
TEST_F(AngleHistogramTest, ARunLeavesNothingBehindForTheNext) {
  struct Run {
    int32_t region, mode;
    double angle;
  };
  const Run band{kRegionRectangle, kByAngle, 30};
  const Run sector{kRegionSector, kByDirection, 0};
  // Each run reloads the same ring image and resets the centre, the sector and the angle, so the
  // only thing that differs between runs is whatever the previous run left behind.
  auto run = [&](const Run& r) {
    RingImageSpec spec;
    spec.rings = {{4, 0.2, 3000}, {7, 0.3, 2000}};
    load_into_current_image(make_ring_image(spec), 200, 200);
    set_centre(100.3, 99.6);
    set_sector(20, 80);
    set_parameter(&P::rect_angle, r.angle);
    set_region(r.region);
    set_band_mode(r.mode);
    the_log().clear_history();
    angle_intensity_command();
    return std::tuple(nax().values, nax().PatternName, log());
  };
  // Both orders are tried, band then sector and sector then band.
  for (auto [first, second] : {std::pair{band, sector}, std::pair{sector, band}}) {
    run(first);
    const auto after_other = run(second);
    // SetUp restores a fresh start. The second run made from there must match the one made right
    // after the other region in pattern, name and log lines.
    SetUp();
    EXPECT_EQ(after_other, run(second)) << second.region;
    // Guards against both runs matching only because both came out empty.
    EXPECT_GT(nax().maximum, 0);
  }
}

}  // namespace
}  // namespace kestrin::test
