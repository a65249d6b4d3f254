// The sectored pixel histograms: the whole image cut into angular sectors round the beam
// centre, one distance pattern per sector in one pass. Sixteen fixed sectors with untilted
// distances rounded to the nearest pixel, or free sectors of the division angle with
// tilt-corrected distances split between two bins.
// Each says its lines into `report` and returns what its command shows; a first run
// without a centre stops for the search (histogram_frame.h).
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/histogram_frame.h"
#include "base/report.h"

namespace kestrin {

// The lines the two sectoring routines say first.
constexpr const char* kSectoringBanner = "<<<<<< SECTORING >>>>>>>";
constexpr const char* kFreeSectoringBanner = "<<<<<< FREE ANGLE SECTORING >>>>>>>";

// The routine of "Sectoring" (whose command records the macro line).
PatternShow calc_sectored_histogram(Report& report, CentreSearch search);
PatternShow calc_free_angle_sectored_pixel_histogram(Report& report, CentreSearch search);

// The sixteen fixed sectors of calc_sectored_histogram binned by tilt-corrected distances
// (split between two bins) for the tilt the parameters hold, into the sector store, which
// the tilt refinement then searches: with the tilt right, opposite sectors see each ring at
// one radius. Says nothing and leaves the current pattern's kind, points and peak table
// alone. The largest sector value, or nothing without an image or with a geometry that
// gives no tilt-corrected distances.
std::optional<int32_t> sector16_tilt_corrected();

}  // namespace kestrin
