// The merge image window: its controls, the gauge and picture drawing, and one call into
// the merge commands per action.
#include "app/merge_image_form.h"

#include <cmath>

#include "app/image_view_paint.h"
#include "app/tool_form_controls.h"
#include "commands/grey_scale_commands.h"
#include "commands/merge_image_commands.h"
#include "image/merge_images.h"
#include "model/state.h"
#include "ports/names/merge_image_names.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// The high-edge edit is placed at 96 + 400 + 8 = 504, just right of the gauge; the index labels go
// at top 206 + 20 + 2 = 228, under it.
constexpr int kGaugeLeft = 96, kGaugeTop = 206, kGaugeWidth = 400, kGaugeHeight = 20;
constexpr int kMergedPictureLeft = 8, kMergedPictureTop = 260;
// The smallest window is therefore 260 + 40 = 300 pixels high.
constexpr int kSmallestMergedPictureHeight = 40;  // what the smallest window shows of the picture

// The edit's start text is looked up in frmMergeImage::start_texts by the control's name.
TEdit* start_edit(TForm* form, TWinControl* parent, ControlName name, int left, int top, int width) {
  return add_edit(form, parent, name, start_text(frmMergeImage::start_texts, name), left, top, width);
}

}  // namespace

// The dialogs are built last, after every visible control. OnShow sets the scale radios again each
// time the window appears, not only once.
TfrmMergeImage::TfrmMergeImage(TComponent* owner) : TForm(owner) {
  set_up_tool_form(this, frmMergeImage::form, "frmMergeImage", 760, 620);
  createFileList();
  createSettingPanel();
  createScaleGroup();
  createGauge();
  createPicture();
  createDialogs();
  OnShow = [](TComponent*) { show_scale_radios(); };
}

// The width stays at the window's build width of 760; only the picture below top 260 may be cut,
// down to 40 pixels.
QSize TfrmMergeImage::smallest_client_size() const { return {760, kMergedPictureTop + kSmallestMergedPictureHeight}; }

void TfrmMergeImage::createFileList() {
  pbtnFileSelect = make_panel_button(this, std::string(frmMergeImage::pbtnFileSelect.control), "Select Target Files",
                                     8, 8, 150, 26);
  PanelButton1 = make_panel_button(this, std::string(frmMergeImage::PanelButton1.control), "Clear List", 164, 8, 96, 26);
  btnSort = add_button(this, this, frmMergeImage::btnSort, "Sort", 266, 8, 74, 26);
  memFileName = add_memo(this, this, frmMergeImage::memFileName, 8, 40, 332, 156);
  // Each button forwards to one merge command; the file list itself lives in memFileName.
  pbtnFileSelect->OnClick = [](TComponent*) { merge_select_files(); };
  PanelButton1->OnClick = [](TComponent*) { merge_clear_list(); };
  btnSort->OnClick = [](TComponent*) { merge_sort_list(); };
}

void TfrmMergeImage::createSettingPanel() {
  pnlSetting = new TPanel(this);
  pnlSetting->setName(std::string(frmMergeImage::pnlSetting.control));
  pnlSetting->setParent(this);
  pnlSetting->setBounds(348, 8, 220, 188);
  const char* labels[] = {"Left (x)", "Top (y)", "Right (x)", "Bottom (y)", "Rotation"};
  // The label tops 13, 47, 81, 115 and 149 sit 3 pixels below the edits at 10, 44, 78, 112 and
  // 146, so text and edits line up.
  for (int i = 0; i < 5; ++i) add_label(this, pnlSetting, labels[i], 10, 13 + 34 * i);
  edtX0 = start_edit(this, pnlSetting, frmMergeImage::edtX0, 100, 10, 100);
  edtY0 = start_edit(this, pnlSetting, frmMergeImage::edtY0, 100, 44, 100);
  edtX1 = start_edit(this, pnlSetting, frmMergeImage::edtX1, 100, 78, 100);
  edtY1 = start_edit(this, pnlSetting, frmMergeImage::edtY1, 100, 112, 100);
  // All four area edits share one handler; the key is passed by reference, so the command can
  // change it.
  for (TEdit* e : {edtX0, edtY0, edtX1, edtY1}) e->OnKeyDown = [](TComponent*, int& key, TShiftState) { merge_area_key(key); };
  cmbRotation = new TComboBox(this);
  cmbRotation->setName(std::string(frmMergeImage::cmbRotation.control));
  cmbRotation->setParent(pnlSetting);
  cmbRotation->setBounds(100, 146, 100, 21);
  // Drop-down-list style limits the choice to the four rotations; index 0 is selected at start.
  cmbRotation->setStyle(csDropDownList);
  for (const char* r : {"0°", "90°", "180°", "270°"}) cmbRotation->items()->add(r);
  cmbRotation->setItemIndex(0);
}

