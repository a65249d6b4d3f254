// The image window's mouse tools, grey-scale controls and buttons.
#include "commands/image_form_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/pixel_readout.h"
#include "analysis/spot_find.h"
#include "base/convert.h"
#include "base/report.h"
#include "commands/image_view_commands.h"
#include "commands/spot_commands.h"
#include "image/display/display.h"
#include "image/display/mask_paint.h"
#include "image/image_mask.h"
#include "image/image_store.h"
#include "commands/parameter_io.h"
#include "model/state.h"
#include "ports/names/image_form_names.h"
#include "ports/names/main_form_names.h"
#include "ports/names/merge_image_names.h"
#include "ports/names/spot_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// The mouse handlers pass these as the mode to paint_mask_disc: the left button paints and the
// right button erases, both on the press and while the button is held during a move.
constexpr int32_t kPaint = 0, kErase = 1;

ImageTools& tools() { return state().image_tools; }

// The shift state is tested as a bit set in which bit `key` stands for that modifier, so Shift,
// Alt and Ctrl can be held together and each is tested on its own.
bool has(kgui::TShiftState shift, kgui::TShiftStateElem key) { return (shift & (1u << key)) != 0; }

// The image pixel under a paint-box point, when an image is loaded and the point lies on it.
std::optional<ImagePoint> pixel_under(int32_t X, int32_t Y) {
  const ImageStore& img = current_image();
  if (img.NoImageFlag == 1) return std::nullopt;
  // The paint-box point is mapped through the view's zoom and scroll. A point that maps outside
  // the image's width and height gives no pixel, so neither the press handler nor the move handler
  // acts on it.
  const ImagePoint p = screen_to_image(state().image_view, X, Y);
  if (!inside_image(p, img.ImageWidth, img.ImageHeight)) return std::nullopt;
  return p;
}

// One disc of PenSize is painted or erased, and the image is redrawn at once, so each move event
// shows its stroke.
void brush(ImagePoint p, int32_t mode) {
  paint_mask_disc(p.x, p.y, mode, tools().PenSize);
  image_window().redraw_image();
}

// Ctrl-click: the cursor readouts, as they stand, become the beam centre.
void take_cursor_as_centre() {
  if (!prompts().confirm("Input current cursor position to CenterX, CenterY ?")) return;
  controls().set_text(frmMain::edtCenterX0, controls().text(frmImage::edtCursorX));
  controls().set_text(frmMain::edtCenterY0, controls().text(frmImage::edtCursorY));
  // The edits are read back into the parameters once their texts are set, so the routines use the
  // new centre and not only the readouts.
  read_parameters(current_image().ImageHeight);
  image_window().redraw_image();
}

void left_press(kgui::TShiftState shift, ImagePoint p) {
  // Shift is tested first, then Alt, then Ctrl, and the first one held wins. None of these sets
  // left_held, so a later move neither drags nor paints.
  if (has(shift, kgui::ssShift)) {
    Report report = log_report();
    return pixel_information(p.x, p.y, report);
  }
  if (has(shift, kgui::ssAlt)) {
    spot_list_select(p.x, p.y);
    return image_window().repaint_image_view();
  }
  if (has(shift, kgui::ssCtrl)) return take_cursor_as_centre();
  ImageTools& t = tools();
  t.left_held = true;
  // The press pixel stays in area_x/area_y as the drag's fixed corner, and it is also the area's
  // first corner until the first move.
  if (t.MouseMode == kAreaMode) {
    t.area_x = p.x, t.area_y = p.y;
    state().selected_area.AreaX0 = p.x;
    state().selected_area.AreaY0 = p.y;
  } else if (t.MouseMode == kMaskMode) {
    brush(p, kPaint);
  }
}

void right_press(int32_t X, int32_t Y, ImagePoint p) {
  ImageTools& t = tools();
  t.right_held = true;
  if (t.MouseMode == kAreaMode) {
    const ImageView& v = state().image_view;
    // The press point and the scroll at press time are kept. Each move then computes the scroll
    // from the whole displacement since the press, rather than adding up small steps.
    t.pan_x = X, t.pan_y = Y, t.pan_scroll_x = v.ScrollX, t.pan_scroll_y = v.ScrollY;
  } else if (t.MouseMode == kMaskMode) {
    brush(p, kErase);
  }
}

// The area from the press point to the cursor, corners in order; the spot and merge
// windows' rectangle edits show it.
void drag_area(ImagePoint p) {
  const ImageTools& t = tools();
  SelectedArea& a = state().selected_area;
  // min and max put the corners in order whatever way the drag goes. For example, a press at (50,
  // 80) and a move to (20, 90) give X0=20, X1=50, Y0=80, Y1=90.
  a.AreaX0 = std::min(t.area_x, p.x), a.AreaX1 = std::max(t.area_x, p.x);
  a.AreaY0 = std::min(t.area_y, p.y), a.AreaY1 = std::max(t.area_y, p.y);
  const int32_t values[] = {a.AreaX0, a.AreaY0, a.AreaX1, a.AreaY1};
  const ControlName spot[] = {frmSpot::edtX0, frmSpot::edtY0, frmSpot::edtX1, frmSpot::edtY1};
  const ControlName merge[] = {frmMergeImage::edtX0, frmMergeImage::edtY0, frmMergeImage::edtX1, frmMergeImage::edtY1};
  for (size_t i = 0; i < 4; ++i) {
    controls().set_text(spot[i], Format("%d", {values[i]}));
    controls().set_text(merge[i], Format("%d", {values[i]}));
  }
  image_window().repaint_image_view();
}

