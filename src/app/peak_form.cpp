// The peak list window: building it and one call per button into the peak commands.
#include "app/peak_form.h"

#include "analysis/peak_table.h"
#include "app/form_colours.h"
#include "app/form_lookup.h"
#include "commands/file_commands.h"
#include "commands/peak_form_commands.h"
#include "commands/print_commands.h"
#include "platform/gui/clipboard.h"
#include "ports/names/peak_form_names.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// Client size is 636 by 408: the list plus 8-pixel margins on both sides, and 108 for the heading
// above it and the two button rows below it.
constexpr int kListWidth = 620, kListHeight = 300;
// The list's height in the smallest window: a few rows.
constexpr int kSmallestListHeight = 80;

// Both requests find the window by type or name at each call. show_peak_list does nothing when no
// TfrmPeak is found.
class PeakPort : public PeakWindowPort {
public:
  void show() override { show_window(frmPeak::form); }
  void show_peak_list() override {
    if (TfrmPeak* f = form_of<TfrmPeak>()) f->fillList();
  }
};

}  // namespace

// The port is created on the first call and shared by every later caller.
PeakWindowPort& peak_list_port() {
  static PeakPort port;  // process-wide: stateless, it finds the window at each call
  return port;
}

// peak_list_copy_text builds the text from the rows and their flags, which pair up by index.
void copy_peak_rows(const std::vector<std::string>& rows, const std::vector<bool>& selected) {
  Clipboard().setAsText(peak_list_copy_text(rows, selected));
}

// The list is created before the buttons.
TfrmPeak::TfrmPeak(TComponent* owner) : TForm(owner) {
  setVisible(false);
  setName(std::string(frmPeak::form));
  setCaption("KES for Windows (Peak List)");
  setColor(kFormColour);
  setClientWidth(kListWidth + 16);
  setClientHeight(kListHeight + 108);
  createList();
  createButtons();
}

// The width cannot shrink, because the four buttons of a row fill the list's full width.
QSize TfrmPeak::smallest_client_size() const { return {kListWidth + 16, kSmallestListHeight + 108}; }

void TfrmPeak::createList() {
  Label1 = new TLabel(this);
  Label1->setName(std::string(frmPeak::Label1.control));
  Label1->setParent(this);
  Label1->setBounds(8, 8, kListWidth, 16);
  // The heading uses the same font as the list so its columns line up over the rows.
  Label1->font()->setName(kPeakListFont);
  Label1->font()->setSize(kPeakListFontSize);
  Label1->setCaption(kPeakListHeading);
  lstPeak = new TListBox(this);
  lstPeak->setName(std::string(frmPeak::lstPeak.control));
  lstPeak->setParent(this);
  lstPeak->setBounds(8, 28, kListWidth, kListHeight);
  // Several rows can be selected, and Delete and Copy act on all of them.
  lstPeak->setMultiSelect(true);
  lstPeak->setAnchors(setOf({akLeft, akTop, akRight, akBottom}));  // the list takes what the window gains
  lstPeak->font()->setName(kPeakListFont);
  lstPeak->font()->setSize(kPeakListFontSize);
}

void TfrmPeak::createButtons() {
  // Each entry holds a control name, a caption and the click handler. Captured handlers reach the
  // form through this.
  const struct {
    ControlName name;
    const char* caption;
    TNotifyEvent click;
  } buttons[] = {
      {frmPeak::pbtnLoadPeak, "Load Peak", [](TComponent*) { load_peak_command(); }},
      {frmPeak::pbtnSavePeak, "Save Peak", [](TComponent*) { save_peak_command(); }},
      {frmPeak::pbtnDeletePeak, "Delete Peak", [this](TComponent*) { pbtnDeletePeakClick(); }},
      {frmPeak::pbtnCalcDistance, "Calc Distance", [](TComponent*) { calc_distance_command(); }},
      {frmPeak::pbtnPrint, "Print", [](TComponent*) { print_peak_list_command(); }},
      {frmPeak::pbtnPeakFitting, "Peak Fitting", [](TComponent*) { peak_fitting_command(); }},
      {frmPeak::pbtnCopyClipboard, "Copy to Clipboard", [this](TComponent*) { pbtnCopyClipboardClick(); }},
      {frmPeak::pbtnClose, "Close", [this](TComponent*) { hide(); }},
  };
  // These pointers pair with the buttons by index, so both arrays must list the same eight buttons
  // in the same order.
  TPanelButton** fields[] = {&pbtnLoadPeak, &pbtnSavePeak, &pbtnDeletePeak, &pbtnCalcDistance,
                            &pbtnPrint,    &pbtnPeakFitting, &pbtnCopyClipboard, &pbtnClose};
  // (620 - 3 * 8) / 4 = 149, and four buttons with three gaps span 4 * 149 + 24 = 620, exactly the
  // list's width.
  const int width = (kListWidth - 3 * 8) / 4;
  for (size_t i = 0; i < std::size(buttons); ++i) {
    // i % 4 picks the column and i / 4 the row. For example, i = 5 gives left 8 + 157 = 165 and
    // top 300 + 40 + 34 = 374.
    const int left = 8 + int(i % 4) * (width + 8), top = kListHeight + 40 + int(i / 4) * 34;
    TPanelButton* b = make_panel_button(this, std::string(buttons[i].name.control), buttons[i].caption, left, top,
                                        width, 28);
    b->OnClick = buttons[i].click;
    // Bottom anchoring keeps the buttons under the list as the list grows with the window.
    b->setAnchors(setOf({akLeft, akBottom}));
    *fields[i] = b;
  }
}

// Flag i is the selection state of list row i. An empty list gives an empty vector.
std::vector<bool> TfrmPeak::selection() const {
  std::vector<bool> flags(size_t(lstPeak->items()->count()));
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = lstPeak->selected(int(i));
  return flags;
}

void TfrmPeak::fillList() {
  TStrings* items = lstPeak->items();
  // The list is cleared first, so any earlier selection is lost when it is refilled.
  items->clear();
  for (const std::string& row : peak_list_rows()) items->add(row);
}

// The flags describe the rows as the list shows them at the moment of the click.
void TfrmPeak::pbtnDeletePeakClick() { delete_selected_peaks(selection()); }

void TfrmPeak::pbtnCopyClipboardClick() {
  std::vector<std::string> rows;
  // The rows are taken from the list's text as displayed. They have the same count as the flags
  // from selection().
  for (int i = 0; i < lstPeak->items()->count(); ++i) rows.push_back(lstPeak->items()->get(i));
  copy_peak_rows(rows, selection());
}

// Runs the same command as the Calc Distance button's handler.
void TfrmPeak::btnCalcDistanceClick() { calc_distance_command(); }

}  // namespace kestrin::app
