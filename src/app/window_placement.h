// Where windows open: on the screen with their frames, clear of the windows they must not cover,
// made smaller to fit the room there is rather than cover them.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <vector>

#include "app/shrinkable_window.h"

namespace kgui {
class TForm;
}

namespace kestrin::app {

// The top-left corner for a window of `size` (its frame included) that lies on `screen` and
// covers none of `keep_clear`: beside, below, left of or above one of them, nudged `cascade`
// steps down and to the right when that still fits (so windows that share a spot do not pile
// up), else with fewer steps. When nothing fits, the spot on the screen that covers the least
// of the first rectangle, then of the next, and so on. A window larger than the screen is
// fitted first (fit_on_screen).
QPoint clear_spot(QSize size, const std::vector<QRect>& keep_clear, const QRect& screen, int cascade = 0);
// The size, no larger than the screen.
QSize fit_on_screen(QSize size, const QRect& screen);

// What a window's first opening keeps clear of, the most important first.
struct KeepClear {
  // What it does not cover while the screen has room, if need be made smaller: the main window;
  // the image window's controls and title bar; the window it belongs to and the others shown
  // that belong to it too.
  std::vector<QRect> must;
  // What it covers as little as it can at the size it has: the other windows shown, then the
  // rest of the image window.
  std::vector<QRect> rather;
};

// The frame (its corner and size) for a window of `size` that may be made as small as
// `smallest`, on `screen`: whole and clear of everything in `keep` where there is such a spot
// (a cascade as clear_spot's); else whole and clear of what it must keep clear of, covering the
// least of the rest; else as large as the largest room clear of it allows; else the same with
// the last of `must` left out, and so on; with no room even beside the main window, whole or at
// its smallest size, whichever covers less of `must`.
QRect clear_frame(QSize size, QSize smallest, const KeepClear& keep, const QRect& screen, int cascade = 0);

// The form's bounds as a rectangle.
QRect bounds_of(const kgui::TForm& form);
// The screen the program's windows open on.
QRect available_screen();
// The frame the window manager puts around the program's windows: the main window's once it
// is shown with one; before that (and offscreen) the frame the forms' outer sizes allow for.
QMargins frame_margins();
// The form's rectangle on the screen, its frame included.
QRect frame_of(const kgui::TForm& form);
// The window a form's results or tools belong to, whose view it should leave in sight: the
// pattern graph for the peak and fit lists; the image window for the windows that show or work
// on the image (spots, spot analysis, oscillation analysis, background, merge, mask, cake, the
// whole-image navigator); none for the others.
const kgui::TForm* window_it_belongs_to(const kgui::TForm& form);
// What a window's first opening keeps clear of: nothing for the main window; the main window
// (and, rather, the program's other shown windows) for the image window; for the others the
// main window, the image window's controls and title bar, the window it belongs to and the
// windows shown that belong to it too, and, rather, the program's other shown windows (for the
// program's own windows) and the rest of the image window.
KeepClear windows_to_keep_clear(const kgui::TForm& form);

// Moves `form` where it lies on the screen and covers none of `keep`, unless it already does;
// a form larger than the screen is made smaller first, and, on a screen where a window manager
// frames the windows, a shrinkable form is made as small as it needs to be to keep clear.
void move_clear_of(kgui::TForm& form, const KeepClear& keep, int cascade = 0);
void move_clear_of(kgui::TForm& form, const std::vector<QRect>& keep_clear, int cascade = 0);

// The first placement of the program's windows after the main window: the image window beside
// it, every other window in a cascade clear of both.
void place_windows(const std::vector<kgui::TForm*>& forms, kgui::TForm& image_window);
// A window's first opening, with the frames the window manager draws and where the main and
// image windows (and the others shown) are by then: installed as the application's form placer.
void place_on_first_show(kgui::TForm& form);

}  // namespace kestrin::app
