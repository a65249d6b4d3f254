// QtScriptUi: MessageBox flags to the GUI library's message boxes, the input dialogs run
// modally, and the code-page conversions at this edge.
#include "script/gui/qt_script_ui.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <set>

#include "base/cp932.h"
#include "platform/gui/app.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/list_controls.h"
#include "platform/gui/qt_convert.h"
#include "platform/gui/std_controls.h"
#include "script/builtins/cp932_chars.h"
#include "script/gui/prompt_forms.h"

namespace kestrin::script {
namespace {

using kestrin::cp932_to_utf8;
using kestrin::utf8_to_cp932;

// The library's button for a MessageBox button code.
kgui::TMsgDlgBtn ButtonOf(int32_t code) {
  // Any code other than the six listed falls to mbNo, so an unknown default-button code also
  // becomes No.
  switch (code) {
    case kIdOk: return kgui::mbOK;
    case kIdCancel: return kgui::mbCancel;
    case kIdAbort: return kgui::mbAbort;
    case kIdRetry: return kgui::mbRetry;
    case kIdIgnore: return kgui::mbIgnore;
    case kIdYes: return kgui::mbYes;
    default: return kgui::mbNo;
  }
}

// Only the icon bits count: the flags are masked with kMbIconMask first, and no icon, or an icon
// value other than the four listed, gives mtCustom.
kgui::TMsgDlgType KindOf(uint32_t flags) {
  switch (flags & kMbIconMask) {
    case kMbIconHand: return kgui::mtError;
    case kMbIconQuestion: return kgui::mtConfirmation;
    case kMbIconExclamation: return kgui::mtWarning;
    case kMbIconAsterisk: return kgui::mtInformation;
    default: return kgui::mtCustom;
  }
}

// The owner of the script's dialog forms is the application's main form when there is one, else
// the application itself, and null when there is no application instance.
kgui::TComponent* Owner() {
  kgui::TApplication* app = kgui::TApplication::instance();
  return app && app->mainForm() ? static_cast<kgui::TComponent*>(app->mainForm()) : app;
}

// A client size asked for by the script (0 keeps the form's own).
void Size(kgui::TForm& form, int32_t width, int32_t height) {
  // Zero or a negative value leaves that dimension as the form was built. Width and height are
  // checked separately, so a script may set only one of them.
  if (width > 0) form.setClientWidth(width);
  if (height > 0) form.setClientHeight(height);
}

// Runs a dialog form modally; true when it ended with OK.
bool RunModal(kgui::TForm& form, const std::string& caption) {
  // The caption arrives in CP932 and is converted before it reaches the form. Only mrOk counts as
  // success, so Cancel, closing the window or any other modal result gives false.
  form.setCaption(cp932_to_utf8(caption));
  return form.showModal() == kgui::mrOk;
}

// The memo's text: its lines with CR LF between them (none after the last).
std::string MemoText(kgui::TMemo& memo) {
  // When the text ends in CR LF, exactly one pair is dropped. For lines "a" and "b", "a\r\nb\r\n"
  // becomes "a\r\nb", and a memo whose last line is empty keeps one pair: "a\r\n\r\n" becomes
  // "a\r\n".
  std::string text = memo.text();
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

// The file dialog component of a request, its texts in UTF-8.
void Configure(kgui::TOpenDialog& dialog, const FileDialogRequest& r) {
  // Takes a TOpenDialog reference, so SaveFile passes its save dialog through here as well. Every
  // text of the request is CP932 and is converted on the way in.
  dialog.setTitle(cp932_to_utf8(r.title));
  dialog.setFileName(cp932_to_utf8(r.file_name));
  dialog.setInitialDir(cp932_to_utf8(r.initial_dir));
  dialog.setFilter(cp932_to_utf8(r.filter));
}

}  // namespace

// Keeps the virtual-key codes of the keys pressed in the application's windows; they are
// forgotten when released and when the application loses the focus (the release goes
// elsewhere then).
class KeyStateFilter : public QObject {
public:
  // Installed on the whole application, so it sees the key events of every window. Without an
  // application instance at construction nothing is installed, and Down answers false for every
  // key.
  KeyStateFilter() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
  }
  bool Down(int32_t vk) const { return keys_.count(vk) > 0; }

protected:
  // Never consumes an event: it records and then hands the event on to the base filter. A key with
  // no virtual-key code (0) is not recorded. Repeated presses insert a code the set already holds,
  // and auto-repeat releases are skipped, so a held key stays down.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (const int vk = kgui::virtualKey(static_cast<QKeyEvent*>(event)->key())) keys_.insert(vk);
        break;
      case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) keys_.erase(kgui::virtualKey(static_cast<QKeyEvent*>(event)->key()));
        break;
      // Releases that happen while another application has the focus never arrive here, so the
      // whole set is cleared rather than leaving keys down for good.
      case QEvent::ApplicationDeactivate: keys_.clear(); break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::set<int32_t> keys_;
};

