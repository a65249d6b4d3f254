// The ports over the program's windows.
#include "app/window_ports.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>
#include <vector>

#include "app/bg_form.h"
#include "app/cake_form.h"
#include "app/form_lookup.h"
#include "app/image_form.h"
#include "app/mask_form.h"
#include "app/nax_graph_form.h"
#include "app/osc_ana_form.h"
#include "app/peak_fitting_form.h"
#include "app/peak_form.h"
#include "app/placeholder_forms.h"
#include "app/printing.h"
#include "app/spot_analyze_form.h"
#include "app/spot_form.h"
#include "app/window_placement.h"
#include "commands/headless_ports.h"
#include "commands/wiring.h"
#include "platform/gui/app.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/guard.h"
#include "platform/gui/list_controls.h"
#include "platform/gui/std_controls.h"
#include "ports/names/bg_form_names.h"
#include "ports/names/log_window_names.h"
#include "ports/names/main_form_names.h"
#include "ports/names/osc_ana_form_names.h"
#include "ports/names/spot_analyze_form_names.h"
#include "ports/names/spot_form_names.h"
#include "ports/ports.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// Finds the form, then the component by name; the result is null when the form is not found, or
// when the component is missing or is not a TOpenDialog, because the dynamic_cast yields null.
// Every caller takes null to mean that there is no dialog: run returns an empty string and the
// filter index readers return -1.
TOpenDialog* dialog_of(ControlName name) {
  TForm* main = find_form(name.form);
  return main ? dynamic_cast<TOpenDialog*>(main->findComponent(name.control)) : nullptr;
}

// Rebuilds the option set from nothing, so option bits the dialog held before are dropped; each
// setup flag becomes the bit at its enumerator's position. For example, must_exist and
// multi_select alone give (1 << ofFileMustExist) | (1 << ofAllowMultiSelect). The folder, file
// name, filter, extension and filter index are then written over the component's own values.
void apply(TOpenDialog& d, const FileDialogSetup& s) {
  uint32_t options = 0;
  if (s.must_exist) options |= 1u << ofFileMustExist;
  if (s.overwrite_prompt) options |= 1u << ofOverwritePrompt;
  if (s.multi_select) options |= 1u << ofAllowMultiSelect;
  d.setOptions(options);
  d.setInitialDir(s.folder);
  d.setFileName(s.file_name);
  d.setFilter(s.filter);
  d.setDefaultExt(s.default_ext);
  d.setFilterIndex(s.filter_index);
}

// Reads back the fields that apply writes; with no dialog, the default-constructed setup is
// returned unchanged.
FileDialogSetup state_of(const TOpenDialog* d) {
  FileDialogSetup s;
  if (!d) return s;
  s.folder = d->initialDir();
  s.file_name = d->fileName();
  s.filter = d->filter();
  s.default_ext = d->defaultExt();
  s.filter_index = d->filterIndex();
  s.must_exist = d->options() & (1u << ofFileMustExist);
  s.overwrite_prompt = d->options() & (1u << ofOverwritePrompt);
  return s;
}

// Returns the dialog's file name only when execute() reports acceptance. Cancelling and having no
// dialog of that name both give an empty string, so a caller cannot tell the two apart.
std::string run(ControlName name, const FileDialogSetup& s) {
  TOpenDialog* d = dialog_of(name);
  if (!d) return {};
  apply(*d, s);
  return d->execute() ? d->fileName() : std::string();
}

}  // namespace

// A function-local static, built on the first call and returned by every call, so window_ports()
// and each watch_control report all reach the same object.
WindowControls& window_controls() {
  static WindowControls controls;
  return controls;
}

// Qt signals a change of an edit's text, a button's check and a combo box's index only when
// the value differs, whether code or the user changed it, and after the widget holds it.
void watch_control(TControl* control, ControlName name) {
  // Every signal handler below reports through this lambda, which passes the name and the new
  // value to the controls' change listener inside guarded.
  auto tell = [name](const ControlValue& value) { guarded([&] { window_controls().changed(name, value); }); };
  QWidget* w = control->widget();
  // The TEdit test comes first, and its handler reads the text back through the TEdit rather than
  // the signal argument. Buttons report checked and combo boxes report index; each connection uses
  // the widget as its context, so Qt drops it with the widget. Any other widget throws logic_error
  // at once, when the watch is set up.
  if (auto* e = dynamic_cast<TEdit*>(control))
    QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, w, [e, tell] {
      const std::string text = e->text();
      tell({.text = text});
    });
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    QObject::connect(b, &QAbstractButton::toggled, b, [tell](bool on) { tell({.checked = on}); });
  else if (auto* c = qobject_cast<QComboBox*>(w))
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [tell](int index) { tell({.index = index}); });
  else
    throw std::logic_error("no change to watch on " + to_string(name));
}

