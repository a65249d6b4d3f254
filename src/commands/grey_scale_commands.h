// What the image window's grey scale does, without the widgets: the scale radios, the
// range edits and labels, dragging the gauge's edges, and the display levels rebuilt after
// each change.
#pragma once

#include <cstdint>

#include "ports/controls.h"

namespace kestrin {

// The scale radios: the checked one sets the display mode, the gauge range and the edges;
// then the gauge and the display levels are rebuilt. Neither checked: nothing.
void scale_radio_clicked();
// The image and merge windows' scale radios show the one shared display mode. Checking a
// radio runs its click, so the window whose radio changes takes that scale's range.
void show_scale_radios();
// edtLowEdgeKeyDown, edtHighEdgeKeyDown: on Enter an integer sets that end of the gauge's
// range; then the gauge and the levels are rebuilt. Not an integer: nothing.
void edge_edit_key(ControlName edit, int key);
// Dragging an edge of a gauge `width` pixels wide; the release rebuilds the levels when an
// edge moved.
void gauge_mouse_down();
void gauge_mouse_move(int32_t X, int32_t width);
void gauge_mouse_up();

// The image window's edge edits and labels show LowEdge and HighEdge.
void show_display_edges();

}  // namespace kestrin
