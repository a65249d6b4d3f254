// The installed dialogs implementation and the message-box helpers.
#include "platform/gui/message_dialogs.h"

namespace kgui {

namespace {

// Refuses every question: what a process without a user interface answers.
class RefusingDialogs : public Dialogs {
public:
  bool executeFile(TOpenDialog&, bool) override { return false; }
  int messageBox(const std::string&, const std::string&, TMsgDlgType,
                 TMsgDlgButtons buttons) override {
    // With no user to ask, the answer is the most refusing button offered: mrCancel if the bits
    // include mbCancel, else mrNo if they include mbNo, else mrOk; for example Yes|No|Cancel gives
    // mrCancel and Yes|No gives mrNo.
    return (buttons & (1u << mbCancel)) ? mrCancel : (buttons & (1u << mbNo)) ? mrNo : mrOk;
  }
  bool selectDirectory(const std::string&, std::string&) override { return false; }
  bool executeColor(TColor&) override { return false; }
  bool executePrint(TPrinter&) override { return false; }
};

RefusingDialogs g_refusing;
// Not owned; while it is null, dialogs() answers with g_refusing.
Dialogs* g_dialogs = nullptr;
std::string g_title;

}  // namespace

Dialogs& dialogs() { return g_dialogs ? *g_dialogs : g_refusing; }

Dialogs* setDialogs(Dialogs* d) {
  Dialogs* old = g_dialogs;
  g_dialogs = d;
  return old;
}

std::string applicationTitle() { return g_title; }
void setApplicationTitle(const std::string& title) { g_title = title; }

int messageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  // The caption is read at each call, so a title set later shows on every later box.
  return dialogs().messageBox(text, applicationTitle(), type, buttons);
}

void showMessage(const std::string& text) {
  dialogs().messageBox(text, applicationTitle(), mtCustom, 1u << mbOK);
}

}  // namespace kgui
