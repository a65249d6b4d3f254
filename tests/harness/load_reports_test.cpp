// What loading tells the user beyond the image: the geometry a second image without a
// parameter file is analysed with, how many values of a floating-point TIFF fell outside
// the code range (and when that leaves no usable image), and a mask save without an image.
#include <gtest/gtest.h>

#include <vector>

#include "base/paths.h"
#include "base/text_file.h"
#include "harness/harness_fixture.h"
#include "support/raxis_fixture.h"
#include "support/temp_dir.h"
#include "support/tiff_fixture.h"

namespace kestrin::harness {
namespace {

using Lines = std::vector<std::string>;

class LoadReports : public HarnessTest {
protected:
  void TearDown() override { EXPECT_EQ(err, ""); }
  // The lines of `out` that begin with `prefix`.
  static Lines lines_of(const std::string& out, const std::string& prefix) {
    Lines found;
    for (const std::string& line : split_lines(out))
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  test::TempDir dir_;
};

// The first image takes the geometry the program starts with; a second one without a
// parameter file takes what the first left in force, and the load says what that is, as the
// windows show it. One with a parameter file says nothing of the kind.
TEST_F(LoadReports, AnImageWithoutParameterFileAfterAnotherNamesTheGeometryInForce) {
  test::RaxisFixture f;
  const std::string a = f.write(dir_.file("a.img")), b = f.write(dir_.file("b.img"));
  const std::string kept = " load_img_proc() : Without a parameter file this image takes the geometry in force: ";
  EXPECT_EQ(lines_of(run("LoadImageFile " + a + "\n"), kept), Lines{});
  run("SetLoCheck 1\nSetCenterX 1.5\nSetCenterY 1\nSetLo 120\nSetPhi 0.25\nSetBeta 45\n");
  const Lines second = split_lines(run("LoadImageFile " + b + "\n"));
  const Lines expected = {" No parameter file " + dir_.file("b.kes") + "   Default values are used.",
                          kept + "Center = (1.5, 1), Lo = 120, Tilt = 0.25, Azimuth = 45."};
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(Lines(second.end() - 3, second.end() - 1), expected);
  EXPECT_EQ(second.back(), "= -1");
  run("SaveParamFile " + dir_.file("a.kes") + "\n");
  EXPECT_EQ(lines_of(run("LoadImageFile " + a + "\n"), kept), Lines{});
}

// Values of a floating-point TIFF below -100 or above 65435 are clamped and counted at each
// end; an image mostly clamped, or whose different values all give one code, is said to be
// of no use.
TEST_F(LoadReports, FloatTiffValuesOutsideTheRangeAreCountedAndAnUnusableImageSaysSo) {
  const std::string reader = " read_tiff_float_file() : ";
  struct Case {
    const char* what;
    std::vector<float> values;
    Lines lines;  // the reader's lines after its name
  };
  const Case cases[] = {
      {"one at each end", {-250.0f, 5.5f, 70000.0f, 0.0f},
       {reader + "1 of 4 pixels lie below -100 and read as -100.",
        reader + "1 of 4 pixels lie above 65435 and read as 65435 (saturated)."}},
      {"all above the range", {70000.0f, 80000.0f, 1e6f, 65436.0f},
       {reader + "4 of 4 pixels lie above 65435 and read as 65435 (saturated).",
        reader + "The image is not usable: 4 of its 4 pixels lie outside -100 to 65435."}},
      {"mostly below the range", {-500.0f, -300.0f, -200.0f, 10.0f},
       {reader + "3 of 4 pixels lie below -100 and read as -100.",
        reader + "The image is not usable: 3 of its 4 pixels lie outside -100 to 65435."}},
      {"all between 0 and 1", {0.125f, 0.5f, 0.875f, 0.25f},
       {reader + "The image is not usable: its values (0.125 to 0.875) all read as the one intensity 0, as "
                 "intensities are kept in whole steps from -100 to 65435."}},
      {"in the range", {0.0f, 1.0f, 2.0f, 65435.0f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.file("f.tif");
    test::write_bytes(path, test::float_tiff(c.values, 2, 2));
    const std::string out = run("LoadImageFile " + path + "\n");
    EXPECT_EQ(lines_of(out, reader), c.lines);
    EXPECT_EQ(lines_of(out, "minimum inten =").size(), c.values[0] < -100.0f ? 1u : 0u);
  }
}

// Save Mask Data without an image says so and writes no file.
TEST_F(LoadReports, SaveMaskDataWithoutAnImageWritesNothing) {
  const std::string name = dir_.file("m.bgz");
  EXPECT_EQ(run("SaveMaskFile " + name + "\n"),
            " save_mask_proc() : Image data does not exist; " + name + " is not written.\n");
  EXPECT_FALSE(file_exists(name));
}

}  // namespace
}  // namespace kestrin::harness
