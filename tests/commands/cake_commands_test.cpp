// The cake window's commands without widgets: what the buttons and the brightness scroll
// bar do, with and without slices to compute, the centre search of a cake without a centre,
// and the guard against a second long run.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/cake_commands.h"
#include "commands/wiring.h"
#include "image/cake_picture.h"
#include "model/state.h"
#include "ports/long_run.h"
#include "ports/names/main_form_names.h"
#include "support/recording_views.h"
#include "support/ring_image.h"
#include "support/state_fixture.h"

namespace kestrin::test {
namespace {

// Fixture that runs the cake commands against recording views, so each test counts what they draw,
// redraw and show through views_ instead of real windows.
class CakeCommandsTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // Installed after the base set-up, so every command in the test reaches views_' counters.
    install_ports(views_.ports());
  }
  // Puts the headless ports back so later tests do not draw into this fixture's views_, which is
  // destroyed with it.
  void TearDown() override { reset_headless_ports(); }
  RecordingViews views_;
};

TEST_F(CakeCommandsTest, BrightnessBeforeAnyCakeDoesNothing) {
  // With no cake made yet, the scroll bar has no picture to recolour: nothing is drawn or logged.
  cake_brightness_changed(200);
  EXPECT_FALSE(cake_state().made);
  EXPECT_EQ(views_.cake_draws, 0);
  EXPECT_TRUE(log().empty());
}

TEST_F(CakeCommandsTest, BrightnessRedrawsTheKeptPicture) {
  // Thirty-two empty slices stand in for a made cake; only the kept picture is recoloured, nothing
  // is recomputed.
  cake_state().CakeDIB = cake_picture(std::vector<CakeSlice>(32, CakeSlice{}), kCake);
  cake_state().made = true;
  cake_brightness_changed(255);
  // At brightness 255 the first colour comes out white, after exactly one cake draw.
  EXPECT_EQ(cake_state().CakeDIB.Color(0), TColor(0xFFFFFF));
  EXPECT_EQ(views_.cake_draws, 1);
}

TEST_F(CakeCommandsTest, CakeChecksTheSectorRadioAsAClickWouldAndDrawsThePicture) {
  // The radios wired as in the program: checking the sector radio runs its click command,
  // which records one line; the slices after it find the radio checked already.
  wire_program(views_.ports());
  RingImageSpec spec;
  spec.geometry = {120, 100, 60.3, 49.6, 80, 0.1, 0.1, 0, 0};
  spec.rings = {{2.5, 0.1, 3000}};
  load_into_current_image(make_ring_image(spec), 120, 100);
  // The edits repeat the ring image's centre (60.3, 49.6) and camera length (80), so the slices
  // are computed around the true centre.
  const std::pair<ControlName, const char*> edits[] = {{frmMain::edtCenterX0, "60.3"}, {frmMain::edtCenterY0, "49.6"},
                                                       {frmMain::edtCameraLength, "80"}, {frmMain::edtPhi, "0"}};
  for (const auto& [name, text] : edits) controls().set_text(name, text);
  controls().set_checked(frmMain::rbtnRectangle, true);
  state().macro.MacroRecording = true;
  const int redraws = views_.redraws;
  // With WindowShow at 0 the picture is 400 high and no form is shown; at 1 below, the cake form
  // is shown and the picture is 320 high.
  state().WindowShow = 0;
  ASSERT_TRUE(sector_cake_clicked());
  EXPECT_EQ(state().macro.MacroList, std::vector<std::string>{"Kestrin.SetIntegrationMode(1);"});
  EXPECT_EQ(state().integration_params.IntegrationMode, 1);
  EXPECT_EQ(views_.redraws, redraws + 1);
  EXPECT_EQ(views_.cake_draws, 1);
  EXPECT_EQ(views_.graph_draws, 0);
  EXPECT_TRUE(views_.forms.empty());
  EXPECT_EQ(cake_state().CakeDIB.Height(), 400);
  state().WindowShow = 1;
  // The sector radio is checked already, so this second cake records no further macro line.
  ASSERT_TRUE(cake_clicked());
  EXPECT_EQ(state().macro.MacroList.size(), 1u);
  EXPECT_EQ(views_.cake_draws, 2);
  EXPECT_EQ(views_.forms, std::vector<std::string>{std::string(frmCake::form)});
  EXPECT_EQ(cake_state().CakeDIB.Height(), 320);
}

TEST_F(CakeCommandsTest, CakeWithoutCentreSearchesItOnceInItsFirstSlice) {
  wire_program(views_.ports());
  RingImageSpec spec;
  spec.geometry = {120, 100, 60.3, 49.6, 80, 0.1, 0.1, 0, 0};
  spec.rings = {{0.0, 0.12, 30000}, {2.5, 0.1, 3000}};  // the direct beam and one ring
  load_into_current_image(make_ring_image(spec), 120, 100);
  // A centre of (0, 0) counts as no centre, which makes the cake search for one before slicing.
  const std::pair<ControlName, const char*> edits[] = {{frmMain::edtCenterX0, "0"}, {frmMain::edtCenterY0, "0"},
                                                       {frmMain::edtCameraLength, "80"}, {frmMain::edtPhi, "0"}};
  for (const auto& [name, text] : edits) controls().set_text(name, text);
  controls().set_checked(frmMain::rbtnSector, true);
  state().macro.MacroRecording = true;
  state().WindowShow = 0;
  ASSERT_TRUE(cake_clicked());
  EXPECT_EQ(state().macro.MacroList, std::vector<std::string>{"Kestrin.FindCenter();"});
  const std::string search = "<<<<<<<<<< FIND CENTER >>>>>>>>>>";
  // The search runs once, right after the histogram, and lands within one pixel of the image's
  // real centre.
  EXPECT_EQ(std::count(log().begin(), log().end(), search), 1);
  ASSERT_GE(log().size(), 2u);
  EXPECT_EQ(log()[0], "<<<<<   Slant Pixel Histogram   >>>>>");
  EXPECT_EQ(log()[1], search);
  EXPECT_NEAR(state().integration_params.X0, 60.3, 1.0);
  EXPECT_NEAR(state().integration_params.Y0, 49.6, 1.0);
  EXPECT_TRUE(cake_state().made);
}

TEST_F(CakeCommandsTest, ASecondLongRunIsRefusedAndKeepsThePicture) {
  // run_long holds the single long-run slot, so both commands inside it are refused, each logging
  // one line and making no picture.
  run_long("other_run", [] {
    EXPECT_FALSE(cake_clicked());
    EXPECT_FALSE(sector_cake_clicked());
  });
  EXPECT_EQ(log(), (std::vector<std::string>{" make_cake() : another run is in progress.",
                                             " make_cake() : another run is in progress."}));
  EXPECT_FALSE(cake_state().made);
  EXPECT_EQ(views_.cake_draws, 0);
  EXPECT_TRUE(views_.forms.empty());
}

}  // namespace
}  // namespace kestrin::test
