// The image window's zoom, scrolling, view size and load steps.
#include "commands/image_view_commands.h"

#include <algorithm>
#include <cmath>

#include "base/convert.h"
#include "image/display/display.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/names/image_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

ImageView& view() { return state().image_view; }

bool has_image() {
  const ImageStore& img = current_image();
  // A loaded image with a zero side counts as no image, so the fit and thumbnail arithmetic never
  // divides by a zero side.
  return img.NoImageFlag == 0 && img.ImageWidth > 0 && img.ImageHeight > 0;
}

// A zoom that leaves at least one image pixel across the view each way.
bool zoom_fits_view(double z) {
  const ImageView& v = view();
  // For example, an 800-point-wide view at zoom 1000 gives 0.8 pixels, which rounds to 1 and
  // passes. Zoom 2000 gives 0.4, which rounds to 0 and is refused. Zero, negative, NaN and
  // infinite zooms also fail.
  return z > 0.0 && std::isfinite(z) && std::nearbyint(v.ViewWidth / z) >= 1.0 && std::nearbyint(v.ViewHeight / z) >= 1.0;
}

// The zoom that fits the whole image (the larger ratio decides, a tie takes the width).
double fit_zoom() {
  const ImageView& v = view();
  const double w = current_image().ImageWidth, h = current_image().ImageHeight;
  // For example, a 3000x2000 image in a 600x600 view gives a height ratio of 3.33 and a width
  // ratio of 5. The width decides, so the zoom is 600/3000 = 0.2 and the height needs only 400
  // points.
  return h / v.ViewHeight <= w / v.ViewWidth ? v.ViewWidth / w : v.ViewHeight / h;
}

// Set while the window's own steps resize it, so the resize handler leaves the layout alone.
struct BusyLayout {
  // While this is alive, layout_wanted answers false, so resize events raised by the window's own
  // steps do not redo the layout.
  BusyLayout() { view().LayoutBusy = true; }
  ~BusyLayout() { view().LayoutBusy = false; }
};

}  // namespace

// The earlier flag values are saved and restored rather than cleared, so a lock taken inside
// another lock leaves the outer lock in force when it ends.
ViewLock::ViewLock(bool redraw_too)
    : scroll_was_(view().ScrollLock), redraw_was_(view().RedrawLock), redraw_taken_(redraw_too) {
  view().ScrollLock = true;
  if (redraw_too) view().RedrawLock = true;
}

ViewLock::~ViewLock() {
  view().ScrollLock = scroll_was_;
  if (redraw_taken_) view().RedrawLock = redraw_was_;
}

void ViewLock::release_redraw() {
  // The redraw lock is given back early so the caller's own redraw can run while scrolling stays
  // locked. A second call does nothing, and the destructor then restores only the scroll lock.
  if (!redraw_taken_) return;
  view().RedrawLock = redraw_was_;
  redraw_taken_ = false;
}

bool apply_image_zoom(double z) {
  const ImageStore& img = current_image();
  // Zoom 0 means the whole view and needs only a loaded image; any other zoom must pass
  // zoom_fits_view.
  if (z == 0.0 ? !has_image() : !zoom_fits_view(z)) return false;
  ImageView& v = view();
  const ZoomResult r = set_image_zoom(v, z, img.ImageWidth, img.ImageHeight);
  image_window().set_scroll_ranges(r.scroll_max_x, r.scroll_max_y, r.large_change_x, r.large_change_y);
  if (r.reset_scroll) {
    ViewLock lock;
    image_window().set_scroll_positions(0, 0);
  }
  // When a caller holds the redraw lock, the redraw is skipped here. The caller redraws once,
  // after it has centred the view.
  if (!v.RedrawLock) image_window().redraw_image();
  controls().set_text(frmImage::edtMagni, Format("%4.2f", {v.Zoom}));
  // A negative combo index leaves the combo's current entry as it is.
  if (r.combo_index >= 0) controls().set_item_index(frmImage::cmbMagni, r.combo_index);
  return true;
}

int32_t limit_scroll(double wanted, int32_t image_size, int32_t span) {
  // For example, a wanted scroll of 950.6 with an image of 1000 and a span of 100 rounds to 951
  // and is capped at 900. A span larger than the image, or a negative wanted scroll, gives 0.
  const int32_t limited = std::min(saturate_int32(std::nearbyint(wanted)), image_size - span);
  return std::max(limited, 0);
}

