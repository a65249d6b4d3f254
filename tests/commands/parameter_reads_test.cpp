// read_parameters converts what the parameters' controls committed to the model: after
// every step of each scenario its result (fields, error, edit texts) equals what taking
// every control afresh and converting it gives, and a read asks no control.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "commands/parameter_controls.h"
#include "commands/parameter_io.h"
#include "commands/settings_commands.h"
#include "image/image_store.h"
#include "ports/names/main_form_names.h"
#include "ports/names/nax_graph_names.h"
#include "support/state_fixture.h"

namespace kestrin::test {
namespace {

// What a read leaves: every field of the table, the sector count, the error and the texts.
struct ReadResult {
  std::vector<double> fields;
  int32_t sector_count = 0;
  std::optional<std::string> error;
  std::vector<std::string> texts;
  bool operator==(const ReadResult&) const = default;
};

ReadResult read_now(int32_t height) {
  ReadResult r;
  try {
    read_parameters(height);
  } catch (const ConversionError& e) {
    r.error = e.what();
  }
  const IntegrationParams& ip = state().integration_params;
  for (const Parameter& p : parameter_table()) {
    if (p.real) r.fields.push_back(ip.*p.real);
    if (p.integer) r.fields.push_back(ip.*p.integer);
    if (p.kind == ParameterKind::kReal || p.kind == ParameterKind::kInteger) r.texts.push_back(controls().text(control_of(p).control));
  }
  r.sector_count = ip.sector_count;
  return r;
}

// The read as every calculation once made it: every control asked.
ReadResult read_every_control(int32_t height) {
  take_parameter_controls();
  return read_now(height);
}

// What a read may change, and what the reference read is compared from.
struct Snapshot {
  IntegrationParams params = state().integration_params;
  ParameterEdits edits = state().parameter_edits;
  HeaderLocks locks = state().header_locks;
  HeadlessControls controls = headless_controls();
  void restore() const {
    state().integration_params = params;
    state().parameter_edits = edits;
    state().header_locks = locks;
    headless_controls() = controls;
  }
};

using Step = std::function<void()>;
struct Scenario {
  const char* what;
  std::vector<Step> steps;  // a read follows each step
};

IntegrationParams& params() { return state().integration_params; }

using ParameterReadsTest = StateTest;
const Parameter& row(const char* script) { return *parameter_named(script); }

TEST_F(ParameterReadsTest, ReadingTheCommittedControlsGivesWhatAskingEveryControlGives) {
  const Scenario scenarios[] = {
      {"a value typed but not committed is taken at the next read", {[] { edit(frmMain::edtLambda, "1.5"); }, [] {}}},
      {"a text that does not convert: fields before keep new values, later ones old values",
       {[] {
          edit(frmMain::edt2ThetaBegin, "2");
          edit(frmMain::edtLambda, "1,5");
          edit(frmMain::edtCenterX0, "300");
        },
        [] {}, [] { edit(frmMain::edtLambda, "1.5"); }}},
      {"the step is rewritten on read", {[] { edit(frmMain::edt2ThetaStep, "0.01"); }, [] {}}},
      {"the centre row flips with the option and the image height",
       {[] { state().options.VerticalReverse = 1; }, [] { current_image().ImageHeight = 500; },
        [] { edit(frmMain::edtCenterY0, "100"); }, [] { state().options.VerticalReverse = 0; }}},
      {"a negative sector start wraps both angles at every read",
       {[] { edit(frmMain::edtSectorStartAngle, "-10"); }, [] {}, [] { edit(frmMain::edtSectorEndAngle, "20"); },
        [] { edit(frmMain::edtSectorStartAngle, "-400"); }, [] { edit(frmMain::edtSectorStartAngle, "5"); }}},
      {"a division angle of 0 fails at every read", {[] { edit(frmMain::edtSectoredAngle, "0"); }, [] {}}},
      {"a field changed elsewhere is read back from its edit",
       {[] { params().X0 = 5; }, [] { params().IntegrationMode = 7; }, [] { params().two_theta_step = 0.5; }}},
      {"script setters", {[] { set_real_parameter(row("CenterY"), 100.123456789); },
                          [] { set_integer_parameter(row("Band"), 12); },
                          [] { set_integer_parameter(row("IntegrationMode"), 1); },
                          [] { set_integer_parameter(row("IntegrationMode"), 5); },
                          [] { set_integer_parameter(row("RectDirection"), 9); }}},
      {"radios and the combo", {[] { controls().set_checked(frmMain::rbtnSector, true); },
                                [] { controls().set_checked(frmMain::rbtnSector, false); },
                                [] { controls().set_checked(frmMain::rbtnRect_Angle, true); },
                                [] { controls().set_item_index(frmMain::cmbDirection, 2); }}},
      {"the settings file", {[] {
         std::vector<std::string> lines = settings_file_lines();
         lines[10] = "-20";  // line 11: the rectangle angle
         lines[15] = "9";    // line 16: the direction
         lines[17] = "1";    // line 18: the sector radio
         lines[18] = "0";    // lines 19 and 20: neither rectangle mode radio
         lines[19] = "0";
         read_settings_lines(lines);
       }}},
      {"shown values are read back as shown", {[] {
         params().Phi = 1.23456789;
         params().wavelength = 1.5418123;
         show_parameters_in_edits();
       }}},
      {"a graph range that is not a number keeps its value",
       {[] { edit(frmNaxGraph::edtYEnd, "x"); }, [] { edit(frmNaxGraph::edtYEnd, "77"); },
        [] { show_parameter_text(&IntegrationParams::graph_y_end, "  88"); }}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.what);
    reset_state();
    reset_headless_ports();
    read_now(current_image().ImageHeight);
    int step = 0;
    for (const Step& run : s.steps) {
      SCOPED_TRACE(step++);
      run();
      const Snapshot before;
      const ReadResult committed = read_now(current_image().ImageHeight);
      const Snapshot after;
      before.restore();
      EXPECT_EQ(committed, read_every_control(current_image().ImageHeight));
      after.restore();  // go on from the read of the committed controls
    }
  }
}

// A read asks no control, whatever changed since the last one; it writes only the step's
// edit, when its text is not the rewritten one yet.
TEST_F(ParameterReadsTest, AReadAsksNoControl) {
  read_parameters(current_image().ImageHeight);
  headless_controls().reset_traffic();
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(headless_controls().traffic().total(), 0);
  edit(frmMain::edtLambda, "1.25");
  edit(frmMain::edt2ThetaStep, "0.01");
  controls().set_checked(frmMain::rbtnRectangle, true);
  controls().set_item_index(frmMain::cmbDirection, 6);
  headless_controls().reset_traffic();
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(headless_controls().traffic().reads, 0);
  EXPECT_EQ(headless_controls().traffic().writes, 1);  // "0.010000"
  EXPECT_EQ(params().wavelength, 1.25);
  EXPECT_EQ(params().IntegrationMode, 0);
  EXPECT_EQ(params().RectDirection, 6);
  show_parameters_in_edits();  // the step as "%10.6f" shows it
  headless_controls().reset_traffic();
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(headless_controls().traffic().reads, 0);
  EXPECT_EQ(headless_controls().traffic().writes, 1);
  headless_controls().reset_traffic();
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(headless_controls().traffic().total(), 0);
}

}  // namespace
}  // namespace kestrin::test
