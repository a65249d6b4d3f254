// The background window's commands.
#include "commands/bg_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/bg_filter.h"
#include "analysis/bg_subtract.h"
#include "analysis/ring_geometry.h"
#include "base/convert.h"
#include "base/paths.h"
#include "base/report.h"
#include "commands/batch_state.h"
#include "commands/file_commands.h"
#include "image/bg_image.h"
#include "image/formats/image_data.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/long_run.h"
#include "ports/names/bg_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// The LogMax a made background is given, in place of the value recompute_bg_statistics finds for
// it.
constexpr int32_t kMadeLogMax = 65535;

int32_t smoothing(ControlName median, ControlName average) {
  // The median radio is checked first, so it wins if both are checked; neither checked gives
  // kSmoothNone.
  if (controls().checked(median)) return kSmoothMedian;
  return controls().checked(average) ? kSmoothAverage : kSmoothNone;
}

// The background's view after its codes changed: scroll ranges, levels, picture.
void refresh_bg() {
  bg_window().bg_image_resized();
  show_bg_display_levels();
}

// The background's codes as Make BG left them, or as its file holds them.
void restore_bg() {
  ImageStore& bg = bg_image();
  const UninitVector<uint16_t>& made = state().made_bg_codes;
  // The made codes are used only when their count matches the background's. When none were made,
  // or a background of another size was loaded since, the codes are reloaded from the background's
  // file.
  if (!made.empty() && made.size() == bg.image_codes.size()) bg.image_codes = made;
  else load_bg_img_command(bg.ImageFilePath);
}

}  // namespace

void show_bg_display_levels() {
  // The view is redrawn only when build_bg_display_levels reports success.
  if (build_bg_display_levels()) bg_window().redraw_bg_view();
}

// The arguments are starting values: the max is only raised above its start and the min only
// lowered below its start. For example, make_bg_command passes 9999 and 0, so LinearMax stays 9999
// unless some pixel is brighter than that.
void recompute_bg_statistics(int32_t max, int32_t log_max, int32_t min, int32_t log_min) {
  ImageStore& bg = bg_image();
  const ImageStore& img = current_image();
  const CodeTable& it = img.intensity_table;
  const CodeTable& lt = img.log_table;
  for (uint16_t c : bg.image_codes) {
    // A code beyond either table has no intensity and is skipped.
    if (c >= it.size() || c >= lt.size()) continue;
    if (it[c] > max) {
      max = round_saturated(it[c]);
      // The log value comes from the same code as the linear extreme, so LogMax is the log of the
      // brightest pixel, not the largest log value. On ties the first pixel is kept.
      log_max = round_saturated(lt[c]);
    }
    if (it[c] < min) {
      min = round_saturated(it[c]);
      log_min = round_saturated(lt[c]);
    }
  }
  bg.LinearMax = max;
  bg.LogMax = log_max;
  bg.LinearMin = min;
  bg.LogMin = log_min;
}

void copy_image_to_bg_command() {
  Report report = log_report();
  // The view is refreshed only after a copy that succeeded.
  if (!copy_image_to_bg(report)) return;
  refresh_bg();
}

void make_bg_command() {
  run_long("bg_rank_filter", [] {
    // The filter starts from a copy of the current image's codes.
    copy_image_to_bg_command();
    // Whatever the run leaves in the background (a cancelled run, a refused size) is what
    // later subtractions start from, not the file the codes were copied from.
    struct KeepMade {
      ~KeepMade() {
        // The destructor runs at every return below. Because keep is declared after the copy, a
        // refused size or a stopped filter still leaves the plain or partly filtered codes as the
        // made background.
        if (bg_image().NoImageFlag == 0) state().made_bg_codes = bg_image().image_codes;
      }
    } keep;
    const Controls& c = controls();
    const int32_t size = StrToInt(c.text(frmBG::edtFilterSize));
    const int32_t step = StrToInt(c.text(frmBG::edtFilterStep));
    // A negative mesh step leaves no samples in the window: refused as a bad size is.
    if (size % 2 == 0 || size < 3 || step < 0) {
      prompts().message("Filter Size Error");
      return;
    }
    // This is set before the filter polls, so that a stop left over from an earlier run does not
    // end this one at its first poll.
    state().BatchState = kBatchRun;
    const int32_t mode = smoothing(frmBG::rbtnBGSmoothing1, frmBG::rbtnBGSmoothing2);
    ImageStore& bg = bg_image();
    const ImageStore& img = current_image();
    // A failed copy or a size mismatch ends the run without filtering; keep still stores whatever
    // the background holds.
    if (bg.NoImageFlag == 1 || bg.image_codes.size() != img.image_codes.size()) return;
    Report report = log_report();
    const FilterProgress progress{
        [](int64_t rows) { controls().set_text(frmBG::lblLines, "/" + std::to_string(rows)); },
        [](int32_t done, int64_t seconds) {
          controls().set_text(frmBG::lblCurrentLine, std::to_string(done));
          controls().set_text(frmBG::lblPastSecond, std::to_string(seconds));
        },
        [] { return poll_batch_state() == 0; }};
    const int32_t stopped = bg_rank_filter(
        size, step, StrToInt(c.text(frmBG::edtFilterSelect)), bg.image_codes,
        img.image_codes, bg.ImageHeight, bg.ImageWidth, StrToInt(c.text(frmBG::edtFilterSize2)), mode, report,
        progress);
    if (stopped == kFilterNoMemory) prompts().message("Memory Error. Aborted");
    // A stopped filter (1) leaves the statistics and the view unchanged.
    if (stopped == 1) return;
    recompute_bg_statistics(9999, 9999, 0, 0);
    // 1 is the linear scale, as bg_scale_clicked sets it when log is false.
    state().bg_view.scale.DisplayMode = 1;
    bg.LogMax = kMadeLogMax;
    refresh_bg();
  });
}

