// TfrmImage: what it draws (the part view, the thumbnail, the gauge), its scroll bars, its
// sizes and layout, and the image window's port over it.
#include <algorithm>

#include "analysis/image_overlays.h"
#include "app/form_lookup.h"
#include "app/image_form.h"
#include "app/image_view_paint.h"
#include "commands/image_view_commands.h"
#include "image/display/display.h"
#include "image/display/gauge.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// The thumbnail is a square this many pixels on a side. render_thumbnail fills thumbnail_ at that
// size, and the raster drawn into imgWhole uses the same value as its width, height and row
// stride, so these must stay equal.
constexpr int kThumbnailSide = 100;

// The palette follows the reversed-gradation option and the OmitBlue flag. The thumbnail and the
// gauge both ask for it here, so they always use the same choice.
Palette current_palette() { return image_palette(state().options.GradationReverse != 0, state().OmitBlue); }

}  // namespace

void TfrmImage::redraw_image() {
  // When draw_part_view reports that nothing was drawn, the thumbnail is also left as it was.
  // Otherwise view_bitmap_ now holds the fresh render that repaint_image_view reuses.
  if (!draw_part_view(pbxPart->canvas(), view_bitmap_)) return;
  const ImageStore& img = current_image();
  render_thumbnail(state().display_levels.level, img.ImageWidth, img.ImageHeight, current_palette(), kThumbnailSide,
                   thumbnail_);
  imgWhole->canvas().drawRaster(0, 0, Raster32{kThumbnailSide, kThumbnailSide, kThumbnailSide, thumbnail_.data()});
}

void TfrmImage::repaint_image_view() {
  // With no image loaded (NoImageFlag 1) the view is left untouched. Otherwise the view is
  // repainted from the cached view_bitmap_ without rendering again, and the overlays are drawn on
  // top afresh. This is why view_bitmap_ must hold the render without overlays.
  if (current_image().NoImageFlag == 1) return;
  copy_part_view(pbxPart->canvas(), view_bitmap_);
  draw_image_overlays(pbxPart->canvas());
}

void TfrmImage::draw_gradation_gauge() {
  draw_gauge(*pbxGradationGauge, state().display_scale, GaugeRounding::kRound, current_palette());
}

void TfrmImage::set_scroll_positions(int32_t x, int32_t y) {
  scrDispX->setPosition(x);
  scrDispY->setPosition(y);
}

void TfrmImage::set_scroll_ranges(int32_t max_x, int32_t max_y, int32_t large_x, int32_t large_y) {
  scrDispX->setMax(max_x);
  scrDispY->setMax(max_y);
  // A large change of zero or less becomes 1; for example, large_x 0 gives a page step of 1.
  scrDispX->setLargeChange(std::max(large_x, 1));
  scrDispY->setLargeChange(std::max(large_y, 1));
}

// Widths are set first and heights after. Each frame is sized from the one inside it: the image
// panel spans the horizontal bar's right end plus the vertical bar and 7, the button panel sits 5
// past it, and the form ends 15 beyond that.
void TfrmImage::set_view_size(int32_t w, int32_t h) {
  pbxPart->setWidth(w);
  scrDispX->setWidth(w);
  pnlImageBase->setWidth(scrDispX->left() + scrDispX->width() + scrDispY->width() + 7);
  pnlButtons->setLeft(pnlImageBase->left() + pnlImageBase->width() + 5);
  setWidth(pnlButtons->left() + pnlButtons->width() + 15);
  pbxPart->setHeight(h);
  scrDispY->setLeft(pbxPart->left() + pbxPart->width() + 2);
  scrDispY->setHeight(h);
  scrDispX->setTop(pbxPart->top() + pbxPart->height() + 2);
  pnlImageBase->setHeight(pbxPart->top() + pbxPart->height() + scrDispX->height() + 7);
  // A short view leaves the button panel its whole height.
  pnlButtons->setHeight(std::max(pnlImageBase->height(), buttons_content_height()));
  // The 36 here and the 15 above are the same margins button_panel_bounds subtracts, so both ways
  // of sizing agree.
  setHeight(pnlButtons->height() + 36);
  sized_width_ = width(), sized_height_ = height();
}

TRect TfrmImage::button_panel_bounds() const {
  const int left = width() - pnlButtons->width() - 15;
  // For example, an 800×600 form with a 200-wide button panel gives left 585 and the rectangle
  // (585, 0)–(785, 564).
  return {left, 0, left + pnlButtons->width(), height() - 36};
}

void TfrmImage::layout_image_form() {
  const TRect panel = button_panel_bounds();
  pnlButtons->setLeft(panel.left);
  pnlImageBase->setWidth(pnlButtons->left() - 5);
  pnlImageBase->setHeight(panel.bottom);
  pnlButtons->setHeight(pnlImageBase->height());
  scrDispY->setLeft(pnlImageBase->width() - scrDispY->width() - 5);
  // The vertical bar's height uses scrDispX's height before that bar moves. The part view is sized
  // only after both bars, because it takes their lengths.
  scrDispY->setHeight(pnlImageBase->height() - scrDispY->top() - scrDispX->height() - 7);
  scrDispX->setTop(pnlImageBase->height() - scrDispX->height() - 5);
  scrDispX->setWidth(pnlImageBase->width() - scrDispX->left() - scrDispY->width() - 7);
  pbxPart->setBounds(pbxPart->left(), pbxPart->top(), scrDispX->width(), scrDispY->height());
  // The new part-view size goes on to view_resized only after every bound is final.
  view_resized(pbxPart->width(), pbxPart->height());
}

namespace {

// Every port method does nothing while form_of finds no image form. image_loaded needs no form and
// goes straight to show_loaded_image_view.
TfrmImage* image_form() { return form_of<TfrmImage>(); }

}  // namespace

void ImageFormPort::show() {
  if (TfrmImage* f = image_form()) f->showForm();
}

void ImageFormPort::redraw_image() {
  if (TfrmImage* f = image_form()) f->redraw_image();
}

void ImageFormPort::repaint_image_view() {
  if (TfrmImage* f = image_form()) f->repaint_image_view();
}

void ImageFormPort::image_loaded() { show_loaded_image_view(); }

void ImageFormPort::set_scroll_positions(int32_t x, int32_t y) {
  if (TfrmImage* f = image_form()) f->set_scroll_positions(x, y);
}

void ImageFormPort::set_scroll_ranges(int32_t max_x, int32_t max_y, int32_t large_x, int32_t large_y) {
  if (TfrmImage* f = image_form()) f->set_scroll_ranges(max_x, max_y, large_x, large_y);
}

void ImageFormPort::draw_gradation_gauge() {
  if (TfrmImage* f = image_form()) f->draw_gradation_gauge();
}

void ImageFormPort::set_view_size(int32_t width, int32_t height) {
  if (TfrmImage* f = image_form()) f->set_view_size(width, height);
}

void ImageFormPort::set_caption(const std::string& caption) {
  if (TfrmImage* f = image_form()) f->setCaption(caption);
}

}  // namespace kestrin::app
