// The background window: its controls, the view and gauge pictures, one call per button.
#include "app/bg_form.h"

#include <algorithm>
#include <initializer_list>

#include "app/image_view_paint.h"
#include "app/tool_form_builder.h"
#include "base/convert.h"
#include "commands/bg_commands.h"
#include "commands/osc_ana_commands.h"
#include "image/bg_image.h"
#include "image/display/gauge.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/log.h"
#include "ports/names/bg_form_names.h"
#include "ports/ports.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// The background view's grey ramp.
Palette bg_view_palette() { return image_palette(false, false); }

// The side of the square view as built. It is also the scroll bars' first large change, and the
// least size the view takes beside the panel when a background is loaded.
constexpr int kView = 600;
// Above this client size, with a background loaded, the view grows with the window.
constexpr int kLayoutWidth = 758, kLayoutHeight = 604;
// The button panel's two groups, one under the other beside the view, side by side under it.
constexpr int kGroupLeft = 8, kGroupWidth = 288, kMakeGroupTop = 116, kMakeGroupHeight = 230, kSubtractGroupTop = 352;
// The button panel: its width beside the view, and its size under it.
constexpr int kPanelWidth = 304, kPanelUnderWidth = kGroupLeft + 2 * (kGroupWidth + kGroupLeft),
              kPanelUnderHeight = kMakeGroupTop + kMakeGroupHeight + 6;
// Around the view: the margins and scroll bar beside it, the bar, readouts and gauge below it.
constexpr int kViewBesideWidth = 36, kViewBelowHeight = 110;
// The built window, whose panel stands beside the view, and the smallest view under it.
constexpr int kBuiltWidth = kView + kViewBesideWidth + kPanelWidth, kBuiltHeight = kView + kViewBelowHeight;
// Under the panel the view is kept at least this many pixels on a side, so smallest_client_size
// can promise every control whole.
constexpr int kSmallestView = 200;
// The colours of the filter-size and step edits after Enter: white when filter_size_ok accepts the
// entries, red when it does not.
constexpr TColor kRed = 0x0000FF, kWhite = 0xFFFFFF;

}  // namespace

// Built hidden at the panel-beside-view size. The two panels come first because every create
// helper parents its controls on them. createSubtractGroup must run before any layout, since
// layout_bg_form moves subtract_group_.
TfrmBG::TfrmBG(TComponent* owner) : TForm(owner) {
  setVisible(false);
  setName(std::string(frmBG::form));
  setCaption("KES for Windows (Back Ground)");
  setColor(kToolFormColour);
  setClientWidth(kBuiltWidth);
  setClientHeight(kBuiltHeight);
  ToolFormBuilder b(this, frmBG::start_texts);
  // The view panel is kView + 36 = 636 wide, and the button panel starts at x = 636 and is 304
  // wide, so together they fill kBuiltWidth = 940.
  pnlImageBase = b.panel(this, frmBG::pnlImageBase, 0, 0, kView + kViewBesideWidth, kBuiltHeight);
  pnlButtons = b.panel(this, frmBG::pnlButtons, kView + kViewBesideWidth, 0, kPanelWidth, kBuiltHeight);
  createView(b);
  createGauge(b);
  createMakeGroup(b);
  createSubtractGroup(b);
  createHidden(b);
  // Lays out when the window is too small for the panel beside the view, or when the last layout
  // put it under, so growing back moves it beside again. It also lays out when a loaded background
  // can use a window larger than 758x604. Otherwise the built layout stays, for example a large
  // window with no background.
  OnResize = [this](TComponent*) {
    if (panel_under_view() || panel_under_view_ ||
        (clientWidth() > kLayoutWidth && clientHeight() > kLayoutHeight && bg_image().NoImageFlag == 0))
      layout_bg_form();
  };
}

// 8 + 2 * (288 + 8) = 600 wide, and 200 + 110 + (116 + 230 + 6) = 662 high.
QSize TfrmBG::smallest_client_size() const {
  return {kPanelUnderWidth, kSmallestView + kViewBelowHeight + kPanelUnderHeight};
}

// True when either side is under the built 940x710, even if the other is larger.
bool TfrmBG::panel_under_view() const { return clientWidth() < kBuiltWidth || clientHeight() < kBuiltHeight; }

