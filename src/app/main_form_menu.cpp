// TfrmMain's main menu: every item and the one call or window it stands for.
#include <QWidget>

#include "analysis/fine_curved_histograms.h"
#include "analysis/peak_search.h"
#include "analysis/peak_table.h"
#include "analysis/sectored_histogram.h"
#include "app/batch_files_form.h"
#include "app/bg_form.h"
#include "app/cake_form.h"
#include "app/form_lookup.h"
#include "app/image_form.h"
#include "app/image_spread_form.h"
#include "app/log_window.h"
#include "app/main_form.h"
#include "app/mask_form.h"
#include "app/merge_image_form.h"
#include "app/nax_graph_form.h"
#include "app/option_forms.h"
#include "app/osc_ana_form.h"
#include "app/peak_fitting_form.h"
#include "app/peak_form.h"
#include "app/placeholder_forms.h"
#include "app/spot_analyze_form.h"
#include "app/spot_form.h"
#include "commands/dispatch.h"
#include "commands/file_commands.h"
#include "commands/histogram_commands.h"
#include "commands/image_form_commands.h"
#include "commands/main_form_commands.h"
#include "commands/nax_graph_commands.h"
#include "commands/peak_form_commands.h"
#include "commands/print_commands.h"
#include "ports/names/main_form_names.h"
#include "ports/names/script_form_names.h"
#include "ports/ports.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// A menu item that shows the window of class Form.
template <class Form>
TNotifyEvent shows() {
  // The window is looked up with form_of at each click, so a window that form_of cannot find makes
  // the click do nothing; the sender is not used.
  return [](TComponent*) {
    if (Form* f = form_of<Form>()) f->showForm();
  };
}

// Adapts a plain function with no arguments into a click handler; the sender is dropped.
TNotifyEvent call(void (*fn)()) {
  return [fn](TComponent*) { fn(); };
}

// Brings a shown window back in front of the others, out of its minimised state.
void bring_back(TForm* f) {
  // A hidden or absent window is left as it is, so this never shows a window by itself; showing is
  // done first by brings_back.
  if (!f || !f->visible()) return;
  // Restored from minimised before raising, so the raise and the focus act on a window that is on
  // screen.
  restore_minimised(f);
  QWidget* w = f->widget();
  w->raise();
  w->activateWindow();
}

// A Window menu item: shows the window of class Form (through `show` when given) and brings
// it back.
template <class Form>
TNotifyEvent brings_back(TNotifyEvent show = nullptr) {
  // The show step comes first so that the window is already visible when bring_back checks it;
  // otherwise a hidden window would be skipped and stay hidden. A given `show` command does the
  // showing in place of showForm.
  return [show](TComponent* sender) {
    if (show) show(sender);
    else if (Form* f = form_of<Form>()) f->showForm();
    bring_back(form_of<Form>());
  };
}

}  // namespace

// Appends a top-level menu to MainMenu1, so the call order in createMenu is the left-to-right
// order of the bar; MainMenu1 must exist before the first call.
TMenuItem* TfrmMain::addMenu(const char* caption) {
  auto* m = new TMenuItem(this);
  m->setCaption(caption);
  MainMenu1->items()->add(m);
  return m;
}

// Items are owned by the form. A null handler with `enabled` false gives a greyed item that does
// nothing; a null handler left enabled gives a clickable item with no effect.
TMenuItem* TfrmMain::addItem(TMenuItem* menu, const char* caption, TNotifyEvent handler, bool enabled) {
  auto* item = new TMenuItem(this);
  item->setCaption(caption);
  item->setEnabled(enabled);
  item->OnClick = std::move(handler);
  menu->add(item);
  return item;
}

// Captions must match exactly, accelerator marks included (ask for "Exit(&X)", not "Exit"). Every
// top-level menu with the caption is searched in order and the first matching item is returned;
// only the second level is searched, and nullptr means no match.
TMenuItem* TfrmMain::menuItem(const std::string& menu, const std::string& item) const {
  TMenuItem* root = MainMenu1->items();
  for (int i = 0; i < root->count(); ++i) {
    if (root->items(i)->caption() != menu) continue;
    for (int j = 0; j < root->items(i)->count(); ++j)
      if (root->items(i)->items(j)->caption() == item) return root->items(i)->items(j);
  }
  return nullptr;
}

// MainMenu1 is created first because addMenu adds to it. The bar ends up as File, Tool, Window,
// IPmain, Curved IP, Help, and is set on the form only once it is complete.
void TfrmMain::createMenu() {
  MainMenu1 = new TMainMenu(this);
  MainMenu1->setName(std::string(frmMain::MainMenu1.control));
  createFileMenu();
  createToolMenu();
  createWindowMenu();
  createAnalysisMenus();
  createHelpMenu();
  setMenu(MainMenu1);
}

