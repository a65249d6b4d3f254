// The integration commands' reading of the main window: the region checks take the sector
// and division edits' text as the command starts (a text that is not a number is refused),
// the pixel dispatcher takes the direction of the last read, not the combo's, and an edit
// that is not a number stops the command; without a centre set, each runs the centre
// search between its opening line and its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/fine_curved_histograms.h"
#include "analysis/line_integration.h"
#include "analysis/pixel_histogram.h"
#include "analysis/sectored_histogram.h"
#include "base/convert.h"
#include "commands/histogram_commands.h"
#include "commands/main_form_commands.h"
#include "commands/parameter_io.h"
#include "model/parameters.h"
#include "ports/names/main_form_names.h"
#include "ports/names/nax_graph_names.h"

namespace kestrin::test {
namespace {

class HistogramCommandsTest : public AnalysisTest {
protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    two_rings_setting();
    state().macro.MacroRecording = true;
  }
};

TEST_F(HistogramCommandsTest, AngleIntensityRefusesTheEditsItChecks) {
  struct Case {
    ControlName radio;
    const char *start, *end, *division;
    std::vector<std::string> lines;
  } cases[] = {
      {frmMain::rbtnSector, "10", "10", "22.5", {"Input angle error!"}},
      {frmMain::rbtnSector, "abc", "10", "22.5", {"Input angle error!"}},
      {frmMain::rbtnSectoredDivision, "0", "10", "0", {"Input division angle error!"}},
      {frmMain::rbtnSectoredDivision, "0", "10", "0.001",
       {"Input division angle error!", "The division angle must be at least 0.1 degree (3600 sectors at most)."}},
      {frmMain::rbtnSectoredDivision, "0", "10", "-5", {"Input division angle error!"}},
  };
  for (const Case& c : cases) {
    reset_shared_state();
    take_parameter_controls();  // the controls still hold what the cases before set
    state().macro.MacroRecording = true;
    the_log().clear_history();
    check(c.radio);
    edit(frmMain::edtSectorStartAngle, c.start);
    edit(frmMain::edtSectorEndAngle, c.end);
    edit(frmMain::edtSectoredAngle, c.division);
    state().fit_tables.count = 5;
    angle_intensity_command();
    EXPECT_EQ(log(), c.lines) << to_string(c.radio);
    EXPECT_EQ(state().macro.MacroList, std::vector<std::string>{"Kestrin.AngleIntensity();"});  // recorded first
    EXPECT_EQ(state().fit_tables.count, 5);  // the early returns leave it
    EXPECT_TRUE(state().nax_pattern.empty());
  }
}

TEST_F(HistogramCommandsTest, PixelIntensityTakesDirectionAndAngleFromTheLastRead) {
  // The combo says RU but the globals still hold RIGHT from the last read: the box runs.
  check(frmMain::rbtnRectangle);
  check(frmMain::rbtnRect_Direction);
  controls().set_item_index(frmMain::cmbDirection, 4);
  read_parameters(current_image().ImageHeight);
  controls().set_item_index(frmMain::cmbDirection, 7);
  edit(frmMain::edtRectAngle, "0");
  pixel_intensity_command();
  EXPECT_EQ(log().front(), "<<<<<   Pixel Histogram   >>>>>");
  EXPECT_EQ(state().nax_pattern.PatternName, "ringru");  // the routine itself re-read the combo
}

TEST_F(HistogramCommandsTest, AngleIntensityRaisesForACameraLengthThatIsNotANumber) {
  load_flat_image(50, 40, 100);
  check(frmMain::rbtnRectangle);
  edit(frmMain::edtCameraLength, "nan");
  EXPECT_THROW(angle_intensity_command(), ConversionError);
}

TEST_F(HistogramCommandsTest, MissingCentreIsSearchedBetweenTheOpeningAndTheReport) {
  struct Case {
    void (*command)();
    std::vector<std::string> macro;  // before the search's own line
    const char* opening;             // nullptr: the routine says none
  } cases[] = {
      {angle_intensity_command, {"Kestrin.AngleIntensity();"}, nullptr},
      {fine_angle_intensity_command, {"Kestrin.FineAngleIntensity();"}, kFineAngleBanner},
      {pixel_intensity_command, {"Kestrin.PixelIntensity();"}, kPixelBanner},
      {sectoring_command, {"Kestrin.Sectoring();"}, kSectoringBanner},
      {straight_line_integration, {}, kLineIntegrationBanner},
  };
  const std::string search_banner = "<<<<<<<<<< FIND CENTER >>>>>>>>>>";
  for (const Case& c : cases) {
    // Each case starts afresh, the controls with the model: a radio still checked from the
    // last case would not tell the model again.
    SetUp();
    two_rings_setting();
    load_flat_image(60, 50, 100);
    current_image().image_codes[size_t(31 + 60 * 25)] = 60000;  // the direct beam
    check(frmMain::rbtnRectangle);
    check(frmMain::rbtnRect_Direction);
    set_direction(0);
    set_centre(0, 0);
    the_log().clear_history();
    c.command();
    std::vector<std::string> macro = c.macro;
    macro.push_back("Kestrin.FindCenter();");
    EXPECT_EQ(state().macro.MacroList, macro);
    const size_t at = c.opening ? 1 : 0;
    ASSERT_GT(log().size(), at) << macro.front();
    if (c.opening) {
      EXPECT_EQ(log().front(), c.opening);
      EXPECT_EQ(std::count(log().begin(), log().end(), std::string(c.opening)), 1);
    }
    EXPECT_EQ(log()[at], search_banner) << macro.front();
    EXPECT_EQ(std::count(log().begin(), log().end(), search_banner), 1);
    EXPECT_EQ(shown_text(&P::X0), "  31.00000");
    EXPECT_EQ(state().integration_params.X0, 31.0);
    EXPECT_FALSE(state().nax_pattern.empty()) << macro.front();
  }
}

// Every 2theta pattern sets the graph window's 2theta edits it is drawn from, whatever an
// earlier pattern or a spot's profile window left there: the whole image, a rectangle band,
// a sector, the sectored division, the fine integration; the graph's range is then the
// pattern's (the draw reads the edits back).
TEST_F(HistogramCommandsTest, EveryAnglePatternSetsTheGraphsAngleRange) {
  struct Case {
    const char* name;
    void (*command)();
    int32_t region, direction;
  } cases[] = {
      {"whole image", angle_intensity_command, kRegionRectangle, kDirectionFull},
      {"rectangle band", angle_intensity_command, kRegionRectangle, 4},
      {"sector", angle_intensity_command, kRegionSector, 0},
      {"sectored division", angle_intensity_command, kRegionSectoredDivision, 0},
      {"fine, whole image", fine_angle_intensity_command, kRegionRectangle, kDirectionFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_region(c.region, c.direction, false);
    set_parameter(&P::two_theta_end, 30);
    edit(frmNaxGraph::edt2ThetaBegin, "24.4");  // a spot's profile window
    edit(frmNaxGraph::edt2ThetaEnd, "28.4");
    c.command();
    ASSERT_FALSE(state().nax_pattern.empty());
    // The pattern's range: from the 2theta begin to its last filled bin.
    const IntegrationParams& p = state().integration_params;
    const double end = p.two_theta_end;
    ASSERT_GT(end, 5.0);
    EXPECT_EQ(controls().text(frmNaxGraph::edt2ThetaBegin), "  1.0000");
    EXPECT_EQ(controls().text(frmNaxGraph::edt2ThetaEnd), Format("%8.4f", {end}));
    read_parameters(current_image().ImageHeight);  // as the draw reads them
    EXPECT_EQ(p.graph_2theta_begin, 1.0);
    EXPECT_NEAR(p.graph_2theta_end, end, 5e-5);
  }
}

}  // namespace
}  // namespace kestrin::test
