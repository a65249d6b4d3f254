// The peak fitting window's grid texts and Retry.
#include "commands/peak_fitting_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/peak_fitting.h"
#include "analysis/peak_table.h"
#include "analysis/single_peak_fit.h"
#include "base/convert.h"
#include "model/state.h"
#include "ports/log.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// The fitting's start positions carry 8 decimals (halves to even).
double round_to_8_decimals(double v) { return std::nearbyint(v * 1e8) / 1e8; }

// Column order matches values(); the unit is "pixel" only for the pixel and sector-pixel pattern
// groups, and "2theta" for every other group.
std::vector<std::string> headings() {
  const PatternGroup g = current_pattern_group();
  const std::string unit = g == PatternGroup::kPixel || g == PatternGroup::kSectorPixel ? "pixel" : "2theta";
  return {"Peak No.", "x(" + unit + ")", "Intensity", "Base Int.", "FwHm(" + unit + ")", "Tilt",
          "Init Pos", "Ini. Int.", "Ini. Offset", "Ini. FwHm", "Base Tilt"};
}

// Only fitted == 1 earns " *"; any other value shows " xxx". Widths are shown as twice the half
// width, so a half width of 0.0125 shows as "  0.0250". Columns 6 to 9 are the ones
// refit_from_grid reads back; the base tilt in column 10 is not read back.
std::vector<std::string> values(int32_t i, const FitRecord& fit, const FitRecord& ini) {
  return {Format("%d", {i + 1}) + (fit.fitted == 1 ? " *" : " xxx"),
          Format("%12.8f", {fit.position}),
          Format("%8.2f", {fit.amplitude}),
          Format("%8.2f", {fit.base}),
          Format("%8.4f", {2 * fit.half_width}),
          Format("%8.4f", {fit.base_tilt}),
          Format("%12.8f", {ini.position}),
          Format("%8.2f", {ini.amplitude}),
          Format("%8.2f", {ini.base}),
          Format("%8.4f", {2 * ini.half_width}),
          Format("%8.4f", {ini.base_tilt})};
}

// Recorded once per fit run, so a replayed macro runs as many fits as were made.
constexpr const char* kFittingLine = "Kestrin.PeakFitting();";

// Rows are the smallest of the peak count and the two table sizes, so neither table is indexed
// past its end. For example, 7 peaks with 5 fitted and 5 initial records give 5 rows.
int32_t fit_rows() {
  const FitTables& t = state().fit_tables;
  return std::min<int32_t>(peak_count_of(state().peak_table), int32_t(std::min(t.fitted.size(), t.initial.size())));
}

}  // namespace

std::vector<std::vector<std::string>> fit_result_rows() {
  const FitTables& t = state().fit_tables;
  std::vector<std::vector<std::string>> rows = {headings()};
  for (int32_t i = 0; i < fit_rows(); ++i) rows.push_back(values(i, t.fitted[size_t(i)], t.initial[size_t(i)]));
  return rows;
}

void refit_from_grid(const std::function<std::string(int col, int row)>& cell, int grid_rows) {
  FitTables& t = state().fit_tables;
  // Row 0 of the grid holds the headings, hence grid_rows - 1. A 4-row grid updates at most 3
  // peaks; later peaks keep their initial values.
  for (int32_t i = 0; i < std::min(fit_rows(), grid_rows - 1); ++i) {
    FitRecord& ini = t.initial[size_t(i)];
    ini.position = round_to_8_decimals(StrToFloat(cell(6, i + 1)));
    ini.amplitude = StrToFloat(cell(7, i + 1));
    ini.base = StrToFloat(cell(8, i + 1));
    // The grid shows the full width, so it is halved back into the half width.
    ini.half_width = StrToFloat(cell(9, i + 1)) / 2;
  }
  // Reached only after every row has converted; a throw from StrToFloat skips the refit.
  refit_peaks_and_show();
}

void say_refused_fits() {
  const FitTables& t = state().fit_tables;
  // Entry i belongs to peak i + 1; empty entries have nothing to report.
  for (size_t i = 0; i < t.refused.size(); ++i)
    if (!t.refused[i].empty())
      log_line(" PeakFitting() : peak " + std::to_string(i + 1) + " is not fitted: " + t.refused[i] + ".");
}

void refit_peaks_and_show() {
  // When refit_peaks fails, nothing is logged and the window is not refilled.
  if (!refit_peaks()) return;
  say_refused_fits();
  fit_window().show_fit_results();
}

void show_fit_results() {
  fit_window().show_fit_results();
  // The grid is always refilled; the graph is redrawn and the window shown only while WindowShow
  // is exactly 1.
  if (state().WindowShow == 1) {
    graph_window().draw_nax_graph();
    fit_window().show();
  }
}

void forget_fits_of_replaced_pattern() {
  // Both tables become empty, so fit_rows gives 0 and the grid keeps only its headings.
  state().fit_tables = FitTables();
  fit_window().show_fit_results();
}

void record_and_show_fits(int32_t runs) {
  // Zero or negative runs neither record nor show anything.
  if (runs < 1) return;
  for (int32_t i = 0; i < runs; ++i) state().macro.record(kFittingLine);
  show_fit_results();
}

void peak_fitting_and_show() {
  if (!PeakFitting()) return;
  say_refused_fits();
  record_and_show_fits(1);
}

void peak_fitting_cfdqr2_and_show() {
  if (!peak_fitting_cfdqr2()) return;
  say_refused_fits();
  record_and_show_fits(1);
}

bool single_peak_fit_and_show(int32_t peak, int32_t first, int32_t last) {
  // Refused fits are logged and the macro line recorded even when the fit did not converge.
  const bool converged = single_peak_fit(peak, first, last);
  say_refused_fits();
  record_and_show_fits(1);
  return converged;
}

}  // namespace kestrin