void centre_view_on(double x, double y) {
  ImageView& v = view();
  const ImageStore& img = current_image();
  v.ScrollX = limit_scroll(x - v.ViewCols / 2.0, img.ImageWidth, v.ViewCols);
  v.ScrollY = limit_scroll(y - v.ViewRows / 2.0, img.ImageHeight, v.ViewRows);
  image_window().set_scroll_positions(v.ScrollX, v.ScrollY);
}

void magnification_chosen() {
  ImageView& v = view();
  const int index = controls().item_index(frmImage::cmbMagni);
  if (index < 0 || index > 4) return;
  // Entries 1 to 4 give zooms 1, 2, 4 and 8, and entry 0 gives 0 (the whole view).
  const double z = index == 0 ? 0.0 : std::ldexp(1.0, index - 1);
  if (index == 0 ? v.WholeView : z == v.Zoom) return;
  // The pixel at the view's centre is taken before the zoom changes, so the new view is centred on
  // the same pixel.
  const double cx = std::nearbyint(v.ScrollX + v.ViewCols / 2.0), cy = std::nearbyint(v.ScrollY + v.ViewRows / 2.0);
  // The redraw lock stops apply_image_zoom from drawing at the old scroll. If the zoom is refused,
  // the destructor restores the flags and nothing is drawn.
  ViewLock lock(true);
  if (!apply_image_zoom(z)) return;
  lock.release_redraw();
  centre_view_on(cx, cy);
  image_window().redraw_image();
}

void magnification_key(int key) {
  if (key != kEnterKey) return;
  const std::optional<double> z = TryStrToFloat(controls().text(frmImage::edtMagni));
  if (!z) return;
  // A typed zoom below the fit zoom is replaced by the whole view through combo entry 0, and the
  // edit shows the fit zoom.
  if (has_image() && *z < fit_zoom()) {
    controls().set_text(frmImage::edtMagni, Format("%4.2f", {fit_zoom()}));
    controls().set_item_index(frmImage::cmbMagni, 0);
    magnification_chosen();
    return;
  }
  // A typed zoom that is accepted is applied without recentring; a refused zoom changes nothing.
  apply_image_zoom(*z);
}

void scroll_bar_changed(bool horizontal, int32_t x_position, int32_t y_position) {
  ImageView& v = view();
  // Bar moves made by code under a ViewLock are ignored here, because that code has already set
  // ScrollX and ScrollY itself.
  if (v.ScrollLock) return;
  v.ScrollX = x_position;
  v.ScrollY = y_position;
  image_window().redraw_image();
  if (horizontal)
    controls().set_text(frmImage::edtCursorX, "LT=" + Format("%d", {v.ScrollX}));
  else
    controls().set_text(frmImage::edtCursorY, "TP=" + Format("%d", {v.ScrollY}));
}

void toggle_whole_view(int32_t x, int32_t y) {
  // The toggle does nothing while the magnification edit does not hold a number.
  if (!TryStrToFloat(controls().text(frmImage::edtMagni))) return;
  ImageView& v = view();
  ViewLock lock(true);
  if (!v.WholeView) {
    if (!apply_image_zoom(0.0)) return;
    lock.release_redraw();
    v.ScrollX = v.ScrollY = 0;
    image_window().set_scroll_positions(0, 0);
  } else {
    // Leaving the whole view restores the zoom from before it and centres the view on the
    // middle-clicked pixel.
    if (!apply_image_zoom(v.PreviousZoom)) return;
    lock.release_redraw();
    centre_view_on(x, y);
  }
  image_window().redraw_image();
}

void thumbnail_clicked(int32_t X, int32_t Y, int32_t size) {
  const ImageStore& img = current_image();
  if (!has_image() || size <= 0) return;
  // The longer image side maps to the thumbnail's size. For example, a 2000x1000 image in a
  // 200-point thumbnail maps a click at (50, 80) to (500, 800), which is outside the 1000-pixel
  // height and is ignored.
  const double k = std::max(img.ImageWidth, img.ImageHeight);
  const ImagePoint p{saturate_int32(std::nearbyint(X * k / size)), saturate_int32(std::nearbyint(Y * k / size))};
  if (!inside_image(p, img.ImageWidth, img.ImageHeight)) return;
  ViewLock lock;
  centre_view_on(p.x, p.y);
  image_window().redraw_image();
}

