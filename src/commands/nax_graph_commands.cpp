// The pattern graph's layout, markers, window rules and mouse commands.
#include "commands/nax_graph_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/peak_edit.h"
#include "analysis/peak_search.h"
#include "analysis/peak_table.h"
#include "base/convert.h"
#include "base/report.h"
#include "commands/peak_form_commands.h"
#include "model/state.h"
#include "ports/names/nax_graph_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// A drag narrower or lower than this restores the full range of that axis.
constexpr int32_t kMinimumZoom = 6;

// Derives the plot frame from the graph size: the left margin is a tenth of the width, the plot
// spans the full width, the baseline sits at the full height and the plot uses nine tenths of the
// height; 500 by 400 gives left 50, plot width 500, bottom 400, plot height 360.
void derive_margins(GraphLayout& g) {
  g.left = Trunc(0.1 * g.GraphWidth);
  g.plot_width = Trunc(1.0 * g.GraphWidth);
  g.bottom = Trunc(1.0 * g.GraphHeight);
  g.plot_height = Trunc(0.9 * g.GraphHeight);
}

// Both scales must be positive and finite before any code divides a picture distance by them;
// update_graph_layout sets them.
bool scales_set() {
  const GraphLayout& g = state().graph;
  return g.GraphXScale > 0 && std::isfinite(g.GraphXScale) && g.GraphYScale > 0 && std::isfinite(g.GraphYScale);
}

// The full intensity range of the current pattern: Trunc(max / 0.9), five times the maximum for
// the sectored kinds (their curves stand one above the other).
int32_t full_intensity(PatternGroup group) {
  // For example, a maximum of 9000 gives 10000, or 45000 for a sectored kind.
  const double max = state().nax_pattern.maximum;
  return saturate_int32(is_sector_group(group) ? 5.0 * max : max / 0.9);
}

void set_edit(ControlName edit, const char* format, FormatArg value) { controls().set_text(edit, Format(format, {value})); }

// The zoom's new intensity range from the rectangle (picture rows top..top+height).
void zoom_intensity(PatternGroup group, const GraphDrag& d) {
  const GraphLayout& g = state().graph;
  const int32_t old_begin = state().integration_params.graph_y_begin;
  int32_t begin = 0, end = full_intensity(group);
  // A drag lower than kMinimumZoom keeps the full range of 0..full_intensity.
  if (d.height >= kMinimumZoom) {
    begin = saturate_int32((g.GraphHeight - (d.top + d.height)) / g.GraphYScale + old_begin);
    end = saturate_int32((g.GraphHeight - d.top) / g.GraphYScale + old_begin);
    if (begin < 0) begin = 0;
    // A negative end falls back to the full range rather than giving an empty one.
    if (end < 0) end = full_intensity(group);
  }
  // Only the edits change here; the redraw in zoom_to_drag follows.
  set_edit(frmNaxGraph::edtYBegin, "%6d", begin);
  set_edit(frmNaxGraph::edtYEnd, "%6d", end);
}

// The zoom's new position range from the rectangle (picture columns left..left+width).
void zoom_position(PatternGroup group, const GraphDrag& d) {
  const GraphLayout& g = state().graph;
  const IntegrationParams& p = state().integration_params;
  const PatternAxis& axis = state().nax_pattern.axis;
  // Converts a picture column to a position offset from the range begin: the left margin of a
  // tenth of the width is taken off and the rest divided by the X scale; width 500 over 100..1200
  // gives scale about 0.4545, so column 150 maps to 220, plus 100 gives 320.
  auto at = [&g](int32_t column) { return (column - 0.1 * g.GraphWidth) / g.GraphXScale; };
  if (is_angle_group(group)) {
    double begin = axis.two_theta_begin, end = axis.two_theta_end;
    // A narrow drag restores the pattern axis's full 2theta range.
    if (d.width >= kMinimumZoom) {
      begin = at(d.left) + p.graph_2theta_begin;
      end = at(d.left + d.width) + p.graph_2theta_begin;
      if (begin < 0) begin = 0;
      if (end < 0) end = axis.two_theta_end;
    }
    set_edit(frmNaxGraph::edt2ThetaBegin, "%8.5f", begin);
    set_edit(frmNaxGraph::edt2ThetaEnd, "%8.5f", end);
    return;
  }
  const int32_t last = state().nax_pattern.N - 1;
  // The pixel axis's full range runs from 100 to the pattern's last index, N - 1.
  int32_t begin = 100, end = last;
  if (d.width >= kMinimumZoom) {
    begin = saturate_int32(at(d.left) + p.graph_x_begin);
    end = saturate_int32(at(d.left + d.width) + p.graph_x_begin);
    if (begin < 0) begin = 100;
    if (end < 0) end = last;
  }
  set_edit(frmNaxGraph::edtXBegin, "%6d", begin);
  set_edit(frmNaxGraph::edtXEnd, "%6d", end);
}

