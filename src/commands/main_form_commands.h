// What the main window's menu and buttons do, without the widgets: the start state and the
// commands whose routines take more than one call. Every recorded line goes to the macro
// list. Its parameter controls are in main_form_parameters.h.
#pragma once

#include <cstdint>

namespace kestrin {

// The process-wide start values the main window sets when it is created, before the
// settings file is read: geometry zeros, no image, no pattern, direction TOP, linear
// display, a fresh view and macro list, the default graph size.
void init_program_state();

// What creating the main window does to the process-wide state: the start values above,
// then the settings file of the configuration folder, then the geometry read from the
// controls (a text that does not convert is left for the next analysis to report).
void start_program_state();

// Menu commands with more to them than one call.
void load_image_command();           // the image dialog, then the log window (also after a cancel)
void straight_line_integration();    // only for the rectangle by direction
void find_center_command(bool redraw);  // needs an image; the menu item also redraws
void import_mask_command();             // import_mask_file, after the window's message
// The tilt step of the automatic analysis: records "Kestrin.CalcTilt();" and runs calc_tilt
// with its lines in the log; a tilt determined goes into edtBeta ("%8.3f") and edtPhi
// ("%10.6f"). Returns calc_tilt's status.
int32_t calc_tilt_command();
// "Peak search" and "Calc Tilt" of the menu and of the script: the peak search as shown by
// the graph's button and calc_tilt_command, and, when there is no pattern to work on, a
// line saying why, with the log brought into view (show_refusal).
void peak_search_or_say_why();
void calc_tilt_or_say_why();
// "Calculate wave length": with an image, reads the edits, makes the 2theta pattern of the
// current settings and searches its peaks, then runs calc_wave_length with its lines in the
// log; a wavelength found goes into edtLambda ("%7.5f"; the parameter follows at the next
// reading).
void calc_wave_length_command();
// The spot search over the whole image with the spot window's settings, then the spot list.
// A setting that is not a number raises its conversion error before anything is searched.
void spot_search_command();
// The spot window with its list.
void show_spot_list_command();

// One round of the centre search without the direct beam: from (x, y) to a new centre.
using CentreRound = void (*)(double& x, double& y);
// The centre search without the direct beam, a long run (ports/long_run.h): asks whether
// to start from the centre edits (else from the image's middle, written into the edits),
// then ten rounds, each writing the new centre into the edits, reading the parameters,
// redrawing and letting the windows handle their events once. True when the rounds ran (not
// refused, the question answered).
bool find_center_without_direct(CentreRound round);

// The menu's centre search without the direct beam: the ten rounds above, each one
// FindCenterNoDirect, its centre written into the edits as the windows show it; then the
// region the strips left in force, in the log (log_region_in_force).
void find_center_without_direct_command();
// One round of that search: the main window set to rectangle mode by direction with the
// strips' band, then FindCenterNoDirect with its lines in the log, the direction combo
// showing each strip's direction and each strip's peak search recorded and shown as the
// "Peak Search" button shows it. (x, y) becomes the centre found, y as the edits show it.
void find_center_without_direct_round(double& x, double& y);
// The automatic analysis, the main steps from a loaded image to its radial pattern: without
// an image logs " auto_analysis() : Image data does not exist."; otherwise reads the
// parameters, puts the centre on the direct-beam spot, makes the 16-sector patterns and
// searches their peaks, refines the tilt from them, then makes the pixel histogram of the
// current settings and searches its peaks. Each step logs, records its macro line and shows
// its result as on its own; a step that finds nothing does not stop the later ones.
void auto_analysis_command();

}  // namespace kestrin
