// The font of the windows that list numbers (the log, the peak list).
#pragma once

namespace kestrin::app {

// A Latin fixed-pitch font in which "." and "," differ at list sizes (the Japanese Gothic
// draws them alike there); Japanese text in these windows falls back to the Japanese Gothic
// through the GUI library's font substitutions.
inline constexpr const char* kNumberFont = "DejaVu Sans Mono";
// Its size in points: at 8 points (11 pixels) the comma's tail is one pixel long.
inline constexpr int kNumberFontSize = 9;

}  // namespace kestrin::app
