// A pattern keeps the axis it was made with, run through the harness as a script runs it: an
// R-AXIS ring image is integrated at 2theta start 1 and step 0.02, then new start, step,
// camera length, pixel size and wavelength are set without integrating again. The file saved
// then, the peaks a search finds then and a pattern file read back and saved again all keep
// the pattern's own axis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_file.h"
#include "harness/harness_fixture.h"
#include "support/ring_image.h"
#include "support/temp_dir.h"

namespace kestrin::harness {
namespace {

class PatternAxisHarness : public HarnessTest {
protected:
  // Loads the ring image and sets the geometry it was made with, 2theta from 1 by 0.02.
  std::string load_ring_image() {
    const std::string image = test::write_ring_raxis(dir.file("ring.img"));
    return "Kestrin.LoadImageFile('" + image + "');\n" +
           "SetCenterX 100\nSetCenterY 100\nSetLo 100\nSetWaveLength 1\nSetPixelSizeX 0.1\nSetPixelSizeY 0.1\n"
           "SetPhi 0\nSetBeta 0\nSet2ThetaBegin 1\nSet2ThetaStep 0.02\n"
           "Kestrin.SetRectAngleMode(0);\nKestrin.SetRectDirection(6);\n";
  }
  // Every parameter the axis of a pattern depends on, changed.
  static std::string later_edits() {
    return "Set2ThetaBegin 3\nSet2ThetaStep 0.05\nSetLo 150\nSetPixelSizeX 0.2\nSetWaveLength 1.5\n";
  }
  std::string file(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(read_file_bytes(path, bytes)) << path;
    return bytes;
  }

  test::TempDir dir;
};

TEST_F(PatternAxisHarness, LaterEditsMoveNeitherTheSavedPointsNorThePeaks) {
  struct Case {
    const char* what;
    const char* integration;
    const char* ext;
  };
  const Case cases[] = {
      {"2theta pattern as csv", "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\n", "csv"},
      {"2theta pattern as RAW", "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\n", "raw"},
      {"2theta pattern as RIETAN", "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\n", "rie"},
      {"2theta pattern as WPP", "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\n", "wpp"},
      {"2theta pattern as NPD", "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\n", "npd"},
      {"sub-pixel 2theta pattern", "Kestrin.SetIntegrationMode(0);\nKestrin.FineAngleIntensity();\n", "csv"},
      {"pixel pattern: the peaks' 2theta and d", "Kestrin.SetIntegrationMode(0);\nKestrin.PixelIntensity();\n", "xy"},
      {"free sectors in 2theta", "Kestrin.SetIntegrationMode(2);\nKestrin.AngleIntensity();\n", "sec"},
      {"free sectors in pixels", "Kestrin.SetIntegrationMode(2);\nKestrin.PixelIntensity();\n", "sec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string before = dir.file(std::string("before.") + c.ext);
    const std::string after = dir.file(std::string("after.") + c.ext);
    run(load_ring_image() + c.integration + "Kestrin.PeakSearch();\nSaveNaxFile " + before + "\n" + later_edits() +
        "Kestrin.PeakSearch();\nSaveNaxFile " + after + "\n");
    ASSERT_EQ(err, "");
    const std::string made = file(before);
    ASSERT_GT(made.size(), 1000u);
    EXPECT_EQ(file(after), made);
  }
  // The issue as it was met: the csv rows stand at 1.000, 1.020, 1.040 ...
  const std::vector<std::string> rows = split_lines(file(dir.file("after.csv")));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 9), "1.000000,");
  EXPECT_EQ(rows[1].substr(0, 9), "1.020000,");
  EXPECT_EQ(rows[2].substr(0, 9), "1.040000,");
}

// A file read back keeps the axis it states: saved again after the edits, it is the same file.
TEST_F(PatternAxisHarness, APatternReadBackIsSavedWithTheAxisItsFileStates) {
  for (const char* ext : {"rie", "wpp", "raw", "csv"}) {
    SCOPED_TRACE(ext);
    SetUp();
    const std::string made = dir.file(std::string("made.") + ext), again = dir.file(std::string("again.") + ext);
    run(load_ring_image() + "Kestrin.SetIntegrationMode(0);\nKestrin.AngleIntensity();\nKestrin.PeakSearch();\n" +
        "SaveNaxFile " + made + "\nKestrin.LoadNaxFile('" + made + "');\n" + later_edits() + "SaveNaxFile " + again +
        "\n");
    ASSERT_EQ(err, "");
    EXPECT_EQ(file(again), file(made));
  }
}

}  // namespace
}  // namespace kestrin::harness
