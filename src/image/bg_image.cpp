// The background image's loader, display levels, click readout and writer.
#include "image/bg_image.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/convert.h"
#include "base/paths.h"
#include "image/display/display.h"
#include "image/formats/fuji.h"
#include "image/formats/hipic.h"
#include "image/formats/tiff.h"
#include "image/image_loader.h"
#include "image/image_store.h"
#include "image/image_writers.h"
#include "model/state.h"

namespace kestrin {

namespace {

// The filter is in description|pattern pairs, one pair per file type.
constexpr const char* kBgImageFilter =
    "Rigaku R-AXIS5 or FUJI or HiPiC (*.img)|*.IMG|Rigaku R-AXIS4 (*.stl)|*.stl|Rigaku R-AXIS (*.osc)|*.osc|"
    "Bruker CCD Image (*.ccd)|*.ccd|TIFF Image (*.tif)|*.tif";

// The background's R-AXIS reader takes only the wavelength and the camera length.
HeaderFields bg_fields(int32_t type) {
  // These three R-AXIS types give the background only the wavelength and camera length from the
  // header; every other type gives all fields.
  const bool raxis = type == kTypeRaxis || type == kTypeRigaku || type == kTypeRaxisCS;
  return raxis ? HeaderFields::WavelengthAndCameraLength : HeaderFields::All;
}

// A reader's line as the background's twin of that reader says it.
std::string bg_words(const std::string& line) {
  // The TIFF error line is replaced whole; other lines are only renamed.
  if (line == " tiff file error") return "BG: tiff file error";
  static constexpr std::string_view kReaders[] = {"rigaku", "hipic", "fuji", "tiff", "tiff_float", "gel", "bruker",
                                                   "information", "infomation"};
  for (std::string_view reader : kReaders) {
    const size_t at = line.find("read_" + std::string(reader) + "_file");
    // at + 5 skips "read_". For example, "x read_fuji_file y" becomes "x read_bg_fuji_file y". The
    // first name in array order that matches is used.
    if (at != std::string::npos) return line.substr(0, at) + "read_bg_" + line.substr(at + 5);
  }
  return line;
}

// The background view starts at zoom 1 from the top-left corner, as large as the image view.
void reset_bg_view() {
  BgView& v = state().bg_view;
  const ImageView& image = state().image_view;
  v.Zoom = 1.0;
  v.ScrollX = v.ScrollY = 0;
  v.ViewWidth = image.ViewWidth;
  v.ViewHeight = image.ViewHeight;
}

bool is_fuji_type(int32_t type) {
  return type == kTypeBA100 || type == kTypeBAS2000 || type == kTypeBAS2500 || type == kTypeMacToBas;
}

void say_written(const WriteResult& written, Report& report) {
  for (const std::string& line : written.lines) report.say(line);
}

}  // namespace

bool load_bg_img_proc(const std::string& name, Report& report) {
  ImageStore& bg = bg_image();
  // On failure the flag, the made codes and the view stay as they were.
  if (!decode_into_store(bg, name, {"load_bg_img_proc", &bg_fields, &bg_words}, report)) return false;
  bg.NoImageFlag = 0;
  // Codes made from the previous background are dropped with the new image.
  state().made_bg_codes.clear();
  say_image_statistics(bg, "BG:", "BG Saturated points were found.", report);
  reset_bg_view();
  return true;
}

const char* bg_image_filter() { return kBgImageFilter; }

bool build_bg_display_levels() {
  const ImageStore& bg = bg_image();
  // Without a background, false is returned and the levels are not touched.
  if (bg.NoImageFlag == 1) return false;
  DisplayLevels& levels = state().bg_levels;
  build_display_levels({bg.image_codes, bg.log_table, bg.intensity_table}, state().bg_view.scale, levels.level);
  levels.width = bg.ImageWidth;
  levels.height = bg.ImageHeight;
  return true;
}

void find_bg_local_maximum(double& x, double& y, Report& report) {
  const ImageStore& bg = bg_image();
  const int32_t W = bg.ImageWidth, H = bg.ImageHeight;
  // The search is skipped silently when there is no image, the code count does not equal W x H, or
  // the image is empty.
  if (bg.NoImageFlag == 1 || bg.image_codes.size() != size_t(W) * size_t(H) || W < 1 || H < 1) return;
  int32_t hx = 6, hy = 6;
  // A zero coordinate means the image centre and a wider window: 23 positions instead of 13. A
  // 1000-wide image starts at x = 500.
  if (x == 0) x = Round(W / 2.0), hx = 11;
  if (y == 0) y = Round(H / 2.0), hy = 11;
  // Huge or NaN inputs are refused before Round converts them to int32.
  if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9)) return;
  const int32_t cx = Round(x), cy = Round(y);
  // Positions are tested in 64 bits, so cx + dx cannot overflow before the test.
  auto inside = [&](int64_t px, int64_t py) { return px >= 0 && py >= 0 && px < W && py < H; };
  // When no value is above 0, the maximum stays at the rounded start point.
  double maximum = 0;
  int32_t mx = cx, my = cy;
  for (int32_t dy = -hy; dy <= hy; ++dy) {
    std::string line;
    for (int32_t dx = -hx; dx <= hx; ++dx) {
      if (!inside(int64_t(cx) + dx, int64_t(cy) + dy)) continue;
      const double v = bg.intensity(cx + dx, cy + dy);
      // Positions outside the image are skipped, so rows near an edge print fewer fields.
      append_number_field(line, Format("%5d", {round_saturated(v)}));
      if (v > maximum) maximum = v, mx = cx + dx, my = cy + dy;
    }
    report.say(line);
  }
  const bool reverse = state().options.VerticalReverse == 1;
  // With VerticalReverse the printed y is H - 1 - y; the stored y is not flipped.
  report.say("Maximum (" + Format("%4d", {mx}) + "," + Format("%4d", {reverse ? H - 1 - my : my}) +
             ") Intensity = " + Format("%7.2f", {maximum}));
  // This is an intensity-weighted centroid over 19 x 19 pixels around the maximum, counting only
  // values at least 10% of it. For example, a maximum of 200 at (100, 50) and 100 at (101, 50),
  // with all others below 20, give x = 100 + 100/300 = 100.333 and y = 50.
  double sx = 0, sy = 0, sw = 0;
  for (int32_t dy = -9; dy <= 9; ++dy)
    for (int32_t dx = -9; dx <= 9; ++dx) {
      if (!inside(int64_t(mx) + dx, int64_t(my) + dy)) continue;
      const double v = bg.intensity(mx + dx, my + dy);
      // The negated test also skips NaN values.
      if (!(v >= 0.1 * maximum)) continue;
      sw += v;
      sx += v * dx;
      sy += v * dy;
    }
  // With zero weight, x and y keep their input or centre values.
  if (sw != 0) {
    x = mx + sx / sw;
    y = my + sy / sw;
  }
  report.say(" Fitted " + Format("%10.5f", {x}) + "," + Format("%10.5f", {reverse ? H - 1 - y : y}));
}

void save_processed_image(const std::string& name, Report& report) {
  const ImageStore& img = current_image();
  const ImageStore& bg = bg_image();
  const bool reverse = state().options.VerticalReverse == 1;
  // The writer is chosen by the current image's type. TIFF and HiPiC write the background using
  // the image's source path, Fuji types use the side file when it is found, and any other type
  // gets only a log line.
  switch (img.image_type) {
    case kTypeRaxis:
    case kTypeRigaku:
    case kTypeRaxisCS: save_rigaku_file(name, 0, report); return;
    case kTypeTiff: say_written(save_tiff_file(bg, img.ImageFilePath, name, reverse), report); return;
    case kTypeHipic: say_written(save_hipic_file(bg, img.ImageFilePath, name, reverse), report); return;
    default: break;
  }
  if (is_fuji_type(img.image_type)) {
    say_written(save_fuji_file(bg, find_side_file(img.InfFileName).value_or(img.InfFileName), name, reverse), report);
    return;
  }
  report.say(Format(" save_processed_image() : Images of type %d cannot be written.", {img.image_type}));
}

std::string bg_caption() { return "KES for Windows (BG) " + bg_image().ImageFileName; }

}  // namespace kestrin
