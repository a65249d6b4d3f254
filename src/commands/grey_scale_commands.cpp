// The image window's grey scale.
#include "commands/grey_scale_commands.h"

#include <optional>

#include "base/convert.h"
#include "image/display/gauge.h"
#include "image/display_levels.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/names/image_form_names.h"
#include "ports/names/merge_image_names.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

// The drag state lives in the shared state, so the separate mouse down, move and up handlers all
// see the same held edge.
GaugeDrag& gauge_drag() { return state().image_tools.gauge; }

// The image's levels rebuilt from the display scale, then the image redrawn; nothing while
// no image is loaded.
void rebuild_levels() {
  if (update_display_levels()) image_window().redraw_image();
}

void redraw_gauge_and_levels() {
  image_window().draw_gradation_gauge();
  rebuild_levels();
}

}  // namespace

// Order matters: the scale sets the edges first, the edits and labels then show them, the gauge
// and levels are rebuilt from them, and the radios of both windows are synced last.
void scale_radio_clicked() {
  DisplayScale& d = state().display_scale;
  const ImageStore& img = current_image();
  if (controls().checked(frmImage::rbtnLogScale))
    set_log_scale(d, img.LogSaturation);
  else if (controls().checked(frmImage::rbtnLinearScale))
    set_linear_scale(d, img.LinearMax);
  else
    return;
  show_display_edges();
  redraw_gauge_and_levels();
  show_scale_radios();
}

void show_scale_radios() {
  const int32_t mode = state().display_scale.DisplayMode;
  // Any other mode leaves both windows' radios as they are.
  if (mode != 0 && mode != 1) return;
  const bool log = mode == 0;
  controls().set_checked(log ? frmImage::rbtnLogScale : frmImage::rbtnLinearScale, true);
  controls().set_checked(log ? frmMergeImage::rbtnLogScale : frmMergeImage::rbtnLinearScale, true);
}

void edge_edit_key(ControlName edit, int key) {
  if (key != kEnterKey) return;
  // An empty result means the text is not an integer, so the range and labels stay unchanged.
  const std::optional<int32_t> v = TryStrToInt(controls().text(edit));
  if (!v) return;
  if (edit == frmImage::edtHighEdge)
    set_gauge_high(state().display_scale, *v);
  else if (edit == frmImage::edtLowEdge)
    set_gauge_low(state().display_scale, *v);
  else
    return;
  // The labels show the edges, which a new range may have moved.
  const DisplayScale& d = state().display_scale;
  controls().set_text(frmImage::lblHighIndex, Format("%d", {d.HighEdge}));
  controls().set_text(frmImage::lblLowIndex, Format("%d", {d.LowEdge}));
  redraw_gauge_and_levels();
}

void gauge_mouse_down() { gauge_drag().held = true; }

void gauge_mouse_move(int32_t X, int32_t width) {
  GaugeDrag& g = gauge_drag();
  DisplayScale& d = state().display_scale;
  // The pointer's X is mapped onto the gauge range and rounded; the levels are not rebuilt here,
  // only on release.
  const int32_t v = gauge_value(d, X, width, GaugeRounding::kRound);
  // A false return means no edge is taken by this move, so neither the label nor the gauge is
  // touched.
  if (!drag_gauge_edge(g, d, v)) return;
  // Only the label of the edge being dragged is updated.
  controls().set_text(g.high ? frmImage::lblHighIndex : frmImage::lblLowIndex, Format("%d", {v}));
  image_window().draw_gradation_gauge();
}

void gauge_mouse_up() {
  GaugeDrag& g = gauge_drag();
  // Read before the reset below, which clears the high and low flags along with held.
  const bool moved = g.high || g.low;
  g = GaugeDrag{};
  if (moved) rebuild_levels();
}

void show_display_edges() {
  const DisplayScale& d = state().display_scale;
  // Each edge goes into both its edit and its label, so the two always agree after this call.
  for (const ControlName& name : {frmImage::edtLowEdge, frmImage::lblLowIndex}) controls().set_text(name, Format("%d", {d.LowEdge}));
  for (const ControlName& name : {frmImage::edtHighEdge, frmImage::lblHighIndex}) controls().set_text(name, Format("%d", {d.HighEdge}));
}

}  // namespace kestrin