void TfrmBG::layout_bg_form() {
  // Remembered so OnResize lays out once more when the window grows back past the built size.
  panel_under_view_ = panel_under_view();
  const bool loaded = bg_image().NoImageFlag == 0;
  int view_w = kView, view_h = kView;
  // Under: the view takes the width less its margins, and the height less the readout strip and
  // the 352-high panel. For a 700x800 client: view 664x338, and the panel at y = 448, 700 wide.
  if (panel_under_view_) {
    view_w = std::max(kSmallestView, clientWidth() - kViewBesideWidth);
    view_h = std::max(kSmallestView, clientHeight() - kViewBelowHeight - kPanelUnderHeight);
    pnlButtons->setBounds(0, view_h + kViewBelowHeight, std::max(clientWidth(), kPanelUnderWidth), kPanelUnderHeight);
    // The subtract group moves beside the make group, at left 2 * 8 + 288 = 304 and top 116.
    subtract_group_->setLeft(2 * kGroupLeft + kGroupWidth);
    subtract_group_->setTop(kMakeGroupTop);
  } else {
    // Beside: only a loaded background lets the view grow, and never below 600. For a 1200x900
    // client: 1200 - 304 - 36 = 860 wide, 900 - 110 = 790 high.
    if (loaded) {
      view_w = std::max(kView, clientWidth() - kPanelWidth - kViewBesideWidth);
      view_h = std::max(kView, clientHeight() - kViewBelowHeight);
    }
    // The panel keeps the built height whatever the window's height.
    pnlButtons->setBounds(view_w + kViewBesideWidth, 0, kPanelWidth, kBuiltHeight);
    subtract_group_->setLeft(kGroupLeft);
    subtract_group_->setTop(kSubtractGroupTop);
  }
  pnlImageBase->setBounds(0, 0, view_w + kViewBesideWidth, view_h + kViewBelowHeight);
  pbxPart->setBounds(8, 8, view_w, view_h);
  scrDispX->setBounds(8, view_h + 10, view_w, 16);
  scrDispY->setBounds(view_w + 10, 8, 16, view_h);
  // Relative to the view panel, the readout row starts 24 pixels below the view's bottom edge
  // (view top 8 + view_h), and the gauge row 52 pixels below it.
  const int row = view_h + 32, gauge = view_h + 60;
  for (TControl* c : std::initializer_list<TControl*>{edtCursorX, edtCursorY, edtIntensity, edtDistance, cmbMagni,
                                                      edtMagni})
    c->setTop(row);
  // The labels sit 3 pixels lower than the edits on the same row.
  for (TLabel* l : readout_labels_) l->setTop(row + 3);
  for (TControl* c : std::initializer_list<TControl*>{edtLowEdge, pbxGradationGauge, edtHighEdge}) c->setTop(gauge);
  for (TControl* c : std::initializer_list<TControl*>{lblLowIndex, lblHighIndex}) c->setTop(gauge + 25);
  // The new view size is in the shared view state before bg_image_resized takes the zoom again.
  state().bg_view.ViewWidth = view_w;
  state().bg_view.ViewHeight = view_h;
  // Without a background there is nothing to rescale or redraw.
  if (loaded) bg_image_resized();
}

