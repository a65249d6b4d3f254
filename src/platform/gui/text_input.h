// What the controls that take typed text share: the case their text keeps, and the input
// method settings the designer writes for them (kept and written back only).
#pragma once

#include "platform/classes/persistent.h"

class QLineEdit;

namespace kgui {

// Keeps the edit's text in one case (a TEditCharCase) as the user types or pastes, and
// changes the text it holds now.
void setEditCase(QLineEdit* edit, int char_case);

PropertyInfo imeModeProp();  // TImeMode, imDontCare unset
PropertyInfo imeNameProp();

}  // namespace kgui