// The filter lives as long as this object, so key tracking starts when the script UI is created.
QtScriptUi::QtScriptUi() : keys_(std::make_unique<KeyStateFilter>()) {}

QtScriptUi::~QtScriptUi() = default;

bool QtScriptUi::OpenFiles(const FileDialogRequest& request, bool multiple, std::vector<std::string>& files) {
  kgui::TOpenDialog dialog(nullptr);
  Configure(dialog, request);
  // A multiple-selection dialog gets ofAllowMultiSelect and a single-selection one
  // ofFileMustExist. Each option is a bit number, shifted into the set and added to the options
  // already there.
  dialog.setOptions(dialog.options() | (multiple ? 1u << kgui::ofAllowMultiSelect : 1u << kgui::ofFileMustExist));
  // On cancel the output vector is left untouched. Only after OK is it cleared and refilled with
  // the chosen names in CP932.
  if (!dialog.execute()) return false;
  files.clear();
  for (const std::string& f : dialog.files()->toVector()) files.push_back(utf8_to_cp932(f));
  return true;
}

bool QtScriptUi::SaveFile(const FileDialogRequest& request, std::string& file) {
  kgui::TSaveDialog dialog(nullptr);
  Configure(dialog, request);
  // On cancel, file keeps the value it came in with.
  if (!dialog.execute()) return false;
  file = utf8_to_cp932(dialog.fileName());
  return true;
}

bool QtScriptUi::OpenDocument(const std::string& target) {
  const QString text = kgui::qs(cp932_to_utf8(target));
  const QUrl url(text);
  // A scheme of one letter is a drive letter, so "c:\dir\a.txt" is opened as a local file. Text
  // with no valid scheme is taken as a path and made absolute against the current directory.
  const bool is_url = url.isValid() && url.scheme().size() > 1;  // "c:" is no scheme
  return QDesktopServices::openUrl(is_url ? url : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
}

bool QtScriptUi::ClipboardHasText() { return kgui::clipboardHasText(); }

std::string QtScriptUi::ClipboardText() { return utf8_to_cp932(kgui::clipboardText()); }

void QtScriptUi::SetClipboardText(const std::string& text) { kgui::setClipboardText(cp932_to_utf8(text)); }

// Shift, Control and Alt are read from the keyboard modifiers at call time, and the three mouse
// buttons from the GUI library's button state. Every other key is answered from the event filter's
// record, which only holds keys pressed in this application's windows.
bool QtScriptUi::KeyDown(int32_t virtual_key) {
  switch (virtual_key) {
    case kVkShift: return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case kVkControl: return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case kVkMenu: return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    case kVkLButton: return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case kVkRButton: return QGuiApplication::mouseButtons() & Qt::RightButton;
    case kVkMButton: return QGuiApplication::mouseButtons() & Qt::MiddleButton;
    default: return keys_ && keys_->Down(virtual_key);
  }
}

// Screen coordinates of the pointer. Reading them cannot fail, so the result is always true.
bool QtScriptUi::CursorPos(int32_t& x, int32_t& y) {
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
  return true;
}

// Each button code selected by the flags sets its bit in the button set. The active window is held
// in a QPointer, so a window destroyed while the box was up is not reactivated; otherwise the
// focus goes back to it afterwards.
int32_t QtScriptUi::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  kgui::TMsgDlgButtons buttons = 0;
  for (int32_t code : MessageBoxButtons(flags)) buttons |= 1u << ButtonOf(code);
  QPointer<QWidget> active = QApplication::activeWindow();
  // A result of mrNone, meaning the box was closed without pressing a button, is replaced by the
  // code that MessageBoxClosed gives for the flags.
  const int result = kgui::dialogs().messageBoxWithDefault(cp932_to_utf8(text), cp932_to_utf8(caption), KindOf(flags),
                                                          buttons, ButtonOf(MessageBoxDefault(flags)));
  if (active) active->activateWindow();
  // The library's mr values are the MessageBox codes.
  return result == kgui::mrNone ? MessageBoxClosed(flags) : result;
}

