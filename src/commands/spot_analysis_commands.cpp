// The spot analysis window's commands and its run state machine.
#include "commands/spot_analysis_commands.h"

#include <cmath>
#include <optional>

#include "analysis/spot_bg.h"
#include "analysis/spot_csv.h"
#include "analysis/spot_tables.h"
#include "base/convert.h"
#include "commands/file_commands.h"
#include "commands/osc_ana_commands.h"
#include "commands/spot_2theta.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/log.h"
#include "ports/long_run.h"
#include "ports/names/spot_analyze_form_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

AnalyzeRun& run_state() { return state().analyze; }
bool image_loaded() { return current_image().NoImageFlag == 0; }
std::string number(int32_t spot) { return Format("%d", {spot + 1}); }

void show_analysis_grid() {
  state().spot_analysis_grid = spot_analysis_grid();
  spot_analysis_window().show_grid();
}

// The grid made afresh from the records when it does not show the current list (a spot
// search or a deletion replaced the list since it was filled), so that results land in
// the rows of the spots they belong to. A grid that shows the list keeps its cells.
void refresh_stale_grid() {
  const SpotList& list = state().spot_list;
  const StringGrid& grid = state().spot_analysis_grid;
  bool stale = grid.size() != size_t(list.SpotCount) + 1;
  for (size_t i = 0; !stale && i < size_t(list.SpotCount); ++i) {
    const SpotRecord& r = list.SpotRecords[i];
    const std::vector<std::string>& row = grid[i + 1];
    stale = row.size() < 3 || row[1] != Format("%7.3f", {r.x}) || row[2] != Format("%7.3f", {r.y});
  }
  if (stale) show_analysis_grid();
}

void status(const std::string& text) { controls().set_text(frmSpotAnalyze::lblStepStatus, text); }

// The settings of the window, with the band of the spot's grid row when the window says so;
// nothing when a text does not convert.
std::optional<Spot2ThetaSettings> read_settings(int32_t spot) {
  const Controls& c = controls();
  const auto half_width = TryStrToFloat(c.text(frmSpotAnalyze::edt2ThetaHalfWidth));
  auto band = TryStrToInt(c.text(frmSpotAnalyze::edtAngleSetting));
  const auto allowance = TryStrToFloat(c.text(frmSpotAnalyze::edtDifference));
  if (!half_width || !band || !allowance) return std::nullopt;
  if (c.checked(frmSpotAnalyze::chkUseListBand)) {
    const StringGrid& grid = state().spot_analysis_grid;
    const size_t row = size_t(spot) + 1;
    if (row < grid.size() && size_t(kAnaBand) < grid[row].size())
      if (const auto listed = TryStrToInt(grid[row][kAnaBand]); listed && *listed > 0) band = listed;
  }
  Spot2ThetaSettings s;
  s.half_width = *half_width;
  s.band = *band;
  s.allowance = *allowance;
  s.fit_type = c.checked(frmSpotAnalyze::rbtnFitType1) ? 0 : 1;
  s.profile_kind = c.checked(frmSpotAnalyze::rbtnAngleKind1) ? 0 : 1;
  return s;
}

// The analysis of one spot with its log line; false (after the error steps) when the
// settings do not convert.
bool analyze_one(int32_t mode, int32_t spot, const Spot2ThetaAnalysis& analysis) {
  const std::optional<Spot2ThetaSettings> s = read_settings(spot);
  if (!s) {
    log_refusal(mode == kAnalyzeOneSpot ? "one spot execute mode. band error." : "step execute mode. parameter error.");
    run_state().AnalyzeState = kAnalyzeIdle;
    status("Aborted.");
    return false;
  }
  if (analysis) analysis(spot, *s);
  else analyze_spot_2theta(spot, *s);
  const bool band_shown = mode != kAnalyzeStepwise;
  log_line("Spot Analyze: Spot No:" + number(spot) + (band_shown ? " done. Band=" + Format("%d", {s->band}) : " done"));
  return true;
}

