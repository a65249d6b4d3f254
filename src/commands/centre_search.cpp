// The beam-centre search of the commands.
#include "commands/centre_search.h"

#include "analysis/center.h"
#include "base/convert.h"
#include "commands/parameter_io.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/log.h"
#include "ports/names/main_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// A start off the image (the program's first centre lies off every image of fewer than
// 1990 rows) is refused; the user is told what to type instead, and the log comes into
// view to say it.
void say_how_to_start(Report& report) {
  const ImageStore& img = current_image();
  const double middle_x = Trunc(img.ImageWidth / 2.0), middle_y = shown_y(Trunc(img.ImageHeight / 2.0));
  report.say(" find_center() : To go on, type a centre near the direct beam into CenterX and CenterY, for example "
             "the middle of the image (" + FloatToStr(middle_x) + ", " + FloatToStr(middle_y) +
             "), and run Find Center again.");
  show_refusal();
}

}  // namespace

int32_t find_center_and_show() {
  state().macro.record("Kestrin.FindCenter();");
  Report report = log_report();
  if (!announce_find_center(report)) return 1;
  read_parameters(current_image().ImageHeight);
  const int32_t found = find_center(report);
  if (found == 2 && !find_center_starts_inside()) say_how_to_start(report);
  if (found == 0) {
    const IntegrationParams& centre = state().integration_params;
    controls().set_text(frmMain::edtCenterX0, Format("%10.5f", {centre.X0}));
    controls().set_text(frmMain::edtCenterY0, Format("%10.5f", {shown_y(centre.Y0)}));
    image_window().redraw_image();
  }
  return found;
}

void find_missing_centre() {
  find_center_and_show();
  read_parameters(current_image().ImageHeight);
}

PatternShow run_histogram(const CentreRun& run) { return run_searching_centre(run, find_missing_centre); }

}  // namespace kestrin