void TfrmMergeImage::createScaleGroup() {
  TGroupBox* g = add_group_box(this, this, "Scale", 576, 8, 176, 70);
  rbtnLinearScale = add_radio_button(this, g, frmMergeImage::rbtnLinearScale, "Linear", 12, 20, 150);
  rbtnLogScale = add_radio_button(this, g, frmMergeImage::rbtnLogScale, "Log", 12, 44, 150);
  rbtnLinearScale->setChecked(true);
  // The merge state is updated first, then the gauge and the picture are drawn again from it.
  rbtnLinearScale->OnClick = [this](TComponent*) {
    merge_scale_clicked(false);
    drawGauge();
    drawPicture();
  };
  rbtnLogScale->OnClick = [this](TComponent*) {
    merge_scale_clicked(true);
    drawGauge();
    drawPicture();
  };
  pbtnMergeImage = make_panel_button(this, std::string(frmMergeImage::pbtnMergeImage.control), "Create Image", 576, 88,
                                     176, 28);
  pbtnSaveMergeImage = make_panel_button(this, std::string(frmMergeImage::pbtnSaveMergeImage.control),
                                         "Save Merge Image", 576, 124, 176, 28);
  // The box is sized before drawing, so the new picture fills its new bounds rather than the old
  // ones.
  pbtnMergeImage->OnClick = [this](TComponent*) {
    merge_create();
    sizePicture();
    drawGauge();
    drawPicture();
  };
  pbtnSaveMergeImage->OnClick = [](TComponent*) { merge_save(); };
}

void TfrmMergeImage::createGauge() {
  edtLowEdge = start_edit(this, this, frmMergeImage::edtLowEdge, 8, kGaugeTop, 80);
  edtHighEdge = start_edit(this, this, frmMergeImage::edtHighEdge, kGaugeLeft + kGaugeWidth + 8, kGaugeTop, 80);
  // Both the gauge and the picture are redrawn after every key, whatever the command did with it.
  edtLowEdge->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
    merge_low_edge_key(key);
    drawGauge();
    drawPicture();
  };
  edtHighEdge->OnKeyDown = [this](TComponent*, int& key, TShiftState) {
    merge_high_edge_key(key);
    drawGauge();
    drawPicture();
  };
  pbxMergeGradationGauge = new TPaintBox(this);
  pbxMergeGradationGauge->setName(std::string(frmMergeImage::pbxMergeGradationGauge.control));
  pbxMergeGradationGauge->setParent(this);
  pbxMergeGradationGauge->setBounds(kGaugeLeft, kGaugeTop, kGaugeWidth, kGaugeHeight);
  pbxMergeGradationGauge->OnPaint = [this](TComponent*) { drawGauge(); };
  // A gauge drag is handled in three steps. A move redraws only the gauge, and only when
  // merge_gauge_move reports a change. The large picture is redrawn once, on release, when
  // merge_gauge_up returns true.
  pbxMergeGradationGauge->OnMouseDown = [](TComponent*, TMouseButton, TShiftState, int, int) { merge_gauge_down(); };
  pbxMergeGradationGauge->OnMouseMove = [this](TComponent*, TShiftState, int x, int) {
    if (merge_gauge_move(x, pbxMergeGradationGauge->width())) drawGauge();
  };
  pbxMergeGradationGauge->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) {
    if (merge_gauge_up()) drawPicture();
  };
  lblLowIndex = add_label(this, this, std::string(start_text(frmMergeImage::start_texts, frmMergeImage::lblLowIndex)),
                          kGaugeLeft, kGaugeTop + kGaugeHeight + 2);
  lblLowIndex->setName(std::string(frmMergeImage::lblLowIndex.control));
  lblLowIndex->font()->setColor(clBlue);
  // Placed at 96 + 400 - 40 = 456, under the right end of the gauge.
  lblHighIndex = add_label(this, this, std::string(start_text(frmMergeImage::start_texts, frmMergeImage::lblHighIndex)),
                           kGaugeLeft + kGaugeWidth - 40, kGaugeTop + kGaugeHeight + 2);
  lblHighIndex->setName(std::string(frmMergeImage::lblHighIndex.control));
  lblHighIndex->font()->setColor(clRed);
}