// Mode 0: every spot from start, the queue running after each; an abort or the program's
// end stops the loop.
bool run_all(int32_t start, const Spot2ThetaAnalysis& analysis) {
  for (int32_t k = start; k < state().spot_list.SpotCount; ++k) {
    if (!analyze_one(kAnalyzeAllSpots, k, analysis)) return false;
    status("Current No.=" + number(k));
    pump_events();
    if (run_state().AnalyzeState == kAnalyzeAbort || program_terminated()) break;
  }
  return true;
}

// Mode 1: one spot, then a wait for Next (events run; the thread sleeps while there are
// none). A wait that ends without Next (the program ending, or no windows to press it)
// counts as Abort.
bool run_steps(int32_t start, const Spot2ThetaAnalysis& analysis, bool& aborted) {
  AnalyzeRun& r = run_state();
  for (int32_t k = start; k < state().spot_list.SpotCount;) {
    if (!analyze_one(kAnalyzeStepwise, k, analysis)) return false;
    status("Current No.=" + number(k));
    spot_analysis_window().uncover();
    wait_for_events([&r] { return r.AnalyzeNext; });
    if (!r.AnalyzeNext || program_terminated()) r.AnalyzeState = kAnalyzeAbort;
    r.AnalyzeNext = false;
    if (r.AnalyzeState == kAnalyzeAbort) {
      log_line("Spot Analyze: Aborted.");
      status("Aborted.");
      aborted = true;
      break;
    }
    if (r.AnalyzeRetry) r.AnalyzeRetry = false;
    else ++k;
  }
  return true;
}

void finish(bool keep_status) {
  run_state().AnalyzeState = kAnalyzeIdle;
  if (!keep_status) status("Done.");
  log_line("Spot Analyze: calc 2theta done.");
  spot_analysis_window().enable_runs(true);
}

// The four settings of B.G. Calculate.
struct SpotBgSettings {
  int32_t start_size = 0, end_size = 0;
  double threshold_start = 0, threshold_end = 0;
};

// Why the settings cannot give any spot a background; empty when they can.
std::string spot_bg_settings_error(const SpotBgSettings& s) {
  if (s.end_size < 0 || s.start_size < s.end_size)
    return Format("B.G. distances %d to %d: the start must be at least the end, and the end at least 0.",
                  {s.start_size, s.end_size});
  const double steps = std::nearbyint((s.threshold_start - s.threshold_end) / 0.01);
  if (!(steps >= 0 && steps < double(kMaxSpotThresholds)))
    return "B.G. thresholds: the second must be at least the first, and less than 1000000 above it.";
  return {};
}

// The background of spot i into its record and its grid row; false (with a log line, the
// record's background fields zero and the row's cells empty) when the spot has none.
bool spot_bg_of(int32_t i, const SpotBgSettings& s) {
  SpotRecord& r = state().spot_list.SpotRecords[size_t(i)];
  double bg = 0, threshold = 0, amplitude = 0, net = 0;
  int32_t size = 0, distance = 0;
  const int32_t result = spot_bg_calc(s.start_size, s.end_size, bg, size, threshold, amplitude, net, distance,
                                      s.threshold_start, s.threshold_end, double(r.intensity), r.y, r.x);
  const bool found = result == 0;
  if (!found) {
    bg = threshold = amplitude = net = 0;
    size = distance = 0;
    log_line(Format(" SpotAnalyze():Spot No:%d at (%.1f, %.1f): no B.G., ", {i + 1, r.x, r.y}) +
             (result == -1 ? Format("nearer the image's edge than %d pixels.", {s.end_size})
                           : std::string("no ring around it falls to the background.")));
  }
  r.background = bg;
  r.net_amplitude = amplitude;
  r.net_intensity = net;
  r.bg_distance = distance;
  r.threshold = threshold;
  r.start_distance = size;
  const int32_t row = i + 1;
  auto cell = [found](const std::string& text) { return found ? text : std::string(); };
  set_analysis_cell(kAnaBg, row, cell(Format("%7.3f", {bg})));
  set_analysis_cell(kAnaAmp, row, cell(Format("%7.3f", {amplitude})));
  set_analysis_cell(kAnaNet, row, cell(Format("%7.3f", {net})));
  set_analysis_cell(kAnaDistance, row, cell(Format("%d", {distance})));
  set_analysis_cell(kAnaShikii, row, cell(Format("%d", {threshold_percent(threshold)})));
  set_analysis_cell(kAnaStartDistance, row, cell(Format("%d", {size})));
  return found;
}

}  // namespace