// A missing form or a TPlaceholderForm gives null, which each reader and writer below routes to
// headless_controls(). A built form that lacks the named component, or whose component is not a
// TControl, throws instead.
TControl* WindowControls::find(ControlName name) {
  TForm* form = find_form(name.form);
  if (!form || dynamic_cast<TPlaceholderForm*>(form)) return nullptr;
  auto* control = dynamic_cast<TControl*>(form->findComponent(name.control));
  if (!control) throw std::logic_error("no control " + to_string(name));
  return control;
}

// Tries the edit, combo box and memo text in that order, then the caption of any other built
// control; only a null control (a form not built) falls through to the headless value.
std::string WindowControls::read_text(ControlName name) const {
  TControl* c = find(name);
  if (auto* e = dynamic_cast<TEdit*>(c)) return e->text();
  if (auto* b = dynamic_cast<TComboBox*>(c)) return b->text();
  if (auto* m = dynamic_cast<TMemo*>(c)) return m->text();
  if (c) return c->caption();
  return headless_controls().text(name);
}

// Edits and memos take setText, every other built control takes setCaption, and only a form that
// is not built writes the headless store.
void WindowControls::write_text(ControlName name, std::string_view text) {
  TControl* c = find(name);
  if (auto* e = dynamic_cast<TEdit*>(c)) e->setText(std::string(text));
  else if (auto* m = dynamic_cast<TMemo*>(c)) m->setText(std::string(text));
  else if (c) c->setCaption(std::string(text));
  else headless_controls().set_text(name, text);
}

// A built control that is neither a check box nor a radio button reads false; it does not read the
// headless value.
bool WindowControls::read_checked(ControlName name) const {
  TControl* c = find(name);
  if (auto* b = dynamic_cast<TCheckBox*>(c)) return b->checked();
  if (auto* r = dynamic_cast<TRadioButton*>(c)) return r->checked();
  return c ? false : headless_controls().checked(name);
}

// A built control of any other kind leaves the write without effect.
void WindowControls::write_checked(ControlName name, bool on) {
  TControl* c = find(name);
  if (auto* b = dynamic_cast<TCheckBox*>(c)) b->setChecked(on);
  else if (auto* r = dynamic_cast<TRadioButton*>(c)) r->setChecked(on);
  else if (!c) headless_controls().set_checked(name, on);
}

// A combo box, list box or radio group each report their own itemIndex; any other built control
// gives -1, and only a form that is not built reads the headless value.
int WindowControls::read_item_index(ControlName name) const {
  TControl* c = find(name);
  if (auto* b = dynamic_cast<TComboBox*>(c)) return b->itemIndex();
  if (auto* l = dynamic_cast<TListBox*>(c)) return l->itemIndex();
  if (auto* g = dynamic_cast<TRadioGroup*>(c)) return g->itemIndex();
  return c ? -1 : headless_controls().item_index(name);
}

// Mirrors read_item_index: other built controls ignore the index, and only forms that are not
// built store it headlessly.
void WindowControls::write_item_index(ControlName name, int index) {
  TControl* c = find(name);
  if (auto* b = dynamic_cast<TComboBox*>(c)) b->setItemIndex(index);
  else if (auto* l = dynamic_cast<TListBox*>(c)) l->setItemIndex(index);
  else if (auto* g = dynamic_cast<TRadioGroup*>(c)) g->setItemIndex(index);
  else if (!c) headless_controls().set_item_index(name, index);
}

// Each pump call does nothing when no TApplication instance exists, as in runs without windows.
void WindowEventPump::process_messages() {
  if (TApplication* app = TApplication::instance()) app->processMessages();
}

// With no application, this reports false, so waits that poll it keep going.
bool WindowEventPump::terminated() const {
  const TApplication* app = TApplication::instance();
  return app && app->terminated();
}

void WindowEventPump::wait_until(const std::function<bool()>& done) {
  if (TApplication* app = TApplication::instance()) app->waitUntil(done);
}