void zoom_to_drag() {
  const PatternGroup group = current_pattern_group();
  // With no pattern kind or no usable scales the edits are left as they are, but the graph is
  // still redrawn.
  if (group != PatternGroup::kNone && scales_set()) {
    zoom_intensity(group, state().graph_drag);
    zoom_position(group, state().graph_drag);
  }
  graph_window().draw_nax_graph();
}

}  // namespace

void init_graph_size() {
  GraphLayout& g = state().graph;
  g.GraphWidth = 500;
  g.GraphHeight = 400;
  derive_margins(g);
}

// Takes 50 off each picture side and keeps nine tenths of the rest; an 800 by 600 picture gives
// 675 by 495.
void set_graph_size_for_picture(int32_t picture_width, int32_t picture_height) {
  GraphLayout& g = state().graph;
  g.GraphWidth = saturate_int32(std::trunc((picture_width - 50.0) * 0.9));
  g.GraphHeight = saturate_int32(std::trunc((picture_height - 50.0) * 0.9));
  derive_margins(g);
}

void update_graph_layout() {
  GraphLayout& g = state().graph;
  IntegrationParams& p = state().integration_params;
  derive_margins(g);
  // An empty or inverted range is replaced by a default before any scale divides by its length;
  // the 2theta test is written as a negation so that a NaN end also takes the default.
  if (p.graph_x_end <= p.graph_x_begin) p.graph_x_begin = 100, p.graph_x_end = 1200;
  if (p.graph_y_end <= p.graph_y_begin) p.graph_y_begin = 0, p.graph_y_end = 10000;
  if (!(p.graph_2theta_end > p.graph_2theta_begin)) p.graph_2theta_begin = 1.0, p.graph_2theta_end = 40.0;
  // The X axis runs in degrees for angle patterns and in pixels otherwise, while the Y axis is the
  // same for both.
  if (is_angle_group(current_pattern_group())) {
    g.xmin = p.graph_2theta_begin;
    g.xmax = p.graph_2theta_end;
  } else {
    g.xmin = p.graph_x_begin;
    g.xmax = p.graph_x_end;
  }
  g.ymin = p.graph_y_begin;
  g.ymax = p.graph_y_end;
  // X spans the full graph width and Y nine tenths of its height; 500 by 400 over 100..1200 and
  // 0..10000 gives 0.4545 and 0.036.
  g.GraphXScale = g.GraphWidth / (g.xmax - g.xmin);
  g.GraphYScale = 0.9 * g.GraphHeight / (g.ymax - g.ymin);
}

// Inverts the mapping that peak_marker_line uses; with no usable scale it returns nothing, and
// that empty result is what add_peak_near and delete_peak_near receive.
std::optional<double> click_to_data(int32_t click_x) {
  const GraphLayout& g = state().graph;
  if (!(g.GraphXScale > 0.0) || !std::isfinite(g.GraphXScale)) return std::nullopt;
  return g.xmin + (click_x - 0.1 * g.GraphWidth) / g.GraphXScale;
}