// The view follows the cursor from the press: the image moves with the mouse.
void pan(int32_t X, int32_t Y) {
  const ImageTools& t = tools();
  ImageView& v = state().image_view;
  const ImageStore& img = current_image();
  // The screen displacement becomes image pixels through ViewCols/ViewWidth. With 512 columns
  // shown in a 1024-point view, dragging 100 points left scrolls 50 pixels further right than the
  // scroll at press time. limit_scroll keeps the result inside the image.
  const int32_t x = limit_scroll(double(v.ViewCols) * (t.pan_x - X) / v.ViewWidth + t.pan_scroll_x, img.ImageWidth, v.ViewCols);
  const int32_t y = limit_scroll(double(v.ViewRows) * (t.pan_y - Y) / v.ViewHeight + t.pan_scroll_y, img.ImageHeight, v.ViewRows);
  v.ScrollX = x, v.ScrollY = y;
  {
    // The lock is held only while the bars move, so scroll_bar_changed returns at once. This way
    // the image is redrawn once below and the LT=/TP= texts do not replace the readouts.
    ViewLock lock;
    image_window().set_scroll_positions(x, y);
  }
  image_window().redraw_image();
  // During a pan the readouts show the pixel at the view's centre. For example, ScrollX 100 with
  // 512 columns gives CX=356.
  controls().set_text(frmImage::edtCursorX, "CX=" + Format("%d", {saturate_int32(std::nearbyint(x + v.ViewCols / 2.0))}));
  controls().set_text(frmImage::edtCursorY, "CY=" + Format("%d", {saturate_int32(std::nearbyint(y + v.ViewRows / 2.0))}));
}

}  // namespace

// Entry k gives 2 shifted left by k, so entry 0 gives 2 and entry 7 gives 256. Any other index,
// such as -1 when nothing is chosen, gives 0, and pen_size_chosen ignores 0.
int32_t pen_size_of_entry(int entry) { return entry >= 0 && entry <= 7 ? int32_t(2) << entry : 0; }

void image_mouse_down(kgui::TMouseButton button, kgui::TShiftState shift, int32_t X, int32_t Y) {
  const std::optional<ImagePoint> p = pixel_under(X, Y);
  // A press outside the image sets neither held flag, so the moves after it paint nothing, drag
  // nothing and pan nothing.
  if (!p) return;
  switch (button) {
    case kgui::mbLeft: left_press(shift, *p); break;
    case kgui::mbRight: right_press(X, Y, *p); break;
    case kgui::mbMiddle: toggle_whole_view(p->x, p->y); break;
  }
}

void show_pixel_readouts(int32_t x, int32_t y) {
  const PixelReadout r = pixel_readout(x, y);
  controls().set_text(frmImage::edtCursorX, r.x);
  controls().set_text(frmImage::edtCursorY, r.y);
  controls().set_text(frmImage::edtIntensity, r.intensity);
  // The distance and azimuth edits are written only when the readout has them; otherwise they keep
  // their last texts.
  if (r.distance) controls().set_text(frmImage::edtDistance, *r.distance);
  if (r.angle) controls().set_text(frmImage::edtAngle, *r.angle);
}

void clear_pixel_readouts() {
  for (ControlName readout :
       {frmImage::edtCursorX, frmImage::edtCursorY, frmImage::edtIntensity, frmImage::edtDistance, frmImage::edtAngle})
    controls().set_text(readout, "");
}

void image_mouse_move(int32_t X, int32_t Y) {
  const std::optional<ImagePoint> p = pixel_under(X, Y);
  if (!p) return;
  show_pixel_readouts(p->x, p->y);
  const ImageTools& t = tools();
  if (t.MouseMode == kMaskMode) {
    // When both buttons are held in mask mode, the left button decides and the move paints.
    if (t.left_held)
      brush(*p, kPaint);
    else if (t.right_held)
      brush(*p, kErase);
  }
  // In area mode both buttons can be held, and then one move both drags the area and pans.
  if (t.MouseMode == kAreaMode && t.left_held) drag_area(*p);
  if (t.MouseMode == kAreaMode && t.right_held) pan(X, Y);
}

void image_mouse_up(kgui::TMouseButton button) {
  // The release is not limited to pixels in the image, so a button let go off the image still ends
  // its stroke or drag.
  if (button == kgui::mbLeft) tools().left_held = false;
  if (button == kgui::mbRight) tools().right_held = false;
}

void pen_size_chosen() {
  const int32_t size = pen_size_of_entry(controls().item_index(frmImage::cmbPenSize));
  if (size > 0) tools().PenSize = size;
}

void mouse_mode_clicked(int32_t mode) { tools().MouseMode = mode; }

void omit_green_clicked() { state().OmitGreen = controls().checked(frmImage::chkOmitGreen); }

void omit_blue_clicked() {
  state().OmitBlue = controls().checked(frmImage::chkOmitBlue);
  image_window().draw_gradation_gauge();
  image_window().redraw_image();
}

void clear_mask_command() {
  // The macro line is recorded only while an image is loaded, but the mask is cleared and the
  // image redrawn in either case.
  if (current_image().NoImageFlag != 1) state().macro.record("Kestrin.ClearMask();");
  clear_mask();
  image_window().redraw_image();
}

int32_t find_spot_command() {
  state().macro.record("Kestrin.FindSpot();");
  Report report = log_report();
  if (!announce_find_spot(report)) {
    // When the announcement refuses, 1 is returned at once, without reading the edits or
    // searching.
    show_refusal();
    return 1;
  }
  // The edits are read first, so find_spot uses the values the window shows now.
  read_parameters(current_image().ImageHeight);
  const int32_t found = find_spot(report);
  if (found == 0) image_window().redraw_image();
  return found;
}

}  // namespace kestrin
