// The names of the script dialogs' forms and controls (prompt, textArea and checkList), by
// which the dialogs are built and their controls are found.
#pragma once

namespace kestrin::script::prompt_names {

inline constexpr char frmPrompt[] = "frmPrompt";
inline constexpr char frmTextArea[] = "frmTextArea";
inline constexpr char frmCheckList[] = "frmCheckList";

// Controls; each dialog has the text, OK and Cancel, and one of the entry controls.
inline constexpr char lblText[] = "lblText";
inline constexpr char edtPrompt[] = "edtPrompt";
inline constexpr char mmText[] = "mmText";
inline constexpr char lbCheck[] = "lbCheck";
inline constexpr char btnOK[] = "btnOK";
inline constexpr char btnCancel[] = "btnCancel";
inline constexpr char btnClear[] = "btnClear";

}  // namespace kestrin::script::prompt_names
