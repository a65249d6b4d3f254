// Pixels of a float TIFF that hold NaN or an infinity are no measurement: every integration,
// the centre search and the spot refinement leave them out exactly as they leave out masked
// pixels. The same ring image is loaded twice through the loader: once with some pixels
// replaced by NaN, +inf and -inf, once whole with those pixels masked; each routine gives
// the same result bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/angle_histogram.h"
#include "analysis/center.h"
#include "analysis/fine_curved_histograms.h"
#include "analysis/line_integration.h"
#include "analysis/pixel_exclusion.h"
#include "analysis/pixel_histogram.h"
#include "analysis/sectored_histogram.h"
#include "analysis/spot_search.h"
#include "analysis_fixture.h"
#include "image/image_loader.h"
#include "support/temp_dir.h"
#include "support/tiff_fixture.h"

namespace kestrin::test {
namespace {

const RingGeometry kGeometry{200, 200, 100.3, 99.6, 100, 0.1, 0.1, 0, 0};

// Rings and a direct beam; the pixels of the float image hold the rounded intensities.
std::vector<float> ring_values() {
  RingImageSpec spec;
  spec.geometry = kGeometry;
  spec.rings = {{0.0, 0.1, 20000}, {4.0, 0.15, 3000}, {7.0, 0.2, 2000}};
  const std::vector<uint16_t> codes = make_ring_image(spec);
  return {codes.begin(), codes.end()};
}

// The pixels that hold no number: every 53rd, NaN, +inf and -inf in turn, and a +inf beside
// the direct beam where the centre search looks.
std::vector<size_t> non_finite_pixels() {
  std::vector<size_t> at;
  for (size_t i = 0; i < size_t(kGeometry.width) * size_t(kGeometry.height); i += 53) at.push_back(i);
  at.push_back(101 + 200 * 98);
  return at;
}

class NonFinitePixels : public AnalysisTest {
protected:
  // Writes the float TIFF and loads it through the loader as the program does; the mask
  // starts clear and off.
  void load(const std::vector<float>& values) {
    write_bytes(dir.file("rings.tif"), float_tiff(values, uint32_t(kGeometry.width), uint32_t(kGeometry.height)));
    Report report;
    ASSERT_TRUE(load_current_image(dir.file("rings.tif"), report).loaded);
    load_lines = report.lines();
    state().image_mask.resize(kGeometry.width, kGeometry.height);
    state().OmitGreen = false;
    set_geometry(kGeometry);
    set_parameter(&P::two_theta_begin, 1.0);
    set_parameter(&P::two_theta_step, 0.02);
    whole_image_region();
  }
  // The image with the pixels of non_finite_pixels() replaced: NaN, +inf and -inf in turn,
  // the last (beside the beam) +inf. Counts them by kind.
  void load_with_non_finite() {
    std::vector<float> v = ring_values();
    const float kinds[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    const std::vector<size_t> at = non_finite_pixels();
    counts = {0, 0, 0};
    for (size_t k = 0; k < at.size(); ++k) {
      const size_t kind = k + 1 == at.size() ? 1 : k % 3;
      v[at[k]] = kinds[kind];
      ++counts[kind];
    }
    load(v);
  }
  // The whole image, with the pixels that held no number masked (and the user's mask pixel
  // `user` as well, when it is given).
  void load_masked(std::optional<size_t> user) {
    load(ring_values());
    ImageMask& m = state().image_mask;
    for (size_t i : non_finite_pixels()) m.bytes[i] = 1;
    if (user) m.bytes[*user] = 1;
    state().OmitGreen = true;
  }

  TempDir dir;
  std::vector<std::string> load_lines;
  std::array<int, 3> counts = {0, 0, 0};  // NaN, +inf, -inf
};

struct Outcome {
  NaxPattern pattern;
  std::vector<std::vector<int32_t>> sectors;
  double x = 0, y = 0;  // the centre search's and the spot refinement's positions
  double intensity = 0;
};

Outcome outcome_of(const std::function<void()>& run) {
  run();
  Outcome o;
  o.pattern = state().nax_pattern;
  for (int32_t k = 0; k < state().sector_patterns.walked(); ++k)
    o.sectors.push_back(state().sector_patterns.sectors[size_t(k)].pattern);
  o.x = state().integration_params.X0;
  o.y = state().integration_params.Y0;
  return o;
}

void expect_same(const Outcome& got, const Outcome& want) {
  EXPECT_EQ(got.pattern.N, want.pattern.N);
  EXPECT_EQ(got.pattern.maximum, want.pattern.maximum);
  EXPECT_EQ(got.pattern.values, want.pattern.values);
  EXPECT_EQ(got.sectors, want.sectors);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.intensity, want.intensity);
}

TEST_F(NonFinitePixels, EveryRoutineLeavesThemOutAsItLeavesOutMaskedPixels) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"2theta pattern", [] { logged(calc_angle_histogram); }},
      {"sub-pixel 2theta pattern", [] { logged(calc_fine_angle_histogram); }},
      {"pixel pattern", [] { logged(calc_pixel_histogram); }},
      {"line integration", [] { logged([](Report& r, CentreSearch s) { return calc_line_integration(4, r, s); }); }},
      {"sixteen sectors", [] { logged(calc_sectored_histogram); }},
      {"free sectors in 2theta", [] { logged(calc_free_angle_sectored_angle_histogram); }},
      {"centre search", [] {
         Report r;
         set_centre(98, 101);
         find_center(r);
       }},
  };
  for (const std::optional<size_t> user : {std::optional<size_t>{}, std::optional<size_t>{150 + 200 * 120}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (user ? " with a mask" : ""));
      load_masked(user);
      const Outcome want = outcome_of(c.run);
      load_with_non_finite();
      if (user) {
        state().image_mask.bytes[*user] = 1;
        state().OmitGreen = true;
      }
      expect_same(outcome_of(c.run), want);
    }
  }
}

TEST_F(NonFinitePixels, TheSpotRefinementLeavesThemOut) {
  load_masked(std::nullopt);
  double x = 101, y = 98;
  const double masked = refine_spot(x, y);
  load_with_non_finite();
  double x2 = 101, y2 = 98;
  EXPECT_EQ(refine_spot(x2, y2), masked);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
  EXPECT_LT(masked, 30000);  // the brightest pixel is the beam's, not the +inf beside it
}

// The load counts them; a finite image marks nothing, so its integrations take the path they
// always took (no exclusion map unless the mask is on).
TEST_F(NonFinitePixels, TheLoadCountsThemAndAFiniteImageMarksNothing) {
  load_with_non_finite();
  const size_t n = non_finite_pixels().size();
  ASSERT_EQ(size_t(counts[0] + counts[1] + counts[2]), n);
  EXPECT_NE(std::find(load_lines.begin(), load_lines.end(),
                      " read_tiff_float_file() : Pixels that hold no finite number: " + std::to_string(n) + " (" +
                          std::to_string(counts[0]) + " NaN, " + std::to_string(counts[1]) + " +inf, " +
                          std::to_string(counts[2]) + " -inf); integrations, statistics and searches leave them out."),
            load_lines.end());
  EXPECT_NE(excluded_pixels(current_image()).bytes, nullptr);
  load(ring_values());
  EXPECT_TRUE(current_image().non_finite.empty());
  EXPECT_EQ(excluded_pixels(current_image()).bytes, nullptr);
  for (const std::string& line : load_lines) EXPECT_EQ(line.find("finite"), std::string::npos) << line;
}

}  // namespace
}  // namespace kestrin::test