void TfrmBG::createView(ToolFormBuilder& b) {
  pbxPart = b.paint_box(pnlImageBase, frmBG::pbxPart, 8, 8, kView, kView);
  // Each paint redraws from the stored levels, so a covered and shown view comes back whole.
  pbxPart->OnPaint = [this](TComponent*) { redraw_bg_view(); };
  // Only the readout texts change on a move. bg_readout gives all four.
  pbxPart->OnMouseMove = [this](TComponent*, TShiftState, int x, int y) {
    const BgReadout r = bg_readout(x, y);
    edtCursorX->setText(r.x);
    edtCursorY->setText(r.y);
    edtIntensity->setText(r.intensity);
    edtDistance->setText(r.distance);
  };
  pbxPart->OnMouseDown = [this](TComponent*, TMouseButton button, TShiftState shift, int x, int y) {
    viewMouseDown(button, shift, x, y);
  };
  // The horizontal bar runs under the view, and the vertical one (last argument true) runs down
  // its right side.
  scrDispX = b.scroll_bar(pnlImageBase, frmBG::scrDispX, 8, kView + 10, kView, 16, false);
  scrDispY = b.scroll_bar(pnlImageBase, frmBG::scrDispY, kView + 10, 8, 16, kView, true);
  for (TScrollBar* s : {scrDispX, scrDispY}) {
    s->setLargeChange(kView);
    // scroll_lock_ drops the changes applyZoom causes while it sets ranges and positions.
    // Otherwise the view would be drawn after each bar's step, with the other bar still half set.
    // Both positions are copied whichever bar moved.
    s->OnChange = [this](TComponent*) {
      if (scroll_lock_) return;
      state().bg_view.ScrollX = scrDispX->position();
      state().bg_view.ScrollY = scrDispY->position();
      redraw_bg_view();
    };
  }
  const int row = kView + 32;
  readout_labels_.push_back(b.label(pnlImageBase, "X", 8, row));
  edtCursorX = b.edit(pnlImageBase, frmBG::edtCursorX, 22, row, 50);
  readout_labels_.push_back(b.label(pnlImageBase, "Y", 80, row));
  edtCursorY = b.edit(pnlImageBase, frmBG::edtCursorY, 94, row, 50);
  readout_labels_.push_back(b.label(pnlImageBase, "Int", 152, row));
  edtIntensity = b.edit(pnlImageBase, frmBG::edtIntensity, 176, row, 80);
  readout_labels_.push_back(b.label(pnlImageBase, "Distance", 264, row));
  edtDistance = b.edit(pnlImageBase, frmBG::edtDistance, 324, row, 70);
  // Index 0 is the whole image, and indices 1 to 4 are 100% to 800%. The window starts at 100%,
  // which bg_image_resized also uses when nothing is selected.
  cmbMagni = b.combo(pnlImageBase, frmBG::cmbMagni, 404, row, 80, {"Whole", "100%", "200%", "400%", "800%"});
  cmbMagni->setItemIndex(1);
  cmbMagni->OnChange = [this](TComponent*) { applyZoom(set_bg_zoom(cmbMagni->itemIndex())); };
  // The factor actually in use, written by applyZoom after each change.
  edtMagni = b.edit(pnlImageBase, frmBG::edtMagni, 490, row, 50);
}

void TfrmBG::createGauge(ToolFormBuilder& b) {
  const int top = kView + 60;
  edtLowEdge = b.edit(pnlImageBase, frmBG::edtLowEdge, 8, top, 50);
  pbxGradationGauge = b.paint_box(pnlImageBase, frmBG::pbxGradationGauge, 64, top, 420, 20);
  edtHighEdge = b.edit(pnlImageBase, frmBG::edtHighEdge, 490, top, 60);
  lblLowIndex = b.label(pnlImageBase, frmBG::lblLowIndex, 64, top + 22);
  lblHighIndex = b.label(pnlImageBase, frmBG::lblHighIndex, 430, top + 22);
  edtLowEdge->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
    // Enter takes the typed low edge. The high edge has its own handler below.
    if (key == kEnterKey) gaugeKey(false);
  };
  edtHighEdge->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
    if (key == kEnterKey) gaugeKey(true);
  };
  pbxGradationGauge->OnPaint = [this](TComponent*) { draw_bg_gauge(); };
  pbxGradationGauge->OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) {
    // A press on the gauge starts a fresh drag. Which edge moves is left to drag_gauge_edge as the
    // mouse moves.
    drag_ = {};
    drag_.held = true;
  };
  pbxGradationGauge->OnMouseMove = [this](TComponent*, TShiftState, int x, int) { gaugeMoved(x); };
  pbxGradationGauge->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) {
    // The view's levels are worked out again only on release, and only if an edge moved. While
    // dragging, gaugeMoved redraws just the gauge.
    if (drag_.high || drag_.low) show_bg_display_levels();
    drag_ = {};
  };
  TGroupBox* scale = b.group(pnlButtons, "Scale", 8, 8, 288, 44);
  rbtnLogScale = b.radio(scale, frmBG::rbtnLogScale, "Log", 10, 18, 80);
  rbtnLinearScale = b.radio(scale, frmBG::rbtnLinearScale, "Linear", 100, 18, 80);
  rbtnLinearScale->setChecked(true);
  // Each radio passes whether the log scale was chosen.
  rbtnLogScale->OnClick = [](TComponent*) { bg_scale_clicked(true); };
  rbtnLinearScale->OnClick = [](TComponent*) { bg_scale_clicked(false); };
}

