// The main window's commands without widgets.
#include "commands/main_form_commands.h"

#include <optional>
#include <string>

#include "analysis/center.h"
#include "analysis/center_no_direct.h"
#include "analysis/line_integration.h"
#include "analysis/peak_search.h"
#include "analysis/sectored_histogram.h"
#include "analysis/spot_search.h"
#include "analysis/tilt.h"
#include "analysis/wave_length.h"
#include "base/convert.h"
#include "commands/centre_search.h"
#include "commands/dispatch.h"
#include "commands/file_commands.h"
#include "commands/histogram_commands.h"
#include "commands/main_form_parameters.h"
#include "commands/nax_graph_commands.h"
#include "commands/parameter_io.h"
#include "commands/region_in_force.h"
#include "commands/settings_commands.h"
#include "commands/spot_commands.h"
#include "image/files/mask_files.h"
#include "image/files/settings_file.h"
#include "image/image_store.h"
#include "model/macro_recorder.h"
#include "model/parameter_table.h"
#include "model/state.h"
#include "ports/long_run.h"
#include "ports/names/main_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

constexpr int32_t kFindCenterRounds = 10;

// With an image, reads the edits into the parameters; without one, says why and returns false.
bool read_parameters_of_image(const char* no_image_line) {
  if (current_image().NoImageFlag == 1) {
    log_refusal(no_image_line);
    return false;
  }
  read_parameters(current_image().ImageHeight);
  return true;
}

void write_centre(double x, double y) {
  controls().set_text(frmMain::edtCenterX0, FloatToStr(x));
  controls().set_text(frmMain::edtCenterY0, FloatToStr(y));
  read_parameters(current_image().ImageHeight);
  image_window().redraw_image();
}

}  // namespace

void init_program_state() {
  SharedState& st = state();
  IntegrationParams& p = st.integration_params;
  p.X0 = p.Y0 = p.pixel_x = p.pixel_y = p.Lo = p.wavelength = p.Beta = p.Phi = 0;
  p.two_theta_begin = p.two_theta_end = p.two_theta_step = 0;
  p.band_width = 0;
  p.graph_x_begin = p.graph_x_end = 0;
  p.graph_2theta_begin = p.graph_2theta_end = 0;
  current_image().NoImageFlag = 1;
  bg_image().NoImageFlag = 1;
  st.nax_pattern.kind = {1, 1, 1, 1, 1};
  p.RectDirection = 0;
  st.display_scale.DisplayMode = 1;
  st.OmitGreen = st.OmitBlue = false;
  st.image_view = ImageView{};
  st.WindowShow = 1;
  st.macro.MacroList.clear();
  st.macro.MacroRecording = false;
  init_graph_size();
}

void start_program_state() {
  init_program_state();
  read_settings_file(settings_file_path());
  take_parameter_controls();  // the controls as the window and its settings left them
  // The geometry follows what the window shows from the start: left at zero, the first
  // image loaded would write the zeros into the edits (a 2theta step of 0, say) and every
  // analysis would refuse until the user retyped them.
  try {
    read_parameters(current_image().ImageHeight);
  } catch (const ConversionError&) {
  }
}

void load_image_command() {
  load_img_dialog();
  log_window().show();
}

void straight_line_integration() {
  if (checked_choice(*parameter_named("IntegrationMode")) != 0 || checked_choice(*parameter_named("RectAngleMode")) != 0)
    return;
  const int32_t direction = state().integration_params.RectDirection;
  Report report = log_report();
  read_image_parameters_after(kLineIntegrationBanner, report);
  show_pattern(run_histogram([&](CentreSearch search) { return calc_line_integration(direction, report, search); }));
}

void find_center_command(bool redraw) {
  if (current_image().NoImageFlag == 1) return;
  find_center_and_show();
  if (redraw) image_window().redraw_image();
}