// An empty name passes null, which clears the front form.
void WindowEventPump::keep_in_front(std::string_view form) {
  if (TApplication* app = TApplication::instance()) app->setFrontForm(form.empty() ? nullptr : find_form(form));
}

// The button set is a bit mask of the two button enumerators; only a Yes answer confirms.
bool WindowPrompts::confirm(std::string_view question) {
  return messageDlg(std::string(question), mtConfirmation, (1u << mbYes) | (1u << mbNo)) == mrYes;
}

// Any result other than Yes or No, such as the box closed without either button, counts as
// dismissed.
YesNo WindowPrompts::ask_yes_no(std::string_view question) {
  const int answer = messageDlg(std::string(question), mtConfirmation, (1u << mbYes) | (1u << mbNo));
  return answer == mrYes ? YesNo::kYes : answer == mrNo ? YesNo::kNo : YesNo::kDismissed;
}

void WindowPrompts::message(std::string_view text) { showMessage(std::string(text)); }

// Both runs go through the main window's shared components, so the filter index the user picked
// stays on the component for open_filter_index and save_filter_index to read later.
std::string WindowFileDialogs::run_open(const FileDialogSetup& s) { return run(frmMain::opdFileSelect, s); }
std::string WindowFileDialogs::run_save(const FileDialogSetup& s) { return run(frmMain::svdFileSelect, s); }

int WindowFileDialogs::open_filter_index() const {
  TOpenDialog* d = dialog_of(frmMain::opdFileSelect);
  return d ? d->filterIndex() : -1;
}

int WindowFileDialogs::save_filter_index() const {
  TOpenDialog* d = dialog_of(frmMain::svdFileSelect);
  return d ? d->filterIndex() : -1;
}

void WindowFileDialogs::set_open_filter_index(int index) {
  if (TOpenDialog* d = dialog_of(frmMain::opdFileSelect)) d->setFilterIndex(index);
}

void WindowFileDialogs::set_save_filter_index(int index) {
  if (TOpenDialog* d = dialog_of(frmMain::svdFileSelect)) d->setFilterIndex(index);
}

// The choice starts with the requested filter index, so a missing dialog returns no files and that
// index. Otherwise the dialog's own index is read back whether the dialog was accepted or
// cancelled. With multi_select, every entry of files() is taken; when that yields none, or without
// multi_select, a non-empty fileName() becomes the single file.
FileDialogChoice WindowFileDialogs::run_window_dialog(ControlName dialog, const FileDialogSetup& s) {
  FileDialogChoice choice{{}, s.filter_index};
  TOpenDialog* d = dialog_of(dialog);
  if (!d) return choice;
  apply(*d, s);
  if (d->execute()) {
    if (s.multi_select)
      for (int i = 0; i < d->files()->count(); ++i) choice.files.push_back(d->files()->get(i));
    if (choice.files.empty() && !d->fileName().empty()) choice.files.push_back(d->fileName());
  }
  choice.filter_index = d->filterIndex();
  return choice;
}

// The folder is both the starting folder and, on success, the chosen one.
bool WindowFileDialogs::select_folder(std::string_view caption, std::string& folder) {
  return dialogs().selectDirectory(std::string(caption), folder);
}

FileDialogSetup WindowFileDialogs::open_state() const { return state_of(dialog_of(frmMain::opdFileSelect)); }
FileDialogSetup WindowFileDialogs::save_state() const { return state_of(dialog_of(frmMain::svdFileSelect)); }

