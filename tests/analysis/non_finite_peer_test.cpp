// A float TIFF with NaN and infinities among its ring pixels, integrated by Kestrin and by
// pyFAI from fabio's reading with those pixels masked: fabio finds as many pixels without a
// number as Kestrin's load counts, and the ring positions agree within a twentieth of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/angle_histogram.h"
#include "analysis_fixture.h"
#include "base/convert.h"
#include "image/image_loader.h"
#include "support/profile_peak.h"
#include "support/temp_dir.h"
#include "support/tiff_fixture.h"

namespace kestrin::test {
namespace {

using NonFinitePeerTest = AnalysisTest;

// The 2theta of a ring in the current pattern: a Gaussian through its largest bin and the two
// beside it, as the peer script fits its profile.
double ring_in_pattern(double truth, double begin, double step) {
  const auto& v = state().nax_pattern.values;
  return begin + step * gaussian_peak_index(std::vector<double>(v.begin(), v.end()), (truth - begin) / step);
}

TEST_F(NonFinitePeerTest, RingsAgreeWithPyFaiMaskingWhatFabioReadsAsNoNumber) {
  KESTRIN_REQUIRE_PEER("pyFAI");
  KESTRIN_REQUIRE_PEER("fabio");
  const double begin = 2, step = 0.02;
  const int N = 900;
  const RingGeometry g{400, 360, 190.3, 170.8, 80, 0.1, 0.1, 0, 0};
  RingImageSpec spec;
  spec.geometry = g;
  spec.rings = {{6, 0.04, 4000}, {10.5, 0.05, 3000}, {14, 0.05, 5000}};
  spec.background = 0;
  const std::vector<uint16_t> codes = make_ring_image(spec);
  std::vector<float> values(codes.begin(), codes.end());
  const float kinds[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  int64_t marked = 0;
  for (size_t i = 0; i < values.size(); i += 37) values[i] = kinds[marked++ % 3];
  TempDir dir;
  write_bytes(dir.file("rings.tif"), float_tiff(values, uint32_t(g.width), uint32_t(g.height)));

  std::ostringstream cmd;
  cmd << kPeerPython << " " << KESTRIN_SOURCE_DIR << "/tests/analysis/peer/pyfai_float_tiff_rings.py "
      << dir.file("rings.tif");
  for (double v : {g.X0, g.Y0, g.Lo, g.pixel_x, g.pixel_y, g.Phi, g.Beta, begin, step}) cmd << " " << FloatToStr(v);
  cmd << " " << N;
  for (const Ring& r : spec.rings) cmd << " " << FloatToStr(r.two_theta);
  std::string output;
  ASSERT_EQ(run_command(cmd.str() + " 2>/dev/null", &output), 0) << cmd.str();
  std::istringstream peer(output);
  std::string line;
  ASSERT_TRUE(std::getline(peer, line)) << output;
  EXPECT_EQ(StrToInt(line), marked);

  Report report;
  ASSERT_TRUE(load_current_image(dir.file("rings.tif"), report).loaded);
  EXPECT_EQ(std::count(current_image().non_finite.begin(), current_image().non_finite.end(), 1), marked);
  set_geometry(g);
  set_parameter(&P::two_theta_begin, begin);
  set_parameter(&P::two_theta_step, step);
  whole_image_region();
  logged(calc_angle_histogram);
  for (const Ring& r : spec.rings) {
    ASSERT_TRUE(std::getline(peer, line)) << output;
    const double ours = ring_in_pattern(r.two_theta, begin, step);
    EXPECT_NEAR(ours, StrToFloat(line), 0.05 * step) << "ring " << r.two_theta;
    EXPECT_NEAR(ours, r.two_theta, 0.05 * step) << "ring " << r.two_theta;
  }
}

}  // namespace
}  // namespace kestrin::test
