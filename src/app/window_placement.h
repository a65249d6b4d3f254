// Where windows open: on the screen with their frames, clear of the windows they must not cover.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <vector>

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

// The form's bounds as a rectangle.
QRect bounds_of(const kgui::TForm& form);
// The screen the program's windows open on.
QRect available_screen();
// The frame the window manager puts around the program's windows: the main window's once it
// is shown with one; before that (and offscreen) the frame the forms' outer sizes allow for.
QMargins frame_margins();
// The form's rectangle on the screen, its frame included.
QRect frame_of(const kgui::TForm& form);
// What a window's first opening keeps clear of, the most important first: the main window;
// for the other windows then the image window's controls and title bar, then the rest of it.
std::vector<QRect> windows_to_keep_clear(const kgui::TForm& form);

// Moves `form` where it lies on the screen and covers none of `keep_clear`, unless it already
// does; a form larger than the screen is made smaller first.
void move_clear_of(kgui::TForm& form, const std::vector<QRect>& keep_clear, int cascade = 0);

// The first placement of the windows after the main window: the image window beside it,
// every other window in a cascade clear of both.
void place_windows(const std::vector<kgui::TForm*>& forms, kgui::TForm& image_window);
// A window's first opening, with the frames the window manager draws and where the main and
// image windows are by then: installed as the application's form placer.
void place_on_first_show(kgui::TForm& form);

}  // namespace kestrin::app