// Position and intensity become column and row offsets from the plot's corner, with offset added
// to the intensity to lift a sector's curve; every product is range-checked, and a point outside
// the plot frame gives no line.
std::optional<GraphLine> peak_marker_line(double position, double intensity, int32_t offset) {
  const GraphLayout& g = state().graph;
  const auto gx = checked_int32((position - g.xmin) * g.GraphXScale);
  const auto level = checked_int32(intensity - g.ymin + offset);
  if (!gx || !level) return std::nullopt;
  const auto gy = checked_int32(*level * g.GraphYScale);
  if (!gy) return std::nullopt;
  if (*gx < 0 || *gx > g.plot_width || *gy < 0 || *gy > g.plot_height) return std::nullopt;
  const int32_t x = g.left + *gx;
  // The marker is a vertical stroke from 2 to 12 rows above the point; position 320 and intensity
  // 5000 on the 500 by 400 layout give x 150, rows 218 up to 208.
  return GraphLine{x, g.bottom - *gy - 2, x, g.bottom - *gy - 12};
}

void draw_peak_marker(double position, double intensity, int32_t offset, TColor colour) {
  if (const auto l = peak_marker_line(position, intensity, offset))
    graph_window().draw_graph_line(l->x1, l->y1, l->x2, l->y2, colour);
}

int32_t graph_sector_count() { return state().sector_patterns.walked(); }

int32_t sector_graph_offset(int32_t s) {
  // Spreads the sectors over the Y range in steps of ymax / (count + 4); ymax 10000 with 6 sectors
  // puts sector 3 at 3000.
  return saturate_int32(std::trunc(s * state().graph.ymax / (graph_sector_count() + 4)));
}

void mark_peaks(const PeakEdit& edit, TColor colour) {
  for (const EditedPeak& p : edit.peaks)
    draw_peak_marker(p.position, p.intensity, p.sector < 0 ? 0 : sector_graph_offset(p.sector), colour);
}

void add_peak_proc(int32_t click_x) {
  Report report = log_report();
  const PeakEdit edit = add_peak_near(click_to_data(click_x), report);
  // The peak list is redrawn only when the table really changed; sectored edits also redraw the
  // whole graph, since their markers sit on stacked curves.
  if (changed_peak_table(edit)) show_peak_list();
  mark_peaks(edit, kMarkerColour);
  if (edit.sectored) graph_window().draw_nax_graph();
}

void delete_peak_at_click(int32_t click_x) {
  const PeakEdit edit = delete_peak_near(click_to_data(click_x));
  if (changed_peak_table(edit)) show_peak_list();
  // Drawing in kEraserColour paints over the markers of the removed peaks.
  mark_peaks(edit, kEraserColour);
}

void peak_search_done(int32_t status) {
  // The macro line is recorded even when the search fails; only success refreshes the list (not
  // for sectored kinds) and the graph.
  state().macro.record("Kestrin.PeakSearch();");
  if (status != 0) return;
  if (!is_sector_group(current_pattern_group())) show_peak_list();
  graph_window().draw_nax_graph();
}

int32_t peak_search_and_show() {
  Report report = log_report();
  const int32_t status = peak_search(report);
  peak_search_done(status);
  return status;
}

std::optional<GraphWindowLayout> graph_window_layout(int32_t form_width, int32_t form_height, int32_t buttons_height) {
  // Forms of width 300 or less, or height 337 or less, get no layout; 800 by 600 with 40-high
  // buttons gives buttons at 530, a base of 780 by 488 and a picture of 770 by 390.
  if (form_width <= 300 || form_height <= 337) return std::nullopt;
  GraphWindowLayout l;
  l.buttons_top = form_height - buttons_height - 30;
  l.base_width = form_width - 20;
  l.base_height = form_height - 52 - buttons_height - 20;
  l.picture_width = l.base_width - 10;
  l.picture_height = l.base_height - 98;
  return l;
}

