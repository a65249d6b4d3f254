// Common dialogs and message boxes behind one interface, so that tests answer them from a
// script, and the platform's message-box helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/classes/graphics.h"

namespace kgui {

class TPrinter;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = uint32_t;  // bits of TMsgDlgBtn
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
              mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

class TOpenDialog;

// Every modal question the library asks goes through here. The product installs the Qt
// implementation; tests install ScriptedDialogs.
class Dialogs {
public:
  virtual ~Dialogs() = default;
  // Runs an open (save = false) or save dialog from the component's properties. While it
  // is open it reports the user's moves to the component (enterFolder, select,
  // chooseType); when the user confirms it calls confirm(), which sets FileName, Files and
  // FilterIndex and may keep the dialog open. True when it closed confirmed.
  virtual bool executeFile(TOpenDialog& dialog, bool save) = 0;
  // A message box; returns the mr* value of the button chosen.
  virtual int messageBox(const std::string& text, const std::string& caption, TMsgDlgType type,
                         TMsgDlgButtons buttons) = 0;
  // The same with the button that Enter chooses (a TMsgDlgBtn among `buttons`).
  virtual int messageBoxWithDefault(const std::string& text, const std::string& caption, TMsgDlgType type,
                                    TMsgDlgButtons buttons, TMsgDlgBtn default_button) {
    (void)default_button;
    return messageBox(text, caption, type, buttons);
  }
  virtual bool selectDirectory(const std::string& caption, std::string& directory) = 0;
  virtual bool executeColor(TColor& color) = 0;
  // Lets the user choose a font, starting from `font`; on acceptance sets its name, size
  // and style. With `apply` the dialog has an Apply button, which sets the font chosen so
  // far and calls apply. An implementation without a font dialog refuses.
  virtual bool executeFont(TFont& font, const std::function<void()>& apply) {
    (void)font;
    (void)apply;
    return false;
  }
  // Lets the user choose and set up the printer; false when cancelled.
  virtual bool executePrint(TPrinter& printer) = 0;
};

// The installed implementation; a process without one refuses every question.
Dialogs& dialogs();
// Installs d (not owned; nullptr restores the refusing default) and returns the previous one.
Dialogs* setDialogs(Dialogs* d);

// The platform's helpers: MessageDlg with the application title as caption, ShowMessage.
int messageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
void showMessage(const std::string& text);
// The application's title for captions; set by the application object.
std::string applicationTitle();
void setApplicationTitle(const std::string& title);

}  // namespace kgui