void TfrmMergeImage::createPicture() {
  scrMagni = new TScrollBar(this);
  scrMagni->setName(std::string(frmMergeImage::scrMagni.control));
  scrMagni->setParent(this);
  scrMagni->setBounds(592, kGaugeTop, 110, 17);
  scrMagni->setParams(100, 10, 100);
  scrMagni->setSmallChange(10);
  scrMagni->setLargeChange(10);
  Label1 = add_label(this, this, std::string(start_text(frmMergeImage::start_texts, frmMergeImage::Label1)), 708,
                     kGaugeTop + 2);
  Label1->setName(std::string(frmMergeImage::Label1.control));
  // The scroll position is handed to merge_magnification; the box is then resized from the state's
  // magnification and drawn.
  scrMagni->OnChange = [this](TComponent*) {
    merge_magnification(scrMagni->position());
    sizePicture();
    drawPicture();
  };
  pbxMergeImage = new TPaintBox(this);
  pbxMergeImage->setName(std::string(frmMergeImage::pbxMergeImage.control));
  pbxMergeImage->setParent(this);
  // A 1 x 1 box until the first merge; sizePicture gives it its real size.
  pbxMergeImage->setBounds(kMergedPictureLeft, kMergedPictureTop, 1, 1);
  pbxMergeImage->OnPaint = [this](TComponent*) { drawPicture(); };
}

void TfrmMergeImage::createDialogs() {
  opdImageFile = new TOpenDialog(this);
  opdImageFile->setName(std::string(frmMergeImage::opdImageFile.control));
  svdMergeImage = new TSaveDialog(this);
  svdMergeImage->setName(std::string(frmMergeImage::svdMergeImage.control));
}

void TfrmMergeImage::sizePicture() {
  const MergeState& m = merge_state();
  // Before a merge the box keeps its size.
  if (!m.Merged) return;
  // Truncated, with a floor of 1. For example, 1000 pixels at 25 gives 250, and 3 pixels at 10
  // gives 0.3, which truncates to 0 and becomes 1.
  const int w = std::max(1, int(std::trunc(double(m.width) * m.magnification / 100)));
  const int h = std::max(1, int(std::trunc(double(m.height) * m.magnification / 100)));
  pbxMergeImage->setBounds(kMergedPictureLeft, kMergedPictureTop, w, h);
}

void TfrmMergeImage::drawGauge() {
  const MergeState& m = merge_state();
  const int width = pbxMergeGradationGauge->width(), height = pbxMergeGradationGauge->height();
  const std::optional<GaugePicture> p = gauge_picture(m.gauge, width);
  // Nothing is drawn until a merge exists and gauge_picture returned a row for this width.
  if (!m.Merged || !p) return;
  Canvas& c = pbxMergeGradationGauge->canvas();
  // The gauge runs with the picture: the picture's own palette.
  Palette palette{};
  // The palette is copied from MergeDIB's 256 entries, so the gauge maps grey levels exactly as
  // the picture does.
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = m.MergeDIB.Color(i);
  // A one-row, 8-bit raster, width pixels long, stretched to the gauge's full height.
  c.stretchDraw({0, 0, width, height}, Raster8{width, 1, width, p->row.data(), palette});
  const TColor pen = c.pen().color;
  // The high marker is red and the low marker is blue, matching the colours of lblHighIndex and
  // lblLowIndex; the caller's pen colour is restored afterwards.
  for (const auto& [x, colour] : {std::pair{p->high_column, clRed}, std::pair{p->low_column, clBlue}}) {
    c.pen().color = colour;
    c.moveTo(x, 0);
    c.lineTo(x, height);
  }
  c.pen().color = pen;
  pbxMergeGradationGauge->invalidate();
}

void TfrmMergeImage::drawPicture() {
  const MergeState& m = merge_state();
  if (!m.Merged) return;
  // The DIB is drawn into the box's whole area, whose size sizePicture set from the magnification.
  draw_dib(pbxMergeImage->canvas(), {0, 0, pbxMergeImage->width(), pbxMergeImage->height()}, m.MergeDIB);
  pbxMergeImage->invalidate();
}

}  // namespace kestrin::app