bool filter_size_ok() {
  return check_filter_size(controls().text(frmBG::edtFilterSize), controls().text(frmBG::edtFilterStep));
}

void subtract_bg_command() {
  // The caption is checked before the image flag, so each case gives its own message.
  if (controls().text(frmBG::lblBGFileName) == frmBG::kNoBgFileCaption) {
    prompts().message("Please load BG first.");
    return;
  }
  ImageStore& bg = bg_image();
  if (bg.NoImageFlag == 1) {
    prompts().message("Error. Please load BG first.");
    return;
  }
  // Restoring can reload the file; a reload that fails leaves NoImageFlag at 1, and then nothing
  // is subtracted.
  restore_bg();
  if (bg.NoImageFlag == 1) return;
  const Controls& c = controls();
  const double percent = StrToFloat(c.text(frmBG::edtSourcePlus));
  const double factor = StrToFloat(c.text(frmBG::edtBGMagni));
  const int32_t mode = smoothing(frmBG::rbtnSourceSmoothing1, frmBG::rbtnSourceSmoothing2);
  const int32_t size = StrToInt(c.text(frmBG::edtSourceSmoothingFilterSize));
  ImageStore& img = current_image();
  double offset = 0;
  Report report = log_report();
  // subtract_bg writes the offset it used into offset, which is then shown in edtOffset1.
  subtract_bg(img.image_codes, bg.image_codes, factor, percent, offset, bg.ImageHeight, bg.ImageWidth, size, mode, report);
  controls().set_text(frmBG::edtOffset1, FloatToStr(offset));
  // Max starts at 0 and min at the image's saturation, so both follow the background's codes
  // unless every code falls outside those bounds.
  recompute_bg_statistics(0, 0, img.LinearSaturation, img.LogSaturation);
  refresh_bg();
}

ImageView bg_image_view() {
  const BgView& b = state().bg_view;
  const ImageStore& bg = bg_image();
  ImageView v;
  v.ViewWidth = b.ViewWidth;
  v.ViewHeight = b.ViewHeight;
  v.Zoom = b.Zoom;
  v.ScrollX = b.ScrollX;
  v.ScrollY = b.ScrollY;
  // Zoom 0 means fit the whole image. It is applied only to a background of non-zero size;
  // otherwise the extent uses at least 1 by 1.
  if (b.Zoom == 0.0 && bg.ImageWidth > 0 && bg.ImageHeight > 0) set_image_zoom(v, 0.0, bg.ImageWidth, bg.ImageHeight);
  else update_view_extent(v, std::max(bg.ImageWidth, 1), std::max(bg.ImageHeight, 1));
  return v;
}

ZoomResult set_bg_zoom(int32_t item) {
  static constexpr double kZooms[] = {0.0, 1.0, 2.0, 4.0, 8.0};
  BgView& b = state().bg_view;
  const ImageStore& bg = bg_image();
  ImageView v = bg_image_view();
  // The item is clamped to 0..4: item 7 gives 8.0 and item -1 gives fit-whole (0.0).
  const double zoom = kZooms[std::clamp(item, 0, 4)];
  const ZoomResult r = set_image_zoom(v, zoom, std::max(bg.ImageWidth, 1), std::max(bg.ImageHeight, 1));
  b.Zoom = zoom;
  // The new scroll is kept inside the range the zoom allows, so zooming out cannot leave the view
  // past the image's edge.
  b.ScrollX = std::clamp(v.ScrollX, 0, r.scroll_max_x);
  b.ScrollY = std::clamp(v.ScrollY, 0, r.scroll_max_y);
  return r;
}