// Without an image the search says so once and stops; a dismissed question about the start
// stops it before anything changes.
bool find_center_without_direct(CentreRound round) {
  if (current_image().NoImageFlag == 1) {
    log_refusal(" FindCenterNoDirect() : Image data does not exist.");
    return false;
  }
  bool ran = false;
  run_long("FindCenterNoDirect", [round, &ran] {
    double x = 0, y = 0;
    const YesNo start = prompts().ask_yes_no("Use current CenterX,Y for Initial?");
    if (start == YesNo::kDismissed) return;
    ran = true;
    if (start == YesNo::kYes) {
      x = StrToFloat(controls().text(frmMain::edtCenterX0));
      y = StrToFloat(controls().text(frmMain::edtCenterY0));
    } else {
      x = current_image().ImageWidth / 2.0;
      y = current_image().ImageHeight / 2.0;
      write_centre(x, y);
    }
    for (int32_t i = 0; i < kFindCenterRounds; ++i) {
      round(x, y);
      write_centre(x, y);
      pump_events();
    }
  });
  return ran;
}

void spot_search_command() {
  const ImageStore& img = current_image();
  spot_search_with_settings(0, 0, img.ImageWidth, img.ImageHeight, false);
  show_spot_list();
}

void find_center_without_direct_round(double& x, double& y) {
  double NewX = 0, NewY = 0;
  // The strips are rectangles along the image's axes, kNoDirectStripBand pixels wide.
  choose_radio(frmMain::rbtnRectangle);
  controls().set_text(frmMain::edtBandWidth, kNoDirectStripBand);
  choose_radio(frmMain::rbtnRect_Direction);
  Report report = log_report();
  // Each strip's histogram works on the edits as the window shows them, its direction
  // included.
  const StripSteps steps{[] {
                           controls().set_item_index(frmMain::cmbDirection, state().integration_params.RectDirection);
                           read_parameters(current_image().ImageHeight);
                         },
                         &show_pattern, &peak_search_done, &find_missing_centre};
  FindCenterNoDirect(NewX, NewY, report, steps);
  x = NewX, y = shown_y(NewY);
}

// The strips leave the rectangle mode, their band and the direction RIGHT in force, and the
// next integration (a batch's among them) uses them: the log says so.
void find_center_without_direct_command() {
  if (find_center_without_direct(&find_center_without_direct_round)) log_region_in_force("FindCenterNoDirect");
}

void auto_analysis_command() {
  if (!read_parameters_of_image(" auto_analysis() : Image data does not exist.")) return;
  find_center_and_show();
  sectoring_command();
  peak_search_and_show();
  calc_tilt_command();
  pixel_intensity_command();
  peak_search_and_show();
}
void import_mask_command() {
  FileDialogs& dialogs = file_dialogs();
  FileDialogSetup setup = dialogs.open_state();
  setup.filter = "bmp file (*.bmp)|*.BMP";
  setup.default_ext = "bmp";
  setup.must_exist = true;
  setup.overwrite_prompt = false;
  setup.folder = state().dialog_slots.folder[kSlotMaskOpen];
  setup.filter_index = state().dialog_slots.filter_index[kSlotMaskOpen];
  setup.file_name.clear();
  const std::string name = dialogs.run_open(setup);
  Report report = log_report();
  if (import_mask_file(name, dialogs.open_filter_index(), report)) image_window().redraw_image();
}
int32_t calc_tilt_command() {
  state().macro.record("Kestrin.CalcTilt();");
  Report report = log_report();
  const TiltResult tilt = calc_tilt(report);
  if (tilt.determined) {
    const IntegrationParams& p = state().integration_params;
    controls().set_text(frmMain::edtBeta, Format("%8.3f", {p.Beta}));
    controls().set_text(frmMain::edtPhi, Format("%10.6f", {p.Phi}));
  }
  return tilt.status;
}

void peak_search_or_say_why() {
  if (peak_search_and_show() != 0) log_refusal(" peak_search() : Pattern data does not exist. Make a pattern first.");
}

void calc_tilt_or_say_why() {
  if (calc_tilt_command() != 0)
    log_refusal(" calc_tilt() : The tilt needs the 16 sectors' pixel patterns of \"Sectoring\"; run it first.");
}
void calc_wave_length_command() {
  if (!read_parameters_of_image(" calc_wave_length() : Image data does not exist.")) return;
  angle_intensity_command();
  peak_search_and_show();
  Report report = log_report();
  if (const std::optional<double> lambda = calc_wave_length(report))
    controls().set_text(frmMain::edtLambda, Format("%7.5f", {*lambda}));
}
void show_spot_list_command() { show_spot_list(); }

}  // namespace kestrin