void TfrmMain::createFileMenu() {
  TMenuItem* m = addMenu("File");
  addItem(m, "Load Image", call(&load_image_command));
  addItem(m, "Save Image", call(&save_img_command));
  addItem(m, "Load Intensity", call(&load_nax_dialog));
  addItem(m, "Save Intensity", call(&save_nax_dialog));
  addItem(m, "Load Mask Data", call(&load_mask_dialog));
  addItem(m, "Save Mask Data", call(&save_mask_dialog));
  addItem(m, "Load Param", call(&load_param_dialog));
  addItem(m, "Save Param", call(&save_param_dialog));
  // The message is modal and offers only OK, so the import always runs after it is closed. `1u <<
  // mbOK` builds the button set as a bit mask.
  addItem(m, "Import Mask File(BMP)", [](TComponent*) {
    dialogs().messageBox("24bit BMP. True red pixel is considered to be a mask.", "Import Mask File",
                         mtInformation, 1u << mbOK);
    import_mask_command();
  });
  addItem(m, "Print Image", call(&print_image_command));
  addItem(m, "Print Graph", call(&print_graph_command));
  addItem(m, "Load RingRemove File", nullptr, false);
  addItem(m, "Exit(&X)", [this](TComponent*) { close(); });  // closing saves the settings
}

void TfrmMain::createToolMenu() {
  TMenuItem* m = addMenu("Tool");
  addItem(m, "Straight line integration", call(&straight_line_integration));
  // Five greyed items with no handler, kept in the menu for their captions only.
  for (const char* c : {"平行移動", "画像反転", "画像演算", "補正計算", "画像積算"}) addItem(m, c, nullptr, false);
  addItem(m, "Calculate wave length", call(&calc_wave_length_command));
  // Script is shown by its form name through show_window, not through form_of.
  addItem(m, "Script", [](TComponent*) { show_window(frmScript::form); });
  addItem(m, "Cake", shows<TfrmCake>());
  addItem(m, "Option", shows<TfrmOption>());
  addItem(m, "Option(Color)", shows<TfrmOptionColor>());
}

void TfrmMain::createWindowMenu() {
  TMenuItem* m = addMenu("Window");
  addItem(m, "Image", brings_back<TfrmImage>());
  addItem(m, "Intensity", brings_back<TfrmNaxGraph>());
  // Peaks and Spot pass their own command to do the showing; brings_back then raises the window it
  // shows.
  addItem(m, "Peaks", brings_back<TfrmPeak>(call(&show_peak_list)));
  addItem(m, "Log", brings_back<TfrmLog>());
  addItem(m, "Fitting", brings_back<TfrmPeakFitting>());
  addItem(m, "Back Ground", brings_back<TfrmBG>());
  addItem(m, "Spot", brings_back<TfrmSpot>(call(&show_spot_list_command)));
  addItem(m, "OscAna", brings_back<TfrmOscAna>());
  addItem(m, "Spot Analyze", brings_back<TfrmSpotAnalyze>());
  addItem(m, "Merge Image", brings_back<TfrmMergeImage>());
  // Wired like the other Window items, but created disabled.
  addItem(m, "Mask", brings_back<TfrmMask>(), false);
  addItem(m, "BatchFile", brings_back<TfrmBatchFiles>());
  addItem(m, "Spread Image", brings_back<TfrmImageSpread>());
}

void TfrmMain::createAnalysisMenus() {
  TMenuItem* m = addMenu("IPmain");
  // A lambda rather than call(), because this command takes an argument.
  addItem(m, "Find Center", [](TComponent*) { find_center_command(true); });
  addItem(m, "Angle - Intensity", call(&angle_intensity_command));
  addItem(m, "Pixel - Intensity", call(&pixel_intensity_command));
  addItem(m, "Automatic analysis", call(&auto_analysis_command));
  addItem(m, "Find Spots", [](TComponent*) { find_spot_command(); });
  addItem(m, "Sectoring", call(&sectoring_command));
  addItem(m, "Peak search", call(&peak_search_or_say_why));
  addItem(m, "Calc Tilt", call(&calc_tilt_or_say_why));
  addItem(m, "Angle - Intensity(fine)", call(&fine_angle_intensity_command));
  addItem(m, "Spot search", call(&spot_search_command));
  addItem(m, "Find Center(without direct)", call(&find_center_without_direct_command));
  // Curved IP is its own top-level menu; it is built here so that it sits right after IPmain.
  TMenuItem* curved = addMenu("Curved IP");
  addItem(curved, "Angle - Intensity", call(&curved_angle_intensity_command));
}

void TfrmMain::createHelpMenu() {
  TMenuItem* m = addMenu("Help");
  // Enabled but with no handler, so clicking it does nothing.
  addItem(m, "Help(&H)", nullptr);
  addItem(m, "Version Information(&A)", [](TComponent*) { showMessage("KES for Windows. Version 2014.11.20"); });
}

}  // namespace kestrin::app
