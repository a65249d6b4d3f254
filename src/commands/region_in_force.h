// The integration region as the main window's controls hold it, in words, for the log: the
// routines that set the region for their own runs (and leave it so) say what they left,
// and a batch says what it integrates with.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// "Rectangle, Direction RIGHT, Band 20", "Rectangle, Direction FULL", "Rectangle, Angle
// 227.5, Band 12", "Sector 352 - 363", "Sectored division 22.5", or "none" when no region
// radio is checked. The numbers are the edits' texts without their blanks.
std::string region_in_force();

// The region the fine 2theta integration takes, which knows no sectored division: the
// rectangle as above, else the sector of the sector edits ("Sector 0 - 10").
std::string fine_region_in_force();

// Logs " <routine>() : The integration region in force is " + region_in_force() + ".".
void log_region_in_force(std::string_view routine);

}  // namespace kestrin