void default_region_command() {
  const PatternGroup group = current_pattern_group();
  const NaxPattern& pattern = state().nax_pattern;
  if (group != PatternGroup::kNone) {
    // Restores the full Y range and, for the pattern kind's axis, the full X range.
    set_edit(frmNaxGraph::edtYBegin, "%8d", 0);
    set_edit(frmNaxGraph::edtYEnd, "%8d", full_intensity(group));
    if (is_angle_group(group)) {
      set_edit(frmNaxGraph::edt2ThetaBegin, "%8.4f", pattern.axis.two_theta_begin);
      set_edit(frmNaxGraph::edt2ThetaEnd, "%8.4f", pattern.axis.two_theta_end);
    } else {
      set_edit(frmNaxGraph::edtXBegin, "%6d", 100);
      // N + 1 is widened to 64 bits so that it cannot overflow.
      set_edit(frmNaxGraph::edtXEnd, "%6d", int64_t(pattern.N) + 1);
    }
  }
  graph_window().draw_nax_graph();
}

void graph_range_edit_key(int key) {
  if (key == kEnterKey) graph_window().draw_nax_graph();
}

void same_peak_edit_key(int key) {
  if (key == kEnterKey) state().SamePeakTolerance = StrToFloat(controls().text(frmNaxGraph::Edit1));
}

void graph_mouse_down(GraphButton button, int32_t x, int32_t y) {
  // Only a middle press starts a drag, which begins as an empty rectangle at the press point.
  if (state().nax_pattern.empty() || button != GraphButton::kMiddle) return;
  state().graph_drag = GraphDrag{true, x, y, x, y, 0, 0, x, y};
}

void graph_mouse_move(int32_t x, int32_t y) {
  if (state().nax_pattern.empty()) return;
  x = std::max(x, 0);
  // The upper bound is kept at least 0 because std::clamp needs its low bound no greater than its
  // high one.
  y = std::clamp(y, 0, std::max(state().graph.GraphHeight, 0));
  GraphDrag& d = state().graph_drag;
  if (d.dragging) {
    d.corner_x = x, d.corner_y = y;
    // The rectangle is kept with its top-left corner at the smaller coordinates whichever way the
    // drag goes, which is the form zoom_intensity and zoom_position expect.
    d.left = std::min(x, d.press_x), d.top = std::min(y, d.press_y);
    d.width = std::abs(x - d.press_x), d.height = std::abs(y - d.press_y);
  }
  // The readout follows the pointer whether or not a drag is under way.
  controls().set_text(frmNaxGraph::lblCurValue, graph_readout(x, y));
}

void graph_mouse_up(GraphButton button, int32_t x, int32_t) {
  if (state().nax_pattern.empty()) return;
  switch (button) {
    case GraphButton::kLeft: add_peak_proc(x); break;
    case GraphButton::kRight: delete_peak_at_click(x); break;
    case GraphButton::kMiddle:
      // A middle release without a middle press is ignored.
      if (!state().graph_drag.dragging) return;
      state().graph_drag.dragging = false;
      zoom_to_drag();
      break;
  }
}

std::string graph_readout(int32_t x, int32_t y) {
  const PatternGroup group = current_pattern_group();
  if (group == PatternGroup::kNone || !scales_set()) return {};
  const GraphLayout& g = state().graph;
  const IntegrationParams& p = state().integration_params;
  // Inverts the drawing maps as zoom_intensity and zoom_position do, so the readout matches what a
  // drag there would select.
  const int32_t value = saturate_int32((g.GraphHeight - y) / g.GraphYScale + p.graph_y_begin);
  const double offset = (x - 0.1 * g.GraphWidth) / g.GraphXScale;
  if (is_angle_group(group))
    return Format("  2theta(degrees)=%7.3f  Intensity=%7d", {offset + p.graph_2theta_begin, value});
  return Format("        x(pixels)=%7.2f  Intensity=%7d", {offset + p.graph_x_begin, value});
}

std::optional<RubberBand> graph_rubber_band() {
  const GraphDrag& d = state().graph_drag;
  if (!d.dragging) return std::nullopt;
  return RubberBand{d.press_x, d.press_y, d.corner_x, d.corner_y};
}

}  // namespace kestrin
