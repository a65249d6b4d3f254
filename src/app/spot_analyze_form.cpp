// The spot analysis window: its controls and one call per button.
#include "app/spot_analyze_form.h"

#include "analysis/spot_tables.h"
#include "app/tool_form_builder.h"
#include "commands/spot_analysis_commands.h"
#include "commands/spot_commands.h"
#include "model/state.h"
#include "ports/names/spot_analyze_form_names.h"

namespace kestrin::app {

using namespace kgui;

// Builds the spot analysis window in a fixed 900 by 600 client area: one helper per group of
// controls, all sharing one ToolFormBuilder that gives the named edits and labels their start
// texts, then the reference grid beneath the groups. Each button hands its click to a free command
// function, so the form itself only displays. show_grid copies the shared analysis table from
// state() into the grid, show_cell updates one cell of it, and enable_runs switches the Calc. All
// button. Both ways of closing, the Close button and the title bar, first ask
// spot_analysis_close_query.
TfrmSpotAnalyze::TfrmSpotAnalyze(TComponent* owner) : TForm(owner) {
  setVisible(false);
  setName(std::string(frmSpotAnalyze::form));
  setCaption("frmSpotAnalyze");
  setColor(kToolFormColour);
  setClientWidth(900);
  setClientHeight(600);
  ToolFormBuilder b(this, frmSpotAnalyze::start_texts);
  createListButtons(b);
  createBackgroundGroup(b);
  createTwoThetaGroup(b);
  createOperationGroup(b);
  sgridSpotReference = b.grid(this, frmSpotAnalyze::sgridSpotReference, 8, 300, 884, 292);
  sgridSpotReference->setAnchors(setOf({akLeft, akTop, akRight, akBottom}));  // the grid takes what the window gains
  // Only the row reaches the shared spot handler; the column and the can-select flag are left
  // untouched.
  sgridSpotReference->OnSelectCell = [](TComponent*, int, int row, bool&) { spot_grid_cell_selected(row); };
  // The title bar's close goes through the same refusal as the Close button.
  OnCloseQuery = [](TComponent*, bool& can_close) { can_close = spot_analysis_close_query(); };
  // The table is built only when state holds none, so a table already in state, with whatever runs
  // wrote into it, is kept and shown as it is.
  if (state().spot_analysis_grid.empty()) state().spot_analysis_grid = spot_analysis_grid();
  show_grid();
}

// The width stays 900 because the three groups sit side by side out to x 892; only the grid gives
// up height. With the grid's top at 300 this is 300 + 100 + 8 = 408.
QSize TfrmSpotAnalyze::smallest_client_size() const { return {900, sgridSpotReference->top() + kSmallestGridHeight + 8}; }

void TfrmSpotAnalyze::createListButtons(ToolFormBuilder& b) {
  pbtnSavePeak = b.button(this, frmSpotAnalyze::pbtnSavePeak, "Load List", 8, 8, 100);
  PanelButton1 = b.button(this, frmSpotAnalyze::PanelButton1, "Save List", 116, 8, 100);
  pbtnClose = b.button(this, frmSpotAnalyze::pbtnClose, "Close", 224, 8, 100);
  pbtnSavePeak->OnClick = [](TComponent*) { spot_analysis_load_command(); };
  PanelButton1->OnClick = [](TComponent*) { spot_analysis_save_command(); };
  // The window is hidden, not destroyed, and only when the close query allows it; a refused query
  // leaves it shown.
  pbtnClose->OnClick = [this](TComponent*) {
    if (spot_analysis_close_query()) hide();
  };
}

void TfrmSpotAnalyze::createBackgroundGroup(ToolFormBuilder& b) {
  // Top 42 puts the group 8 pixels under the list buttons, which start at 8 with the builder's
  // default height of 26.
  TGroupBox* g = b.group(this, "Parameter of B.G. calculation", 8, 42, 330, 110);
  b.label(g, "Start distance(pixel)", 10, 20);
  edtBGSizeStart = b.edit(g, frmSpotAnalyze::edtBGSizeStart, 160, 20, 50);
  b.label(g, "to", 216, 20);
  edtBGSizeEnd = b.edit(g, frmSpotAnalyze::edtBGSizeEnd, 240, 20, 50);
  b.label(g, "閾値(%)", 10, 46);
  edtShikii = b.edit(g, frmSpotAnalyze::edtShikii, 160, 46, 50);
  b.label(g, "to", 216, 46);
  edtShikii2 = b.edit(g, frmSpotAnalyze::edtShikii2, 240, 46, 50);
  pbtnCalc = b.button(g, frmSpotAnalyze::pbtnCalc, "B.G. Calculate", 160, 74, 130);
  pbtnCalc->OnClick = [](TComponent*) { spot_bg_calculate_click(); };
}

void TfrmSpotAnalyze::createTwoThetaGroup(ToolFormBuilder& b) {
  TGroupBox* g = b.group(this, "Parameter of 2theta calculation", 346, 8, 260, 284);
  b.label(g, "2theta width around spot    +-", 10, 20);
  edt2ThetaHalfWidth = b.edit(g, frmSpotAnalyze::edt2ThetaHalfWidth, 200, 20, 40);
  b.label(g, "deg", 244, 20);
  TGroupBox* band = b.group(g, "Band Width", 10, 46, 240, 70);
  chkUseListBand = b.check(band, frmSpotAnalyze::chkUseListBand, "Use the value of spot list ", 8, 18, 220);
  edtAngleSetting = b.edit(band, frmSpotAnalyze::edtAngleSetting, 8, 42, 50);
  b.label(band, "pixel", 64, 42);
  TGroupBox* fit = b.group(g, "Fitting Function Type", 10, 120, 240, 48);
  rbtnFitType1 = b.radio(fit, frmSpotAnalyze::rbtnFitType1, "Lorentz", 8, 20, 100);
  rbtnFitType2 = b.radio(fit, frmSpotAnalyze::rbtnFitType2, "Gaussian", 120, 20, 100);
  // Gaussian and, further down, Angle Intensity are the choices the window opens with; each pair
  // of radio buttons sits in its own group box.
  rbtnFitType2->setChecked(true);
  // The empty caption gives the group a frame without a title.
  TGroupBox* kind = b.group(g, "", 10, 172, 240, 48);
  rbtnAngleKind1 = b.radio(kind, frmSpotAnalyze::rbtnAngleKind1, "Angle Intensity", 8, 6, 200);
  rbtnAngleKind2 = b.radio(kind, frmSpotAnalyze::rbtnAngleKind2, "Angle Intensity(fine)", 8, 24, 200);
  rbtnAngleKind1->setChecked(true);
  b.label(g, "Allowance of 2theta Difference", 10, 228);
  edtDifference = b.edit(g, frmSpotAnalyze::edtDifference, 10, 250, 60);
  b.label(g, "deg", 76, 250);
}

void TfrmSpotAnalyze::createOperationGroup(ToolFormBuilder& b) {
  TGroupBox* g = b.group(this, "Operation", 614, 8, 278, 284);
  TGroupBox* all = b.group(g, "All", 8, 18, 262, 60);
  btnCalcAll = b.button(all, frmSpotAnalyze::btnCalcAll, "Calc. All", 8, 20, 100);
  b.label(all, "Start Spot No.", 120, 22);
  edtStartSpotAll = b.edit(all, frmSpotAnalyze::edtStartSpotAll, 210, 22, 44);
  TGroupBox* step = b.group(g, "Step", 8, 82, 262, 120);
  btnCalcStep = b.button(step, frmSpotAnalyze::btnCalcStep, "Start Step", 8, 20, 100);
  b.label(step, "Start Spot No.", 120, 22);
  edtStartSpotStep = b.edit(step, frmSpotAnalyze::edtStartSpotStep, 210, 22, 44);
  btnRetry = b.button(step, frmSpotAnalyze::btnRetry, "Retry", 8, 52, 100);
  btnAbort = b.button(step, frmSpotAnalyze::btnAbort, "Abort", 120, 52, 100);
  // The label is made by name, so it takes its start text from the form's table.
  lblStepStatus = b.label(step, frmSpotAnalyze::lblStepStatus, 8, 88);
  TGroupBox* one = b.group(g, "Single Spot", 8, 206, 262, 70);
  b.label(one, "Spot No.", 8, 24);
  edtIndex = b.edit(one, frmSpotAnalyze::edtIndex, 70, 24, 44);
  pbtn2ThetaCalc = b.button(one, frmSpotAnalyze::pbtn2ThetaCalc, "2Theta Calc", 130, 22, 120);
  btnCalcAll->OnClick = [](TComponent*) { calc_all_command(); };
  btnCalcStep->OnClick = [](TComponent*) { calc_step_command(); };
  btnRetry->OnClick = [](TComponent*) { retry_command(); };
  btnAbort->OnClick = [](TComponent*) { abort_command(); };
  pbtn2ThetaCalc->OnClick = [](TComponent*) { two_theta_calc_command(); };
}

// show_table sets the grid's size from the table and then writes every cell.
void TfrmSpotAnalyze::show_grid() { show_table(*sgridSpotReference, state().spot_analysis_grid); }

// Updates one cell without redrawing the whole grid, unless the grid has grown out of step with
// the table.
void TfrmSpotAnalyze::show_cell(int col, int row) {
  const StringGrid& t = state().spot_analysis_grid;
  // Cells outside the table are dropped silently; a negative row or column becomes a huge size_t
  // in the cast and is dropped too.
  if (size_t(row) >= t.size() || size_t(col) >= t[size_t(row)].size()) return;
  // A cell that is in the table but beyond the grid means the table has grown since the last fill.
  // For example, a 10-row table shown in an 8-row grid with row 9 asked for gets a full refill
  // instead.
  if (row >= sgridSpotReference->rowCount() || col >= sgridSpotReference->colCount()) {
    show_grid();
    return;
  }
  sgridSpotReference->setCell(col, row, t[size_t(row)][size_t(col)]);
}

// Only Calc. All is switched; the step, retry, abort and single-spot buttons keep whatever state
// they have.
void TfrmSpotAnalyze::enable_runs(bool on) { btnCalcAll->setEnabled(on); }

}  // namespace kestrin::app