namespace {

// A window port whose only request so far is showing the window.
template <class Port>
class FormPort : public Port {
public:
  // The port keeps only a view of the form name, so the string it refers to must outlive the port,
  // which here is a function-local static.
  explicit FormPort(std::string_view form) : form_(form) {}
  void show() override { show_window(form_); }

private:
  std::string_view form_;
};

class LogFormPort : public FormPort<LogWindowPort> {
public:
  using FormPort::FormPort;
  void bring_into_view() override {
    // Does nothing until the log form exists, then shows it through showInactive rather than show.
    if (TForm* f = find_form(frmLog::form)) f->showInactive();
  }
};

class BgFormPort : public FormPort<BgWindowPort> {
public:
  using FormPort::FormPort;
  // Each request goes to the TfrmBG instance when form_of finds one; before that window exists,
  // the request does nothing.
  void bg_image_resized() override {
    if (auto* f = form_of<TfrmBG>()) f->bg_image_resized();
  }
  void redraw_bg_view() override {
    if (auto* f = form_of<TfrmBG>()) f->redraw_bg_view();
  }
  void set_caption(std::string_view caption) override {
    if (auto* f = form_of<TfrmBG>()) f->setCaption(std::string(caption));
  }
};

class SpotFormPort : public FormPort<SpotWindowPort> {
public:
  using FormPort::FormPort;
  void show_spot_list() override {
    if (auto* f = form_of<TfrmSpot>()) f->show_spot_list();
  }
  void select_row(int32_t row) override {
    if (auto* f = form_of<TfrmSpot>()) f->select_row(row);
  }
  // The rows are the top and bottom rows of the grid's selection; {-1, -1} when the spot window is
  // not there.
  std::pair<int32_t, int32_t> selected_rows() const override {
    auto* f = form_of<TfrmSpot>();
    if (!f) return {-1, -1};
    const TGridRect r = f->sgridSpotList->selection();
    return {r.top, r.bottom};
  }
};

class SpotAnalysisFormPort : public FormPort<SpotAnalysisWindowPort> {
public:
  using FormPort::FormPort;
  void show_grid() override {
    if (auto* f = form_of<TfrmSpotAnalyze>()) f->show_grid();
  }
  void grid_cell_changed(int32_t column, int32_t row) override {
    if (auto* f = form_of<TfrmSpotAnalyze>()) f->show_cell(column, row);
  }
  void enable_runs(bool on) override {
    if (auto* f = form_of<TfrmSpotAnalyze>()) f->enable_runs(on);
  }
  // Pushes the visible result windows off the analysis window and the main window. Each moved
  // window's new frame joins placed before the next one moves, so later windows keep clear of
  // earlier ones as well. Hidden or missing windows are skipped and add no rectangle.
  void uncover() override {
    auto* analysis = form_of<TfrmSpotAnalyze>();
    if (!analysis) return;
    // The analysis window first, then the main window, then the results already moved.
    std::vector<QRect> placed = {frame_of(*analysis)};
    if (const TApplication* app = TApplication::instance(); app && app->mainForm())
      placed.push_back(frame_of(*app->mainForm()));
    TForm* results[] = {form_of<TfrmNaxGraph>(), form_of<TfrmPeak>(), form_of<TfrmPeakFitting>()};
    for (TForm* f : results) {
      if (!f || !f->visible()) continue;
      move_clear_of(*f, placed);
      placed.push_back(frame_of(*f));
    }
  }
};

class OscFormPort : public FormPort<OscWindowPort> {
public:
  using FormPort::FormPort;
  void show_spot_reference() override {
    if (auto* f = form_of<TfrmOscAna>()) f->show_spot_reference();
  }
};

}  // namespace

// The statics are built on the first call, so every call returns a Ports whose pointers are the
// same objects; the graph, peak, fit and cake ports come from their own accessor functions.
Ports window_ports() {
  // Process-wide, like the windows they reach: no port holds state of its own (the controls'
  // change listener is set again at each wiring), and each finds its window at each call.
  WindowControls& controls = window_controls();
  static WindowFileDialogs file_dialogs;
  static WindowPrompts prompts;
  static WindowEventPump events;
  static LogFormPort log_window(frmLog::form);
  static ImageFormPort image_window;
  static BgFormPort bg_window(frmBG::form);
  static SpotFormPort spot_window(frmSpot::form);
  static SpotAnalysisFormPort spot_analysis_window(frmSpotAnalyze::form);
  static OscFormPort osc_window(frmOscAna::form);
  static MaskFormPort mask_window;
  static WindowPrinting printing;
  Ports p;
  p.controls = &controls;
  p.file_dialogs = &file_dialogs;
  p.prompts = &prompts;
  p.events = &events;
  p.log_window = &log_window;
  p.image_window = &image_window;
  p.graph_window = &nax_graph_port();
  p.peak_window = &peak_list_port();
  p.fit_window = &peak_fitting_port();
  p.bg_window = &bg_window;
  p.spot_window = &spot_window;
  p.spot_analysis_window = &spot_analysis_window;
  p.osc_window = &osc_window;
  p.cake_window = &cake_port();
  p.mask_window = &mask_window;
  p.printing = &printing;
  return p;
}

// Hands the full set to wire_program; remove_window_ports returns to the headless set.
void install_window_ports() { wire_program(window_ports()); }

void remove_window_ports() { reset_headless_ports(); }

}  // namespace kestrin::app