void TfrmBG::createMakeGroup(ToolFormBuilder& b) {
  lblBGFileName = b.label(pnlButtons, frmBG::lblBGFileName, 8, 60);
  pbtnLoadImage = b.button(pnlButtons, frmBG::pbtnLoadImage, "Load BG", 8, 82, 100);
  // The log window is shown after every load attempt. The file label changes only when an image
  // was loaded and shows the part after the last '/'. With no '/', find_last_of gives npos, and
  // npos + 1 wraps to 0, so the whole name is shown.
  pbtnLoadImage->OnClick = [this](TComponent*) {
    load_bg_img_dialog();
    log_window().show();
    if (bg_image().NoImageFlag == 0) lblBGFileName->setCaption(bg_image().ImageFileName.substr(
                                           bg_image().ImageFileName.find_last_of('/') + 1));
  };
  TGroupBox* g = b.group(pnlButtons, "Make B.G.", kGroupLeft, kMakeGroupTop, kGroupWidth, kMakeGroupHeight);
  const ToolFormBuilder::LabelledEdit rows[] = {{&edtFilterSize, frmBG::edtFilterSize, "Median Fil. Size"},
                                                {&edtFilterStep, frmBG::edtFilterStep, "Step(0=not Mesh)"},
                                                {&edtFilterSelect, frmBG::edtFilterSelect, "Se. Param.(50=Center)"}};
  b.labelled_edits(g, rows, 10, 200, 18, 24);
  rbtnBGSmoothing1 = b.radio(g, frmBG::rbtnBGSmoothing1, "Median", 10, 92, 80);
  rbtnBGSmoothing2 = b.radio(g, frmBG::rbtnBGSmoothing2, "Average", 90, 92, 80);
  rbtnBGSmoothing3 = b.radio(g, frmBG::rbtnBGSmoothing3, "Not Use", 170, 92, 80);
  rbtnBGSmoothing1->setChecked(true);
  b.label(g, "Smooth Fil. Type&&Size", 10, 116);
  edtFilterSize2 = b.edit(g, frmBG::edtFilterSize2, 200, 116, 60);
  lblPastSecond = b.label(g, frmBG::lblPastSecond, 10, 142);
  lblCurrentLine = b.label(g, frmBG::lblCurrentLine, 100, 142);
  lblLines = b.label(g, frmBG::lblLines, 180, 142);
  // Pause and Cancel act on the running batch, not on this window's state.
  Button1 = b.button(g, frmBG::Button1, "Pause", 10, 166, 80);
  Button2 = b.button(g, frmBG::Button2, "Cancel", 96, 166, 80);
  Button2->Cancel = true;  // Esc stops a run, as the button does
  pbtnExecuteFiltering = b.button(g, frmBG::pbtnExecuteFiltering, "Make BG", 10, 196, 130);
  PanelButton1 = b.button(g, frmBG::PanelButton1, "Save BG", 148, 196, 130);
  Button1->OnClick = [](TComponent*) { batch_toggle_pause_command(); };
  Button2->OnClick = [](TComponent*) { batch_cancel_command(); };
  pbtnExecuteFiltering->OnClick = [](TComponent*) { make_bg_command(); };
  PanelButton1->OnClick = [](TComponent*) { save_bg_command(); };
  // Enter in any of the four filter edits re-checks the sizes. The result colours only the size
  // and step edits.
  for (TEdit* e : {edtFilterSize, edtFilterStep, edtFilterSelect, edtFilterSize2})
    e->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
      if (key == kEnterKey) filterKey();
    };
}