void bg_scale_clicked(bool log) {
  DisplayScale& s = state().bg_view.scale;
  s.DisplayMode = log ? 0 : 1;
  s.GaugeLow = s.LowEdge = 0;
  // The log scale runs up to the current image's LogSaturation; the linear scale runs up to 1000.
  s.GaugeHigh = s.HighEdge = log ? current_image().LogSaturation : 1000;
  Controls& c = controls();
  c.set_text(frmBG::edtLowEdge, "0");
  c.set_text(frmBG::lblLowIndex, "0");
  c.set_text(frmBG::edtHighEdge, Format("%d", {s.GaugeHigh}));
  c.set_text(frmBG::lblHighIndex, Format("%d", {s.GaugeHigh}));
  show_bg_display_levels();
}

namespace {

// The background pixel under view pixel (px, py), when there is one.
std::optional<std::pair<int32_t, int32_t>> bg_pixel_at(int32_t px, int32_t py) {
  const ImageStore& bg = bg_image();
  if (bg.NoImageFlag == 1) return std::nullopt;
  const ImageView v = bg_image_view();
  // The view pixel is divided by the zoom and truncated, then offset by the scroll unless the
  // whole image is shown. For example, zoom 2, ScrollX 100 and px 7 give x = 100 + 3 = 103.
  const int32_t x = (v.WholeView ? 0 : v.ScrollX) + Trunc(px / v.Zoom);
  const int32_t y = (v.WholeView ? 0 : v.ScrollY) + Trunc(py / v.Zoom);
  if (x < 0 || y < 0 || x >= bg.ImageWidth || y >= bg.ImageHeight) return std::nullopt;
  return std::pair{x, y};
}

double bg_intensity(int32_t x, int32_t y) {
  const ImageStore& bg = bg_image();
  // The codes are stored row by row. size_t keeps the width-times-row product from overflowing
  // int, and a code outside the table reads as 0.
  const uint16_t code = bg.image_codes[size_t(x) + size_t(bg.ImageWidth) * size_t(y)];
  return code < bg.intensity_table.size() ? bg.intensity_table[code] : 0.0;
}

}  // namespace

BgReadout bg_readout(int32_t px, int32_t py) {
  const auto pixel = bg_pixel_at(px, py);
  // A position off the background, or no background at all, shows "###" in all four fields.
  if (!pixel) return {"###", "###", "###", "###"};
  const auto [x, y] = *pixel;
  // Only the shown row is flipped: with height 100, row 0 is shown as 99. The distance and
  // intensity use the unflipped row.
  const int32_t shown_y = state().options.VerticalReverse ? bg_image().ImageHeight - 1 - y : y;
  const double distance = calc_pixel_2theta(state().options.DistanceSetting, x, y);
  // A distance that is not finite is shown as "###" instead of a number.
  return {Format("%d", {x}), Format("%d", {shown_y}), FloatToStr(bg_intensity(x, y)),
          std::isfinite(distance) ? Format("%4.3f", {distance}) : "###"};
}

void bg_pixel_information(int32_t px, int32_t py) {
  const auto pixel = bg_pixel_at(px, py);
  if (!pixel) return;
  const auto [x, y] = *pixel;
  log_line("");
  log_line(" <<<<<   Pixel information   >>>>>");
  log_line(Format(" Clicked (%5d, %5d)  Intensity = %.4f", {x, y, bg_intensity(x, y)}));
  log_line(Format(" x = %9.3f(pixel), 2theta =%8.4f(degree)",
                  {calc_pixel_2theta(kPixelRho, x, y), calc_pixel_2theta(kPixelTwoTheta, x, y)}));
}

void save_bg_command() {
  const std::string name = run_result_save_dialog(kBgSaveFilter, "img");
  Report report = log_report();
  // An empty name from a cancelled dialog only logs the cancel line.
  if (name.empty()) report.say(" save_bg_proc() : cancel ");
  else save_processed_image(name, report);
}

void load_bg_img_command(const std::string& name) {
  Report report = log_report();
  if (!load_bg_img_proc(name, report)) return;
  // The magnification combo and edit are reset only after a successful load; the caption is set
  // after the refresh.
  controls().set_item_index(frmBG::cmbMagni, 1);
  controls().set_text(frmBG::edtMagni, "1.0");
  refresh_bg();
  bg_window().set_caption(bg_caption());
}

void load_bg_img_dialog() {
  FileDialogs& dialogs = file_dialogs();
  FileDialogSetup s = dialogs.open_state();
  FileDialogSlots& slots = state().dialog_slots;
  s.must_exist = true;
  s.overwrite_prompt = false;
  s.folder = slots.folder[kSlotImageOpen];
  s.filter_index = slots.filter_index[kSlotImageOpen];
  s.file_name.clear();
  s.filter = bg_image_filter();
  const std::string name = dialogs.run_open(s);
  // The image-open slot is shared with image loading and takes the dialog's folder and filter
  // index even after a cancel, when the empty name is also passed to load_bg_img_command.
  slots.folder[kSlotImageOpen] = folder_of(name);
  slots.filter_index[kSlotImageOpen] = dialogs.open_filter_index();
  load_bg_img_command(name);
}

}  // namespace kestrin