void window_size_key(int key) {
  if (key != kEnterKey) return;
  const auto w = TryStrToInt(controls().text(frmImage::edtImageWindowWidth));
  const auto h = TryStrToInt(controls().text(frmImage::edtImageWindowHeight));
  const auto cx = TryStrToInt(controls().text(frmImage::edtImageWindowCX));
  const auto cy = TryStrToInt(controls().text(frmImage::edtImageWindowCY));
  if (!w || !h || !cx || !cy) {
    log_line(" ImageWindowSetting : Width, Height, CX and CY must be integers.");
    return;
  }
  if (*w < 1 || *h < 1 || *w > kMaxViewSide || *h > kMaxViewSide) {
    log_line(Format(" ImageWindowSetting : The view size %d x %d is refused: width and height must be 1 to %d.",
                    {*w, *h, kMaxViewSide}));
    return;
  }
  set_image_view_size(*w, *h, *cx, *cy);
}

void set_image_view_size(int32_t width, int32_t height, int32_t cx, int32_t cy) {
  ImageView& v = view();
  // BusyLayout keeps the resize events raised by set_view_size from redoing the layout.
  const BusyLayout busy;
  image_window().set_view_size(width, height);
  v.ViewWidth = width;
  v.ViewHeight = height;
  update_view_extent(v, current_image().ImageWidth, current_image().ImageHeight);
  {
    ViewLock lock(true);
    // The current zoom is applied again to get the scroll ranges for the new size, and then the
    // view is centred on cx, cy.
    apply_image_zoom(v.Zoom);
    v.ScrollX = limit_scroll(cx - v.ViewCols / 2.0, current_image().ImageWidth, v.ViewCols);
    v.ScrollY = limit_scroll(cy - v.ViewRows / 2.0, current_image().ImageHeight, v.ViewRows);
    image_window().set_scroll_positions(v.ScrollX, v.ScrollY);
  }
  image_window().redraw_image();
}

bool layout_wanted(int32_t form_width, int32_t form_height) {
  return !view().LayoutBusy && form_width >= kImageFormMinWidth && form_height >= kImageFormMinHeight && has_image();
}

void view_resized(int32_t width, int32_t height) {
  ImageView& v = view();
  // Each size is at least 1, so later divisions by ViewWidth and ViewHeight never divide by zero.
  v.ViewWidth = std::max(width, 1);
  v.ViewHeight = std::max(height, 1);
  update_view_extent(v, current_image().ImageWidth, current_image().ImageHeight);
  if (v.WholeView) {
    // In the whole view, the fit zoom is computed again for the new size. PreviousZoom is put back
    // afterwards, whatever the zoom step did to it, so leaving the whole view still returns to the
    // earlier zoom.
    const double before = v.PreviousZoom;
    apply_image_zoom(0.0);
    v.PreviousZoom = before;
  } else {
    apply_image_zoom(v.Zoom);
  }
}

void show_loaded_image_view() {
  ImageView& v = view();
  const ImageStore& img = current_image();
  {
    const BusyLayout busy;
    ViewLock lock;
    // The scroll maximum is 0 when the image fits inside the view, and the large change is the
    // view's extent.
    image_window().set_scroll_ranges(img.ImageWidth < v.ViewCols ? 0 : img.ImageWidth - v.ViewCols,
                                     img.ImageHeight < v.ViewRows ? 0 : img.ImageHeight - v.ViewRows, v.ViewCols,
                                     v.ViewRows);
    image_window().set_scroll_positions(0, 0);
    // Combo entry 1 is zoom 1 in magnification_chosen's mapping, which matches the "1.0" in the
    // edit.
    controls().set_item_index(frmImage::cmbMagni, 1);
    controls().set_text(frmImage::edtMagni, "1.0");
  }
  image_window().set_caption("KES for Windows (Image) " + img.ImageFileName);
  image_window().draw_gradation_gauge();
  image_window().redraw_image();
}

}  // namespace kestrin
