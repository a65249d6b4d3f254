// The windows' controls tell the parameter code of a change as the headless controls do,
// and whatever changes a parameter control in the window (code, keys typed, a click) is in
// the model for the next calculation, which asks no control.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/window_ports.h"
#include "app_fixture.h"
#include "base/convert.h"
#include "commands/headless_ports.h"
#include "commands/parameter_io.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/names/main_form_names.h"
#include "ports/names/nax_graph_names.h"
#include "ports/ports.h"

namespace kestrin::test {
namespace {

using Heard = std::vector<std::string>;

// Hears what a port tells, as "form.control text|checked|index".
Controls::ChangeListener hearing(Heard& heard) {
  return [&heard](ControlName name, const ControlValue& v) {
    heard.push_back(to_string(name) + " " + std::string(v.text) + "|" + (v.checked ? "1" : "0") + "|" +
                    std::to_string(v.index));
  };
}

// The same writes by code, one after the other; some change nothing.
void write_parameter_controls(Controls& c) {
  c.set_text(frmMain::edtCameraLength, "250");
  c.set_text(frmMain::edtCameraLength, "250");
  c.set_text(frmNaxGraph::edtYEnd, "900");
  c.set_checked(frmMain::rbtnSector, true);
  c.set_checked(frmMain::rbtnSector, true);
  c.set_checked(frmMain::rbtnSector, false);
  c.set_checked(frmMain::chkLo, false);
  c.set_item_index(frmMain::cmbDirection, 6);
  c.set_item_index(frmMain::cmbDirection, 6);
}

class WindowControlsTest : public AppTest {
protected:
  void TearDown() override {
    app::window_controls().set_change_listener(commit_parameter_control);
    AppTest::TearDown();
  }
};

TEST_F(WindowControlsTest, BothPortsTellEachChangeOnceWithItsNewValue) {
  Heard headless_heard, window_heard;
  HeadlessControls headless;
  prepare_headless_controls(headless);
  headless.set_change_listener(hearing(headless_heard));
  write_parameter_controls(headless);
  app::window_controls().set_change_listener(hearing(window_heard));
  write_parameter_controls(controls());
  const Heard expected = {
      "frmMain.edtCameraLength 250|0|-1",   "frmNaxGraph.edtYEnd 900|0|-1",  "frmMain.rbtnSectoredDivision |0|-1",
      "frmMain.rbtnSector |1|-1",           "frmMain.rbtnSector |0|-1",      "frmMain.chkLo |0|-1",
      "frmMain.cmbDirection |0|6"};
  EXPECT_EQ(headless_heard, expected);
  EXPECT_EQ(window_heard, expected);
}

// Keys typed into an edit reach the model at each keystroke, without Enter; a click on a
// radio button and on a lock box at once. The calculation then reads no control.
TEST_F(WindowControlsTest, WhatTheUserChangesIsInTheModelForTheNextCalculation) {
  app::TfrmMain& m = main();
  auto* lambda = static_cast<QLineEdit*>(m.edtLambda->widget());
  lambda->selectAll();
  QTest::keyClicks(lambda, "1.54");
  static_cast<QRadioButton*>(m.rbtnRectangle->widget())->click();
  QTest::mouseClick(m.chkwl->widget(), Qt::LeftButton);
  EXPECT_FALSE(header_locked(&IntegrationParams::wavelength));
  controls().reset_traffic();
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(controls().traffic().total(), 0);
  EXPECT_EQ(state().integration_params.wavelength, 1.54);
  EXPECT_EQ(state().integration_params.IntegrationMode, 0);
}

// A text that is not a number, typed without Enter, is told of by the next calculation that
// reads it, after the calculation's banner, as when every calculation read the edits.
TEST_F(WindowControlsTest, ATypedTextThatIsNoNumberIsReportedByTheNextCalculation) {
  app::TfrmMain& m = main();
  dialogs_.answerFile(write_ring_image("ring.img"), 1);
  m.pbtnLoadImage->click();
  static_cast<QRadioButton*>(m.rbtnRectangle->widget())->click();
  const size_t asked = dialogs_.questions().size();
  auto* phi = static_cast<QLineEdit*>(m.edtPhi->widget());
  phi->selectAll();
  QTest::keyClicks(phi, "1,5");
  EXPECT_EQ(dialogs_.questions().size(), asked);  // typing reports nothing
  the_log().clear_history();
  click_menu("IPmain", "Pixel - Intensity");
  ASSERT_EQ(dialogs_.questions().size(), asked + 1);
  EXPECT_EQ(dialogs_.questions().back().text, "'1,5' is not a valid floating point value.");
  EXPECT_EQ(the_log().history(), std::vector<std::string>{"<<<<<   Pixel Histogram   >>>>>"});
}

}  // namespace
}  // namespace kestrin::test
