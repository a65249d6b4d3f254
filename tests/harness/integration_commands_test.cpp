// The integration commands of the harness: setters, getters and an integration run, a
// direction out of range, Find Center from a start off the image, and the fits of a
// replaced pattern.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/headless_ports.h"
#include "commands/settings_commands.h"
#include "harness/harness_fixture.h"
#include "image/image_store.h"
#include "image/program_state.h"
#include "model/state.h"
#include "ports/names/main_form_names.h"
#include "ports/ports.h"
#include "support/ring_image.h"

namespace kestrin::harness {
namespace {

// Every line of these tests runs without an error.
class IntegrationCommandsTest : public HarnessTest {
protected:
  void TearDown() override { EXPECT_EQ(err, ""); }
};

TEST_F(IntegrationCommandsTest, SettersStoreAndShowTheirValue) {
  EXPECT_EQ(run("Kestrin.SetBand(2.6);\nKestrin.GetBand();\n"), "= 3\n");
  EXPECT_EQ(controls().text(frmMain::edtBandWidth), "3");
  run("Kestrin.SetRectAngle(45);\nKestrin.SetSectorAngleStart(-30);\nKestrin.SetSectorAngleEnd(30.5);\n");
  EXPECT_EQ(controls().text(frmMain::edtRectAngle), " 45.0000");
  EXPECT_EQ(controls().text(frmMain::edtSectorStartAngle), "-30.0000");
  EXPECT_EQ(run("GetSectorAngleEnd\n"), "= 30.5\n");
  run("SetRectDirection 8\n");
  EXPECT_EQ(controls().item_index(frmMain::cmbDirection), 8);
  run("SetIntegrationMode 1\nSetRectAngleMode 1\n");
  EXPECT_TRUE(controls().checked(frmMain::rbtnSector));
  EXPECT_TRUE(controls().checked(frmMain::rbtnRect_Angle));
  run("SetIntegrationMode 2\n");  // the sectored division, as the main window records it
  EXPECT_EQ(state().integration_params.IntegrationMode, 2);
  EXPECT_TRUE(controls().checked(frmMain::rbtnSectoredDivision));
  EXPECT_FALSE(controls().checked(frmMain::rbtnSector));
  run("SetIntegrationMode 3\n");  // stored only: the radios stay
  EXPECT_TRUE(controls().checked(frmMain::rbtnSectoredDivision));
  EXPECT_EQ(run("SetBand\nGetBand\n"), "= 3\n");  // no argument: nothing happens
}

TEST_F(IntegrationCommandsTest, AngleIntensityAndPatternPoints) {
  test::RingImageSpec spec;
  spec.geometry = {120, 100, 60.5, 50.5, 100, 0.1, 0.1, 0, 0};
  spec.rings = {{2, 0.05, 1000}};
  spec.background = 0;
  test::load_into_current_image(test::make_ring_image(spec), 120, 100);
  const std::string out = run(
      "Kestrin = new Kestrin;\nKestrin.SetCenterX(60.5);\nKestrin.SetCenterY(50.5);\nKestrin.SetLo(100);\n"
      "Kestrin.SetBeta(0);\nKestrin.Set2ThetaBegin(1);\nKestrin.Set2ThetaStep(0.01);\n"
      "Kestrin.SetIntegrationMode(0);\nKestrin.SetRectDirection(6);\n"
      "Kestrin.AngleIntensity();\nKestrin.GetNaxIntensity(100);\nGetNaxIntensity 36001\nGetNaxIntensity 99999999999\n");
  EXPECT_NE(out.find("0,119,0,99\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Max intensity   ="), std::string::npos);
  const auto& v = state().nax_pattern.values;
  EXPECT_GT(v[100], 9000);  // the ring's top, at bin 100 (2 degrees)
  EXPECT_EQ(out.substr(out.rfind("= ")), "= " + std::to_string(v[100]) + "\n");
}

// The ring image of the tests below, loaded with its geometry and integrated whole.
class RingImageCommandsTest : public IntegrationCommandsTest {
protected:
  void SetUp() override {
    IntegrationCommandsTest::SetUp();
    test::RingImageSpec spec;
    spec.geometry = {120, 100, 60.5, 50.5, 100, 0.1, 0.1, 0, 0};
    spec.rings = {{2, 0.05, 1000}, {3, 0.05, 800}};
    spec.background = 10;
    test::load_into_current_image(test::make_ring_image(spec), 120, 100);
  }
  std::string integrate(const char* direction) {
    return run("SetCenterX 60.5\nSetCenterY 50.5\nSetLo 100\nSetBeta 0\nSet2ThetaBegin 1\nSet2ThetaStep 0.01\n"
               "SetIntegrationMode 0\nSetRectDirection " + std::string(direction) + "\nAngleIntensity\n");
  }
};

// A direction that is none of the combo's (a script's, or a settings file's) is refused with
// a line, and Angle Intensity then keeps the pattern instead of replacing it with nothing.
TEST_F(RingImageCommandsTest, ADirectionOutOfRangeIsRefusedAndThePatternKept) {
  integrate("6");
  const std::vector<int32_t> pattern = state().nax_pattern.values;
  const int32_t points = state().nax_pattern.N;
  ASSERT_GT(pattern[100], 1000);
  EXPECT_EQ(run("SetRectDirection 99\nSetRectDirection -5\nGetRectDirection\n"),
            " SetRectDirection() : 99 is none of the directions 0 (TOP) to 10 (LL); the direction is kept.\n"
            " SetRectDirection() : -5 is none of the directions 0 (TOP) to 10 (LL); the direction is kept.\n"
            "= 6\n");
  std::vector<std::string> settings = settings_file_lines();
  settings[15] = "99";  // the direction's line
  read_settings_lines(settings);
  for (const char* command : {"AngleIntensity", "FineAngleIntensity", "PixelIntensity"}) {
    const std::string routine = std::string(command) == "AngleIntensity"       ? "calc_angle_histogram_selection"
                                : std::string(command) == "FineAngleIntensity" ? "calc_fine_angle_histogram_selection"
                                                                               : "calc_pixel_histogram_selection";
    EXPECT_EQ(run(std::string(command) + "\n"),
              " " + routine + "() : Direction 99 is none of 0 (TOP) to 10 (LL); the pattern is kept.\n");
  }
  EXPECT_EQ(state().nax_pattern.values, pattern);
  EXPECT_EQ(state().nax_pattern.N, points);
}

// Find Center from the program's first centre, which lies off this image, says how to go on;
// from a centre on the image it searches without that line.
TEST_F(RingImageCommandsTest, FindCenterFromAStartOffTheImageSaysHowToGoOn) {
  const std::string refused = run("Kestrin.FindCenter();\n");
  EXPECT_EQ(refused,
            "<<<<<<<<<< FIND CENTER >>>>>>>>>>\n"
            "find_center() : the start ( 906.00000,1989.00000) lies outside the image, the centre stays where it was.\n"
            " find_center() : To go on, type a centre near the direct beam into CenterX and CenterY, for example the "
            "middle of the image (60, 50), and run Find Center again.\n");
  const std::string searched = run("SetCenterX 60\nSetCenterY 50\nKestrin.FindCenter();\n");
  EXPECT_EQ(searched.find("To go on"), std::string::npos) << searched;
}

// A new pattern replaces the one the fits were made on: the fit list keeps none of them,
// also once the new pattern's peaks are found.
TEST_F(RingImageCommandsTest, ANewPatternLeavesNoFitsOfTheOldOneInTheFitList) {
  integrate("6");
  run("PeakSearch\nPeakFitting\n");
  const std::string fitted = run("FitResultRows\n");
  ASSERT_NE(fitted.find(" *|"), std::string::npos) << fitted;
  integrate("4");
  run("PeakSearch\n");
  const std::string rows = run("FitResultRows\n");
  ASSERT_GT(state().peak_table.count, 0);
  EXPECT_EQ(rows.find(" *|"), std::string::npos) << rows;
  EXPECT_EQ(state().fit_tables.count, 0);
  for (int32_t i = 0; i < state().peak_table.count; ++i) {
    EXPECT_EQ(state().fit_tables.fitted[size_t(i)].fitted, 0);
    EXPECT_EQ(state().fit_tables.fitted[size_t(i)].position, 0);
  }
}

}  // namespace
}  // namespace kestrin::harness
