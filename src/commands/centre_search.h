// The beam-centre search as the commands run it: the script's FindCenter, and the same
// search run for a histogram that finds no centre set, with the routine run again after it.
#pragma once

#include <cstdint>

#include "analysis/histogram_frame.h"

namespace kestrin {

// The script's FindCenter: records its macro line, reads the edits and runs find_center
// with its lines in the log; a centre found goes into the centre edits ("%10.5f", the row
// as the windows show it) and the image is redrawn. Returns find_center's status.
int32_t find_center_and_show();
// The search a histogram runs for a missing centre: find_center_and_show, then the edits
// read again, so the run integrates round the centre as the edits show it.
void find_missing_centre();

// Runs a histogram routine as every command does: when it stops for a missing centre,
// find_missing_centre and the routine again from where it stopped.
PatternShow run_histogram(const CentreRun& run);

}  // namespace kestrin
