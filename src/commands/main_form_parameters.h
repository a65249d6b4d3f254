// What the main window's parameter controls do, without the widgets: the edits' commit rule,
// the region radios, the rectangle-mode radios and the direction combo, and a choice row set
// as a script sets it. Every recorded line goes to the macro list.
#pragma once

#include <cstdint>

#include "model/parameter_table.h"
#include "ports/controls.h"

namespace kestrin {

// A key pressed in a parameter edit. Enter with an image loaded runs read_parameters,
// redraws the image and then records the setter line of the edit's row of the parameter
// table with its text as typed, or the shortest text of its value where the script lexer
// would not read the typed text as that number (recorded_number); no line for a row
// without a script name. Anything else does nothing (the text is taken at the next
// analysis).
void parameter_edit_key(ControlName edit, int key);

// A choice row (the region or the rectangle mode) set as a script setter sets it: the value
// into the model and its radio button checked. True when that button was not checked
// before, which is when a click command is due; the button's own click handler does not
// run it.
bool set_choice(const Parameter& row, int32_t value);
// The same, then the click command of the radio button that became checked, as a user's
// click runs it.
void choose_choice(const Parameter& row, int32_t value);
// choose_choice for the value that one radio button of a choice row stands for.
void choose_radio(ControlName radio);

// The region radios (0 rectangle, 1 sector, 2 sectored division), the rectangle-mode
// radios (0 direction, 1 angle) and the direction combo. A radio's choice is committed to
// the model first. Nothing else happens while the settings are being loaded; otherwise: the
// mode is set, read_parameters runs, the image is redrawn and the line is recorded.
void region_radio_clicked(int32_t mode);
void rect_mode_radio_clicked(int32_t mode);
void direction_changed();

}  // namespace kestrin
