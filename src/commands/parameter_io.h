// Moving the parameters between the model and the controls that show them: committing a
// parameter control's change into the model's record of what the controls hold
// (ParameterEdits), converting that record into integration_params, the checks of the
// sector and division angle edits, showing the model in the edits, the script setters, and
// the header lock boxes. The one place that reads or writes a parameter's control.
#pragma once

#include <cstdint>
#include <string>

#include "model/parameters.h"
#include "ports/controls.h"

namespace kestrin {

// The controls' change listener: a control of the parameter table that now holds `value`
// commits it to the model at once, whether the user changed it (each keystroke, so a text
// typed without Enter is taken at the next calculation) or code did (a script setter, a
// result shown). An edit commits its text, unconverted: a text that is not a number is
// reported by the next read_parameters, as when every calculation read the edits. A radio
// button commits the value of its choice when it becomes checked, and "none" when the
// checked one is unchecked; the combo box its index; a header lock's box its check, into the
// header locks. Controls of no row are ignored.
void commit_parameter_control(ControlName control, const ControlValue& value);

// A choice row's radio button of `value` became checked: the click handlers commit it before
// they read the parameters, since a window runs a button's click handler before the change
// reaches the listener.
void commit_choice(const Parameter& row, int32_t value);

// Takes every parameter control into the model as the controls show it (edits, radio
// buttons, combo box and lock boxes), as the program does once at its start: a control that
// changed before the listener was installed is taken too. Nothing else here reads a control.
void take_parameter_controls();

// Converts the committed controls into integration_params in the table's read order. A text
// that is not a number throws ConversionError; the fields read before it keep their new
// values, the bad one and the later ones their old values. The rows' rules apply (see
// ParameterRule); image_height is the current image's, for the rows shown flipped. Every
// row is converted at every call, so a field changed in another way takes its edit's value
// again; no control is asked, and only the 2theta step's edit is written, when its
// rewritten text differs from the one it holds. Returns 0.
int32_t read_parameters(int32_t image_height);
// The same for one row alone (the peak list load reads the wave length so).
void read_parameter(const Parameter& p, int32_t image_height);

// The text the edit of a real or integer row holds, as committed.
const std::string& parameter_text(const Parameter& p);

// The value of the checked radio button of a choice row, -1 when none is checked.
int32_t checked_choice(const Parameter& p);

// 0 when the sector start and end edits form a valid pair, 1 otherwise (also for a text
// that is not a number).
int32_t check_sector_angles();

// 0 when the division angle edit holds an angle in (0, 360] that gives at most
// kMaxSectorCount sectors, 1 otherwise.
int32_t check_division_angle();
// True when the division angle edit holds an angle in (0, 360] that gives more sectors
// than kMaxSectorCount: the refusal then says how small the angle may be.
bool division_angle_below_limit();

// Writes the parameters a parameter file or an image load sets into their edits, each in
// the row's shown format.
void show_parameters_in_edits();
// Writes `text` into the edit of the row that holds `field`.
void show_parameter_text(double IntegrationParams::*field, const std::string& text);
void show_parameter_text(int32_t IntegrationParams::*field, const std::string& text);

// The text a script setter writes into a real parameter's edit: "%8.4f" when that text
// reads back as the same number, else the shortest general-format text that does, so that
// the next reading of the edits keeps the value the script set.
std::string parameter_edit_text(double value);

// A script setter: stores the value in the row's field and shows it in its control (reals
// with parameter_edit_text, integers with "%d", a choice checks the radio of the value,
// an index sets the combo's item, a header lock is set by 0 or 1 and left by other values);
// the control commits what it then holds. Nothing else is read or redrawn.
void set_real_parameter(const Parameter& p, double value);
void set_integer_parameter(const Parameter& p, int32_t value);

}  // namespace kestrin
