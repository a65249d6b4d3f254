// kestrin-harness end to end: a tilted ring image with a direct-beam spot is loaded from an
// R-AXIS file and analysed with AutoAnalysis; the centre, the tilt and the pixel pattern's
// peaks are read back through the script methods.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/convert.h"
#include "base/text_file.h"
#include "harness_process.h"
#include "support/raxis_fixture.h"
#include "support/ring_image.h"
#include "support/temp_dir.h"

namespace kestrin::test {
namespace {

TEST(AutoAnalysisHarness, FromTheSpotToTheTiltedPattern) {
  TempDir dir;
  const std::vector<double> rings = {8, 10, 12.5, 15, 18, 21.3};
  RingImageSpec spec;
  spec.geometry = {1260, 1240, 630.4, 618.7, 150, 0.1, 0.1, 0.8, 35};
  spec.rings.push_back({0.0, 0.08, 30000});
  for (double t : rings) spec.rings.push_back({t, 0.05, 5000});
  spec.background = 20;
  RaxisFixture f;
  f.width = spec.geometry.width;
  f.height = spec.geometry.height;
  f.codes = make_ring_image(spec);
  f.write(dir.file("tilted.img"));

  std::string commands = "Kestrin = new Kestrin;\nKestrin.LoadImageFile('" + dir.file("tilted.img") + "');\n";
  commands +=
      "SetCenterX 0\nSetCenterY 0\nSetLo 150\nSetPixelSizeX 0.1\nSetPixelSizeY 0.1\nSetPhi 0\nSetBeta 0\n"
      "Kestrin.SetIntegrationMode(0);\nKestrin.SetRectAngleMode(0);\nKestrin.SetRectDirection(6);\n"
      "Kestrin.AutoAnalysis();\nGetCenterX\nGetCenterY\nGetBeta\nGetPhi\nGetMaxPeakNumber\n";
  for (size_t k = 0; k < rings.size(); ++k) commands += "GetPeakData " + std::to_string(k) + " 0\n";
  std::string out;
  std::vector<double> values;
  ASSERT_TRUE(run_harness(dir.file("commands.txt"), commands, out, values)) << out;
  ASSERT_EQ(values.size(), 6 + rings.size()) << out;  // LoadImageFile's result first
  EXPECT_NEAR(values[1], 630.4, 0.05);
  EXPECT_NEAR(values[2], 618.7, 0.05);
  EXPECT_LE(std::fabs(std::remainder(values[3] - 35, 360.0)), 3.0) << values[3];
  EXPECT_NEAR(values[4], 0.8, 0.08);
  ASSERT_EQ(values[5], double(rings.size())) << out;
  for (size_t k = 0; k < rings.size(); ++k)
    EXPECT_NEAR(values[6 + k], 150 * std::tan(rings[k] * std::numbers::pi / 180) / 0.1, 0.1) << rings[k];
}

// As a user does it: Automatic analysis lists the rings of a LaB6 image, a new camera
// length and "Pixel Intensity" make a new pattern (which empties the peak table while the
// peak window still shows the rings), then "Calc Distance". With nothing to match it says
// so and keeps Lo, where it used to call the first trial (Lo - 10 mm) the best match and
// empty the list; with the reference list loaded it finds the image's camera length.
TEST(AutoAnalysisHarness, CalcDistanceNeedsReferencesAfterANewPattern) {
  TempDir dir;
  const double lambda = 0.7, a = 4.15689;
  const double spacings[] = {a, a / std::sqrt(2.0), a / std::sqrt(3.0), a / 2, a / std::sqrt(5.0), a / std::sqrt(6.0)};
  RingImageSpec spec;
  spec.geometry = {600, 600, 300.3, 290.6, 100, 0.1, 0.1, 0, 0};
  spec.rings.push_back({0.0, 0.08, 30000});
  std::string list = "LaB6\r\nNumber of peaks = 6\r\n No.  x  2theta  d\r\n";
  for (size_t k = 0; k < std::size(spacings); ++k) {
    spec.rings.push_back({2 * std::asin(lambda / (2 * spacings[k])) * 180 / std::numbers::pi, 0.04, 3000});
    list += Format("%3d%12.4f%12.4f%12.6f\r\n", {int32_t(k + 1), 0.0, 0.0, spacings[k]});
  }
  spec.background = 40;
  spec.poisson = true;
  write_ring_tiff(dir.file("lab6.tif"), spec);
  ASSERT_TRUE(write_file_bytes(dir.file("lab6.std"), list));

  const std::string commands = "Kestrin = new Kestrin;\nKestrin.LoadImageFile('" + dir.file("lab6.tif") +
                               "');\n"
                               "SetCenterX 0\nSetCenterY 0\nSetLo 100\nSetWaveLength 0.7\nSetPixelSizeX 0.1\n"
                               "SetPixelSizeY 0.1\nSetPhi 0\nSetBeta 0\nKestrin.SetIntegrationMode(0);\n"
                               "Kestrin.SetRectAngleMode(0);\nKestrin.SetRectDirection(6);\nKestrin.FindCenter();\n"
                               "Kestrin.AutoAnalysis();\nGetMaxPeakNumber\nSetLo 95\nKestrin.PixelIntensity();\n"
                               "CalcDistance\nGetLo\nLoadPeakList " +
                               dir.file("lab6.std") + "\nCalcDistance\nGetLo\nGetMaxPeakNumber\n";
  std::string out;
  std::vector<double> values;
  ASSERT_TRUE(run_harness(dir.file("commands.txt"), commands, out, values)) << out;
  ASSERT_EQ(values.size(), 5u) << out;  // LoadImageFile's result first
  EXPECT_EQ(values[1], 5) << out;       // the rings inside the image listed
  EXPECT_EQ(values[2], 95) << out;
  EXPECT_NE(out.find(" camera_length_search() : the peak table holds no reference 2theta to match"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("Best matched Lo = 85.00"), std::string::npos) << out;
  EXPECT_EQ(out.find("Initial Lo will be too far"), std::string::npos) << out;
  EXPECT_NEAR(values[3], 100, 0.05) << out;
  EXPECT_EQ(values[4], 6) << out;
}

}  // namespace
}  // namespace kestrin::test