void TfrmBG::createSubtractGroup(ToolFormBuilder& b) {
  TGroupBox* g = b.group(pnlButtons, "Subtract B.G.", kGroupLeft, kSubtractGroupTop, kGroupWidth, 220);
  // Kept so layout_bg_form can place it beside the make group when the panel is under the view.
  subtract_group_ = g;
  TGroupBox* s = b.group(g, "Smoothing Setting", 8, 18, 272, 70);
  rbtnSourceSmoothing1 = b.radio(s, frmBG::rbtnSourceSmoothing1, "Median", 8, 18, 80);
  rbtnSourceSmoothing2 = b.radio(s, frmBG::rbtnSourceSmoothing2, "Average", 90, 18, 80);
  rbtnSourceSmoothing3 = b.radio(s, frmBG::rbtnSourceSmoothing3, "Not Use", 172, 18, 80);
  rbtnSourceSmoothing1->setChecked(true);
  edtSourceSmoothingFilterSize = b.edit(s, frmBG::edtSourceSmoothingFilterSize, 8, 42, 50);
  edtSourceSmoothingFilterSize->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
    if (key == kEnterKey) filterKey();
  };
  // The source offset edit, whose label gives its range as -100 to +100, with 0 for no offset.
  b.label(g, "元データ+", 10, 96);
  edtSourcePlus = b.edit(g, frmBG::edtSourcePlus, 100, 96, 60);
  b.label(g, "-100～+100 (0=下駄なし)", 10, 118);
  b.label(g, "BG*", 10, 142);
  edtBGMagni = b.edit(g, frmBG::edtBGMagni, 100, 142, 60);
  pbtnSubtractBG = b.button(g, frmBG::pbtnSubtractBG, "Sbtract BG", 10, 176, 130);
  pbtnSaveImage = b.button(g, frmBG::pbtnSaveImage, "Save Image", 148, 176, 130);
  pbtnSubtractBG->OnClick = [](TComponent*) { subtract_bg_command(); };
  pbtnSaveImage->OnClick = [](TComponent*) { save_bg_command(); };
}

// Controls the window declares but does not show. Each is built, stacked at one spot and hidden,
// so all their pointers are set.
void TfrmBG::createHidden(ToolFormBuilder& b) {
  cmbPenSize = b.combo(pnlButtons, frmBG::cmbPenSize, 8, 580, 60, {});
  chkEraseMode = b.check(pnlButtons, frmBG::chkEraseMode, "", 8, 580, 60);
  chkOmitGreen = b.check(pnlButtons, frmBG::chkOmitGreen, "", 8, 580, 60);
  chkOmitBlue = b.check(pnlButtons, frmBG::chkOmitBlue, "", 8, 580, 60);
  rbtnHistoScale = b.radio(pnlButtons, frmBG::rbtnHistoScale, "", 8, 580, 60);
  edtOffset1 = b.edit(pnlButtons, frmBG::edtOffset1, 8, 580, 60);
  imgWhole = b.paint_box(pnlButtons, frmBG::imgWhole, 8, 580, 60, 20);
  Memo1 = b.memo(pnlButtons, frmBG::Memo1, 8, 580, 60, 20);
  for (TControl* c : std::initializer_list<TControl*>{cmbPenSize, chkEraseMode, chkOmitGreen, chkOmitBlue,
                                                      rbtnHistoScale, edtOffset1, imgWhole, Memo1})
    c->setVisible(false);
}

void TfrmBG::applyZoom(const ZoomResult& r) {
  // While locked, the bars' OnChange handlers return at once. So setting a range that moves a
  // position does not overwrite the stored scroll position before it is applied.
  scroll_lock_ = true;
  scrDispX->setParams(0, 0, r.scroll_max_x);
  scrDispY->setParams(0, 0, r.scroll_max_y);
  scrDispX->setPosition(state().bg_view.ScrollX);
  scrDispY->setPosition(state().bg_view.ScrollY);
  // A large change of zero or less leaves the bar's previous one in place.
  if (r.large_change_x > 0) scrDispX->setLargeChange(r.large_change_x);
  if (r.large_change_y > 0) scrDispY->setLargeChange(r.large_change_y);
  scroll_lock_ = false;
  edtMagni->setText(FloatToStr(bg_image_view().Zoom));
  redraw_bg_view();
}

void TfrmBG::bg_image_resized() {
  // An index of -1 (nothing selected) is taken as 100%.
  const int item = cmbMagni->itemIndex() < 0 ? 1 : cmbMagni->itemIndex();
  applyZoom(set_bg_zoom(item));
}