void spot_analysis_load_command() {
  if (!prompts().confirm(kDiscardSpotsQuestion)) return;
  const std::string name = run_spot_csv_open_dialog();
  if (!name.empty()) load_spot_analysis_list(name);
}

bool read_spot_list_file(const std::string& file_name) {
  if (load_spot_csv(file_name)) return true;
  log_line(" load_spot_csv() : " + file_name +
           " has no spot x and intensity columns that Kestrin knows; the spot list is kept.");
  return false;
}

void load_spot_analysis_list(const std::string& file_name) {
  // A list that carries h, k and l is labelled with them on the image; a refused file
  // leaves the list and its labels as they were.
  struct ShowAfter {
    bool refused = false;
    ~ShowAfter() {
      if (!refused) state().spot_list.AnalysisLabels = has_hkl_columns();
      show_analysis_grid();
    }
  } show;
  show.refused = !read_spot_list_file(file_name);
}

void spot_analysis_save_command() {
  const std::string name = run_result_save_dialog(kSpotListSaveFilter, "csv");
  if (name.empty()) log_line(" save_spot_proc() : cancel ");
  else write_spot_analysis_list(name);
}

std::string spot_bg_calculate_command() {
  if (!image_loaded()) {
    log_line(" SpotAnalyze():Image data does not exist");
    return {};
  }
  const Controls& c = controls();
  SpotBgSettings bg_settings;
  bg_settings.start_size = StrToInt(c.text(frmSpotAnalyze::edtBGSizeStart));
  bg_settings.end_size = StrToInt(c.text(frmSpotAnalyze::edtBGSizeEnd));
  bg_settings.threshold_end = StrToFloat(c.text(frmSpotAnalyze::edtShikii)) / 100 + 1;
  bg_settings.threshold_start = StrToFloat(c.text(frmSpotAnalyze::edtShikii2)) / 100 + 1;
  SpotList& list = state().spot_list;
  const std::string refusal = list.SpotCount > 0 ? spot_bg_settings_error(bg_settings)
                                                 : "Spot list is empty: search or load spots first.";
  if (!refusal.empty()) {
    log_line(" SpotAnalyze():" + refusal);
    return refusal;
  }
  refresh_stale_grid();
  int32_t failed = 0;
  for (int32_t i = 0; i < list.SpotCount; ++i) failed += spot_bg_of(i, bg_settings) ? 0 : 1;
  if (failed == 0) return {};
  const std::string summary = Format("B.G. not found for %d of %d spots; their rows are left empty (see the log).",
                                     {failed, list.SpotCount});
  log_line(" SpotAnalyze():" + summary);
  return summary;
}

void spot_bg_calculate_click() {
  const std::string failure = spot_bg_calculate_command();
  if (!failure.empty()) prompts().message("B.G. Calculate: " + failure);
}