bool QtScriptUi::Prompt(const PromptRequest& request, std::string& text) {
  TfrmPrompt form(Owner());
  form.lblText->setCaption(cp932_to_utf8(request.text));
  form.edtPrompt->setText(cp932_to_utf8(request.value));
  // The password character is one CP932 byte, converted to its Unicode code point. A byte of 0
  // turns masking off, and a byte whose conversion gives 0 falls back to '*'.
  const uint32_t mask = Cp932ToUnicode(static_cast<unsigned char>(request.password_char));
  form.edtPrompt->setPasswordChar(request.password_char == 0 ? 0 : static_cast<int>(mask ? mask : '*'));
  // Only the width is taken from the request; the height stays as the form was built.
  Size(form, request.width, 0);
  if (!RunModal(form, request.caption)) return false;
  text = utf8_to_cp932(form.edtPrompt->text());
  return true;
}

bool QtScriptUi::TextArea(const TextAreaRequest& request, std::string& text) {
  TfrmTextArea form(Owner());
  form.lblText->setCaption(cp932_to_utf8(request.text));
  // An empty value sets no lines, so the memo stays as it was created.
  if (!request.value.empty()) form.mmText->lines()->setText(cp932_to_utf8(request.value));
  Size(form, request.width, request.height);
  if (!RunModal(form, request.caption)) return false;
  text = utf8_to_cp932(MemoText(*form.mmText));
  return true;
}

bool QtScriptUi::CheckList(const CheckListRequest& request, std::vector<bool>& checked) {
  TfrmCheckList form(Owner());
  form.lblText->setCaption(cp932_to_utf8(request.text));
  // The items are appended to the list. checked supplies the starting states: entries past the
  // item count are ignored, and items past the end of checked keep the list's own state.
  kgui::TStrings& items = *form.lbCheck->items();
  for (const std::string& item : request.items) items.add(cp932_to_utf8(item));
  for (int i = 0; i < items.count() && static_cast<size_t>(i) < checked.size(); ++i)
    form.lbCheck->setChecked(i, checked[static_cast<size_t>(i)]);
  // An index outside 0..count-1, such as -1, selects nothing here.
  if (request.item_index >= 0 && request.item_index < items.count()) form.lbCheck->setItemIndex(request.item_index);
  Size(form, request.width, request.height);
  // An empty caption falls back to the application title.
  if (!RunModal(form, request.caption.empty() ? ApplicationTitle() : request.caption)) return false;
  // After OK the vector is rebuilt with exactly one entry per item. After cancel it keeps whatever
  // the caller passed in.
  checked.assign(static_cast<size_t>(items.count()), false);
  for (int i = 0; i < items.count(); ++i) checked[static_cast<size_t>(i)] = form.lbCheck->checked(i);
  return true;
}

bool QtScriptUi::SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
  // The dialog starts at the directory passed in directory when that names an existing directory,
  // and at root otherwise. The error-code form of is_directory keeps a bad path from throwing. On
  // success, directory is set from start, the string handed to selectDirectory.
  std::string start = cp932_to_utf8(directory);
  std::error_code ec;
  if (start.empty() || !std::filesystem::is_directory(start, ec)) start = cp932_to_utf8(root);
  if (!kgui::dialogs().selectDirectory(cp932_to_utf8(caption), start)) return false;
  directory = utf8_to_cp932(start);
  return true;
}

std::string QtScriptUi::ApplicationTitle() { return utf8_to_cp932(kgui::applicationTitle()); }

// Gives 0 when there is no application instance. MainFormWindowHandle below also gives 0 when
// there is no main form.
int32_t ApplicationWindowHandle() {
  kgui::TApplication* app = kgui::TApplication::instance();
  return app ? static_cast<int32_t>(app->handle()) : 0;
}

int32_t MainFormWindowHandle() {
  kgui::TApplication* app = kgui::TApplication::instance();
  return app && app->mainForm() ? static_cast<int32_t>(app->mainForm()->handle()) : 0;
}

}  // namespace kestrin::script
