// TfrmMain: building the window and its start state, the parameter handlers and closing.
#include "app/main_form.h"

#include "app/form_colours.h"
#include "app/window_ports.h"
#include "base/convert.h"
#include "commands/histogram_commands.h"
#include "commands/main_form_commands.h"
#include "commands/main_form_parameters.h"
#include "commands/parameter_controls.h"
#include "commands/settings_commands.h"
#include "image/files/settings_file.h"
#include "image/image_store.h"
#include "model/parameter_table.h"
#include "model/parameters.h"
#include "model/state.h"
#include "ports/names/main_form_names.h"

namespace kestrin::app {

using namespace kgui;

namespace {


// Parameter panel grid: one row per parameter.
constexpr int kRowTop = 8, kRowHeight = 24;
// Column lefts inside Panel1: lock box at 4, label at 22, edit at 180 (90 wide), hint labels at
// 276.
constexpr int kLockLeft = 4, kLabelLeft = 22, kEditLeft = 180, kEditWidth = 90, kHintLeft = 276;
// Panel1 starts at 68, below the two button rows (tops 6 and 36, each 26 high, ending at 62).
// kRows is the count of parameter rows, 0 to 19.
constexpr int kPanelTop = 68, kPanelWidth = 364, kRows = 20;

// Row 0 is at 8 and row 19 at 8 + 19·24 = 464; rowTop(kRows) = 488 marks the space below the last
// row.
int rowTop(int row) { return kRowTop + row * kRowHeight; }

}  // namespace

// The client width is the panel plus margins (364 + 16 = 380). The client height is 68 + 488 + 12
// = 568. The tab chain needs every control built, and FormCreate starts the program state only
// after all controls, handlers and dialogs exist.
TfrmMain::TfrmMain(TComponent* owner) : TForm(owner) {
  setName(std::string(frmMain::form));
  setCaption("KES for Windows (Main)");
  setColor(kFormColour);
  font()->setName("ＭＳ Ｐゴシック");
  setClientWidth(kPanelWidth + 16);
  createMenu();
  setClientHeight(kPanelTop + rowTop(kRows) + 12);
  createCommandButtons();
  createParameterPanel();
  createTabChain();
  createDialogs();
  OnClose = [this](TComponent*, int&) { FormClose(); };
  FormCreate();
}

TPanelButton* TfrmMain::addCommandButton(ControlName name, const char* caption, int left, int top) {
  // Each button is half the panel less 2: 364 / 2 − 2 = 180 wide and 26 high.
  return make_panel_button(this, std::string(name.control), caption, left, top, kPanelWidth / 2 - 2, 26);
}

void TfrmMain::createCommandButtons() {
  // The right column starts at 8 + 182 + 2 = 192, leaving a 4-pixel gap after the left buttons,
  // which end at 188.
  const int right = 8 + kPanelWidth / 2 + 2;
  pbtnLoadImage = addCommandButton(frmMain::pbtnLoadImage, "Load Image", 8, 6);
  pbtnFindCenter = addCommandButton(frmMain::pbtnFindCenter, "Find Center", right, 6);
  pbtnAngleIntensity = addCommandButton(frmMain::pbtnAngleIntensity, "Angle Intensity", 8, 36);
  pbtnPixelIntensity = addCommandButton(frmMain::pbtnPixelIntensity, "Pixel Intensity", right, 36);
  pbtnLoadImage->OnClick = [](TComponent*) { load_image_command(); };
  pbtnFindCenter->OnClick = [](TComponent*) { find_center_command(false); };
  pbtnAngleIntensity->OnClick = [](TComponent*) { angle_intensity_command(); };
  pbtnPixelIntensity->OnClick = [](TComponent*) { pixel_intensity_command(); };
}

TLabel* TfrmMain::addLabel(const char* caption, int left, int top) {
  auto* l = new TLabel(this);
  l->setParent(Panel1);
  // The label drops 3 pixels so its text lines up with the 21-high edit at the same row top.
  l->setBounds(left, top + 3, 150, 16);
  l->font()->setName("Times New Roman");
  l->setCaption(caption);
  return l;
}

TEdit* TfrmMain::addParameterEdit(ControlName name, const char* label, int row) {
  // A null label adds none, as for the rectangle-angle row whose radio names it.
  if (label) addLabel(label, kLabelLeft, rowTop(row));
  auto* e = new TEdit(this);
  e->setName(std::string(name.control));
  e->setParent(Panel1);
  e->setBounds(kEditLeft, rowTop(row), kEditWidth, 21);
  e->setColor(kEditColour);
  e->font()->setColor(kEditTextColour);
  // The name must have an entry in the parameter table; the edit's start text comes from that
  // entry's control.
  e->setText(std::string(control_of(*parameter_of(name)).start_text));
  e->OnKeyDown = [name](TComponent*, int& key, TShiftState) { parameter_edit_key(name, key); };
  watch_control(e, name);
  return e;
}

TCheckBox* TfrmMain::addLockBox(ControlName name, int row) {
  auto* c = new TCheckBox(this);
  c->setName(std::string(name.control));
  c->setParent(Panel1);
  c->setBounds(kLockLeft, rowTop(row) + 2, 16, 17);
  // The lock box starts checked only when the table's start value is 1.
  c->setChecked(control_of(*parameter_of(name)).start_value == 1);
  watch_control(c, name);
  return c;
}

TRadioButton* TfrmMain::addRadio(TWinControl* parent, ControlName name, const char* caption, int left, int top,
                                 int width) {
  auto* r = new TRadioButton(this);
  r->setName(std::string(name.control));
  r->setParent(parent);
  r->setBounds(left, top, width, 20);
  r->setCaption(caption);
  watch_control(r, name);
  return r;
}

void TfrmMain::createParameterPanel() {
  Panel1 = new TPanel(this);
  Panel1->setName(std::string(frmMain::Panel1.control));
  Panel1->setParent(this);
  Panel1->setBounds(8, kPanelTop, kPanelWidth, rowTop(kRows) + 4);
  Panel1->setColor(kPanelColour);
  createGeometryRows();
  createRegionRows();
  createCentreRows();
}

void TfrmMain::createGeometryRows() {
  edt2ThetaBegin = addParameterEdit(frmMain::edt2ThetaBegin, "2Theta begin(deg)", 0);
  edt2ThetaEnd = addParameterEdit(frmMain::edt2ThetaEnd, "2Theta end(deg)", 1);
  edt2ThetaStep = addParameterEdit(frmMain::edt2ThetaStep, "2Theta step(deg)", 2);
  edtCameraLength = addParameterEdit(frmMain::edtCameraLength, "Lo (mm)", 3);
  edtLambda = addParameterEdit(frmMain::edtLambda, "Wave Length(A)", 4);
  edtPixelX = addParameterEdit(frmMain::edtPixelX, "Pixel Size X(mm/pixel)", 5);
  edtPixelY = addParameterEdit(frmMain::edtPixelY, "Pixel Size Y(mm/pixel)", 6);
  edtBeta = addParameterEdit(frmMain::edtBeta, "Beta(deg)", 7);
  edtPhi = addParameterEdit(frmMain::edtPhi, "Phi(deg)", 8);
  chkLo = addLockBox(frmMain::chkLo, 3);
  chkwl = addLockBox(frmMain::chkwl, 4);
  chkpsx = addLockBox(frmMain::chkpsx, 5);
  chkpsy = addLockBox(frmMain::chkpsy, 6);
}

void TfrmMain::createRegionRows() {
  rbtnRectangle = addRadio(Panel1, frmMain::rbtnRectangle, "Rectangle - Integration", 8, rowTop(9), 250);
  edtBandWidth = addParameterEdit(frmMain::edtBandWidth, "Band", 10);
  // The rectangle's two modes form their own group on a panel of their own. It lies over
  // the parameter panel but belongs to the form: a radio button's group is every radio
  // button below its parent, nested panels included.
  pnlRectMode = new TPanel(this);
  pnlRectMode->setName(std::string(frmMain::pnlRectMode.control));
  pnlRectMode->setParent(this);
  // Panel1's left is 8, so this panel sits at 26 and at 68 + 272 = 340, covering rows 11 and 12.
  // It is 150 wide and ends at 168, so the edits and combo at 180 stay uncovered.
  pnlRectMode->setBounds(Panel1->left() + kLabelLeft - 4, Panel1->top() + rowTop(11), 150, 2 * kRowHeight - 2);
  pnlRectMode->setBevelOuter(bvNone);
  pnlRectMode->setColor(kPanelColour);
  rbtnRect_Direction = addRadio(pnlRectMode, frmMain::rbtnRect_Direction, "Direction", 2, 1, 140);
  rbtnRect_Angle = addRadio(pnlRectMode, frmMain::rbtnRect_Angle, "Angle(deg)", 2, kRowHeight + 1, 140);
  cmbDirection = new TComboBox(this);
  cmbDirection->setName(std::string(frmMain::cmbDirection.control));
  cmbDirection->setParent(Panel1);
  cmbDirection->setBounds(kEditLeft, rowTop(11), kEditWidth, 21);
  cmbDirection->setStyle(csDropDownList);
  for (const char* d : kDirectionNames) cmbDirection->items()->add(d);
  // The table's start value is used as an index into kDirectionNames in the order added above.
  cmbDirection->setItemIndex(control_of(*parameter_of(frmMain::cmbDirection)).start_value);
  watch_control(cmbDirection, frmMain::cmbDirection);
  edtRectAngle = addParameterEdit(frmMain::edtRectAngle, nullptr, 12);
  rbtnSector = addRadio(Panel1, frmMain::rbtnSector, "Sector - Integration", 8, rowTop(13), 250);
  edtSectorStartAngle = addParameterEdit(frmMain::edtSectorStartAngle, "Start Angle(deg)", 14);
  edtSectorEndAngle = addParameterEdit(frmMain::edtSectorEndAngle, "End Angle(deg)", 15);
  // Hint labels are 364 − 276 − 4 = 84 wide, ending just inside the panel.
  addLabel("* 0~720(deg)", kHintLeft, rowTop(14))->setWidth(kPanelWidth - kHintLeft - 4);
  addLabel("* Start < End", kHintLeft, rowTop(15))->setWidth(kPanelWidth - kHintLeft - 4);
  rbtnSectoredDivision = addRadio(Panel1, frmMain::rbtnSectoredDivision, "Sectored division - Integration", 8,
                                  rowTop(16), 250);
  edtSectoredAngle = addParameterEdit(frmMain::edtSectoredAngle, "Angle(deg)", 17);

  // This must run before the OnClick handlers below are attached, so checking the start radios
  // calls no region or mode handler.
  checkStartChoices();
  rbtnRectangle->OnClick = [](TComponent*) { region_radio_clicked(0); };
  rbtnSector->OnClick = [](TComponent*) { region_radio_clicked(1); };
  rbtnSectoredDivision->OnClick = [](TComponent*) { region_radio_clicked(2); };
  rbtnRect_Direction->OnClick = [](TComponent*) { rect_mode_radio_clicked(0); };
  rbtnRect_Angle->OnClick = [](TComponent*) { rect_mode_radio_clicked(1); };
  cmbDirection->OnChange = [](TComponent*) { direction_changed(); };
}

// The radios the parameter table checks at start, before any handler is attached.
void TfrmMain::checkStartChoices() {
  // For each parameter, the radio whose value equals the start value is checked, and its control
  // is looked up by name. Every radio must therefore already exist and be a TRadioButton, and
  // p.radios and control_of(p).radios are indexed in step.
  for (const Parameter& p : parameter_table())
    for (size_t i = 0; i < p.radios.size(); ++i)
      if (p.radios[i].value == control_of(p).start_value)
        dynamic_cast<TRadioButton*>(findComponent(control_of(p).radios[i].control))->setChecked(true);
}

void TfrmMain::createCentreRows() {
  edtCenterX0 = addParameterEdit(frmMain::edtCenterX0, "CenterX", 18);
  // Rows 18 and 19 are the last of the twenty.
  edtCenterY0 = addParameterEdit(frmMain::edtCenterY0, "CenterY", 19);
}

// Tab runs through the buttons and the parameter rows as they read, left to right and top
// to bottom; the rectangle's mode radios lie on a panel of their own over the rows.
void TfrmMain::createTabChain() {
  // Chain order is the reading order; it must name every control above, so it is built after them.
  setTabChain({pbtnLoadImage, pbtnFindCenter, pbtnAngleIntensity, pbtnPixelIntensity, edt2ThetaBegin, edt2ThetaEnd,
               edt2ThetaStep, chkLo, edtCameraLength, chkwl, edtLambda, chkpsx, edtPixelX, chkpsy, edtPixelY, edtBeta,
               edtPhi, rbtnRectangle, edtBandWidth, rbtnRect_Direction, cmbDirection, rbtnRect_Angle, edtRectAngle,
               rbtnSector, edtSectorStartAngle, edtSectorEndAngle, rbtnSectoredDivision, edtSectoredAngle,
               edtCenterX0, edtCenterY0});
}

void TfrmMain::createDialogs() {
  opdFileSelect = new TOpenDialog(this);
  opdFileSelect->setName(std::string(frmMain::opdFileSelect.control));
  svdFileSelect = new TSaveDialog(this);
  svdFileSelect->setName(std::string(frmMain::svdFileSelect.control));
  PrintDialog1 = new TPrintDialog(this);
  PrintDialog1->setName(std::string(frmMain::PrintDialog1.control));
}

void TfrmMain::FormCreate() {
  // The controls above hold their start texts; the radios were checked before any
  // handler was attached. The process-wide state starts here, then the settings apply.
  start_program_state();
}

void TfrmMain::FormClose() {
  // The flag is set before saving, so settings are written at most once even if closing is
  // signalled again or the save fails.
  if (settings_saved_) return;
  settings_saved_ = true;
  save_settings_file(settings_file_path());
}

}  // namespace kestrin::app