void run_spot_2theta(int32_t mode, int32_t start, const Spot2ThetaAnalysis& analysis) {
  AnalyzeRun& r = run_state();
  if (!image_loaded()) {
    log_refusal(" Spot2ThetaCalc():Image data does not exist");
    return;
  }
  refresh_stale_grid();
  if (!read_settings(start)) {
    log_refusal(mode == kAnalyzeOneSpot ? "one spot execute mode. band error." : "step execute mode. parameter error.");
    r.AnalyzeState = kAnalyzeIdle;
    status("Aborted.");
    return;
  }
  if (start < 0 || start >= state().spot_list.SpotCount) {
    log_refusal("TwoThetaCalcAll:spot no. error");
    r.AnalyzeState = kAnalyzeIdle;
    return;
  }
  graph_window().show();
  log_window().show();
  bool aborted = false;
  if (mode == kAnalyzeStepwise) {
    r.AnalyzeState = kAnalyzeStep;
    r.AnalyzeNext = false;
    controls().set_text(frmSpotAnalyze::btnCalcStep, "Next Spot");
    status("Step Mode");
    const bool ended = run_steps(start, analysis, aborted);
    controls().set_text(frmSpotAnalyze::btnCalcStep, "Start Step");
    if (!ended) return;
  } else if (mode == kAnalyzeAllSpots) {
    r.AnalyzeState = kAnalyzeAll;
    if (!run_all(start, analysis)) return;
  } else {
    if (!analyze_one(kAnalyzeOneSpot, start, analysis)) return;
    if (r.AnalyzeState == kAnalyzeStep) {
      status("Current No.=" + number(start) + " Done.");
      return;
    }
    status("No.=" + number(start) + " Done.");
  }
  finish(aborted);
}

void calc_all_command(const Spot2ThetaAnalysis& analysis) {
  if (run_state().AnalyzeState != kAnalyzeIdle) return;
  const int32_t start = StrToInt(controls().text(frmSpotAnalyze::edtStartSpotAll)) - 1;
  if (start < 0) return;
  run_long("run_spot_2theta", [&] {
    spot_analysis_window().enable_runs(false);
    run_spot_2theta(kAnalyzeAllSpots, start, analysis);
    spot_analysis_window().enable_runs(true);
  });
}

void calc_step_command(const Spot2ThetaAnalysis& analysis) {
  AnalyzeRun& r = run_state();
  if (r.AnalyzeState != kAnalyzeIdle) {
    r.AnalyzeNext = true;
    return;
  }
  const int32_t start = StrToInt(controls().text(frmSpotAnalyze::edtStartSpotStep)) - 1;
  if (start < 0) return;
  run_long("run_spot_2theta", [&] {
    r.AnalyzeState = kAnalyzeStep;
    run_spot_2theta(kAnalyzeStepwise, start, analysis);
  });
}

void retry_command() {
  AnalyzeRun& r = run_state();
  if (r.AnalyzeState != kAnalyzeStep) return;
  r.AnalyzeNext = true;
  r.AnalyzeRetry = true;
}

void abort_command() {
  AnalyzeRun& r = run_state();
  // Idle, an abort would leave the state at 3 and every run button dead.
  if (r.AnalyzeState != kAnalyzeStep && r.AnalyzeState != kAnalyzeAll) return;
  r.AnalyzeNext = true;
  r.AnalyzeState = kAnalyzeAbort;
}

void two_theta_calc_command(const Spot2ThetaAnalysis& analysis) {
  if (!image_loaded()) {
    log_refusal(" Spot2ThetaCalc():Image data does not exist");
    return;
  }
  const int32_t spot = StrToInt(controls().text(frmSpotAnalyze::edtIndex)) - 1;
  switch (run_state().AnalyzeState) {
    case kAnalyzeIdle:
      run_long("run_spot_2theta", [&] { run_spot_2theta(kAnalyzeOneSpot, spot, analysis); });
      break;
    case kAnalyzeStep:  // from inside the step wait: the spot, and the step run goes on
      run_spot_2theta(kAnalyzeOneSpot, spot, analysis);
      break;
    default:
      break;
  }
}

bool spot_analysis_close_query() {
  const int32_t s = run_state().AnalyzeState;
  if (s == kAnalyzeStep || s == kAnalyzeAll) {
    prompts().message("Now processing. Need to abort.");
    return false;
  }
  return true;
}

}  // namespace kestrin