void TfrmBG::redraw_bg_view() {
  const ImageStore& bg = bg_image();
  const DisplayLevels& levels = state().bg_levels;
  // Nothing is drawn without a background, or while the level buffer does not hold one value per
  // pixel, for instance before the levels are worked out for a new image. The product is taken in
  // size_t so large images do not overflow int.
  if (bg.NoImageFlag == 1 || levels.level.size() != size_t(bg.ImageWidth) * size_t(bg.ImageHeight)) return;
  const ImageView v = bg_image_view();
  // An all-zero mask: the background view marks no pixels.
  std::vector<uint8_t> mask(levels.level.size(), 0);
  // The whole view always draws from the origin, whatever scroll position is stored.
  paint_image_view(*pbxPart, levels.level, mask, bg.ImageWidth, bg.ImageHeight, v, v.WholeView ? 0 : v.ScrollX,
                   v.WholeView ? 0 : v.ScrollY, bg_view_palette(), mask_palette(0));
  pbxPart->invalidate();
}

// The gauge runs with the view: both take the view's palette.
void TfrmBG::draw_bg_gauge() {
  draw_gauge(*pbxGradationGauge, state().bg_view.scale, GaugeRounding::kTrunc, bg_view_palette());
  pbxGradationGauge->invalidate();
}

void TfrmBG::viewMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Shift with the left button asks for the pixel's details, even without an image.
  if (button == mbLeft && (shift & (1u << ssShift))) bg_pixel_information(x, y);
  if (button != mbMiddle || bg_image().NoImageFlag == 1) return;
  // The middle button toggles the whole view. From any zoom, it remembers the zoom and shows the
  // whole image.
  if (cmbMagni->itemIndex() != 0) {
    zoom_item_before_whole_ = cmbMagni->itemIndex();
    cmbMagni->setItemIndex(0);
    applyZoom(set_bg_zoom(0));
    return;
  }
  // From the whole view, it goes back to the remembered zoom, centred on the clicked pixel.
  const ImageView whole = bg_image_view();
  // For example, at a whole-view Zoom of 0.25, a click at x = 300 is image column 1200. At 100%
  // with 600 columns shown, ScrollX becomes 1200 - 300 = 900, then held within 0 and scroll_max_x.
  const int32_t px = Trunc(x / whole.Zoom), py = Trunc(y / whole.Zoom);
  cmbMagni->setItemIndex(zoom_item_before_whole_);
  const ZoomResult r = set_bg_zoom(zoom_item_before_whole_);
  const ImageView v = bg_image_view();
  state().bg_view.ScrollX = std::clamp(px - v.ViewCols / 2, 0, r.scroll_max_x);
  state().bg_view.ScrollY = std::clamp(py - v.ViewRows / 2, 0, r.scroll_max_y);
  applyZoom(r);
}

void TfrmBG::gaugeKey(bool high) {
  DisplayScale& s = state().bg_view.scale;
  // The high edge goes through set_gauge_high and the low one through bg_low_edge_entered. The
  // labels then show the edges as these left them.
  if (high) set_gauge_high(s, StrToInt(edtHighEdge->text()));
  else bg_low_edge_entered(s, StrToInt(edtLowEdge->text()));
  lblLowIndex->setCaption(Format("%d", {s.LowEdge}));
  lblHighIndex->setCaption(Format("%d", {s.HighEdge}));
  draw_bg_gauge();
  // Unlike a drag, an entered edge updates the view's levels at once.
  show_bg_display_levels();
}

void TfrmBG::gaugeMoved(int x) {
  DisplayScale& s = state().bg_view.scale;
  const bool moved = drag_gauge_edge(drag_, s, gauge_value(s, x, pbxGradationGauge->width(), GaugeRounding::kTrunc));
  // A move that shifts no edge redraws nothing. The view waits for the release.
  if (!moved) return;
  lblLowIndex->setCaption(Format("%d", {s.LowEdge}));
  lblHighIndex->setCaption(Format("%d", {s.HighEdge}));
  draw_bg_gauge();
}

void TfrmBG::filterKey() {
  // One check colours both edits alike.
  const TColor colour = filter_size_ok() ? kWhite : kRed;
  edtFilterSize->setColor(colour);
  edtFilterStep->setColor(colour);
}

}  // namespace kestrin::app
