// The main window's parameter controls without widgets.
#include "commands/main_form_parameters.h"

#include <algorithm>
#include <string>

#include "base/convert.h"
#include "commands/parameter_controls.h"
#include "commands/parameter_io.h"
#include "image/image_store.h"
#include "model/macro_recorder.h"
#include "model/state.h"
#include "ports/names/main_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// Set while the command layer checks a radio button to show the model: the button's click
// handler, which the program's windows run for a check in code, then leaves the command to
// the caller, which runs it once. Process-wide, but set only within set_choice's own call
// on the one GUI thread, where that click handler runs.
bool showing_choice = false;

// The common tail of every commit: read the edits, redraw, record.
void commit(const std::string& line) {
  read_parameters(current_image().ImageHeight);
  image_window().redraw_image();
  if (!line.empty()) state().macro.record(line);
}

}  // namespace

void parameter_edit_key(ControlName edit, int key) {
  if (key != kEnterKey || current_image().NoImageFlag == 1) return;
  const Parameter* p = parameter_of(edit);
  if (!p) return;
  const bool integer = p->kind == ParameterKind::kInteger;
  commit(p->script.empty() ? std::string() : setter_line(*p, recorded_number(controls().text(edit), integer)));
}

bool set_choice(const Parameter& row, int32_t value) {
  const bool clicked = checked_choice(row) != value &&
                       std::any_of(row.radios.begin(), row.radios.end(), [value](auto& r) { return r.value == value; });
  showing_choice = true;
  struct Reset {
    ~Reset() { showing_choice = false; }
  } reset;
  set_integer_parameter(row, value);
  return clicked;
}

void choose_choice(const Parameter& row, int32_t value) {
  if (!set_choice(row, value)) return;
  if (row.integer == &IntegrationParams::IntegrationMode) region_radio_clicked(value);
  if (row.integer == &IntegrationParams::RectAngleMode) rect_mode_radio_clicked(value);
}

void choose_radio(ControlName radio) {
  choose_choice(*parameter_of(radio), choice_value_of(radio));
}

void region_radio_clicked(int32_t mode) {
  commit_choice(*parameter_of(frmMain::rbtnRectangle), mode);
  if (showing_choice || state().LoadingFlag) return;
  state().integration_params.IntegrationMode = mode;
  commit(setter_line(*parameter_of(frmMain::rbtnRectangle), Format("%d", {mode})));
}

void rect_mode_radio_clicked(int32_t mode) {
  commit_choice(*parameter_of(frmMain::rbtnRect_Direction), mode);
  if (showing_choice || state().LoadingFlag) return;
  state().integration_params.RectAngleMode = mode;
  commit(setter_line(*parameter_of(frmMain::rbtnRect_Direction), Format("%d", {mode})));
}

void direction_changed() {
  if (state().LoadingFlag) return;
  const int32_t index = controls().item_index(frmMain::cmbDirection);
  state().integration_params.RectDirection = index;
  commit(setter_line(*parameter_of(frmMain::cmbDirection), Format("%d", {index})));
}

}  // namespace kestrin
