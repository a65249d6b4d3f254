// The integration dispatchers.
#include "commands/dispatch.h"

#include "analysis/angle_histogram.h"
#include "analysis/fine_curved_histograms.h"
#include "analysis/pixel_histogram.h"
#include "analysis/sectored_histogram.h"
#include "base/convert.h"
#include "commands/centre_search.h"
#include "image/image_store.h"
#include "model/parameters.h"  // kMaxSectorCount, smallest_division_angle_line
#include "model/state.h"

namespace kestrin {

namespace {

// The region the radios show (-1: none checked, and nothing is integrated).
enum Region : int32_t { kRectangle = 0, kSector = 1, kSectoredDivision = 2 };

// A box along a direction, unless the direction is a diagonal or the angle mode is chosen.
bool box_direction(const RegionShown& shown) {
  // Directions 0 to 6 give the box routines; 7 and above, like the angle mode, give the band
  // routines.
  return state().integration_params.RectDirection < 7 && !shown.angle_mode;
}

// A rectangle along a direction needs one of the directions of the combo: any other index
// would integrate an empty region and replace the pattern with nothing.
bool direction_valid(const RegionShown& shown, std::string_view routine, Report& report) {
  // The angle mode does not use the direction combo, so its index is not checked.
  if (shown.angle_mode || (shown.direction >= 0 && size_t(shown.direction) < kDirectionNames.size())) return true;
  report.say(Format(" %s() : Direction %d is none of 0 (TOP) to 10 (LL); the pattern is kept.",
                    {std::string(routine), shown.direction}));
  return false;
}

// The checks of the sector and the division angles, with their lines on failure.
bool sector_angles_valid(const RegionShown& shown, Report& report) {
  // The flag was worked out from the edits before the parameters were read, so an edit that is not
  // a number fails here instead of raising.
  if (shown.sector_valid) return true;
  report.say("Input angle error!");
  return false;
}
bool division_angle_valid(const RegionShown& shown, Report& report) {
  if (shown.division_valid) return true;
  report.say("Input division angle error!");
  // The extra line tells how small the division angle may be when it gives more than
  // kMaxSectorCount sectors.
  if (shown.division_too_small) report.say(smallest_division_angle_line());
  return false;
}

// The rectangle angles on an axis, which the pixel dispatcher refuses for a band.
bool axis_angle(double a) { return a == 0.0 || a == 90.0 || a == 180.0 || a == 270.0 || a == 360.0; }

}  // namespace

PatternShow run_histogram_choice(const HistogramChoice& choice, Report& report) {
  // A refusal returns before the fit count is cleared, so earlier fits stay.
  if (choice.refused) return {};
  const HistogramRoutine routine = choice.routine;
  // The routine gets the search that run_histogram hands it, so a missing centre is searched and
  // the routine resumed.
  const PatternShow made =
      routine ? run_histogram([routine, &report](CentreSearch search) { return routine(report, search); })
              : PatternShow{};
  // This clears the fit count after every run that was not refused, even when no routine was
  // chosen and nothing was made.
  state().fit_tables.count = 0;
  return made;
}

std::string_view opening_line(HistogramRoutine routine) {
  // Routines not listed here, such as the sector and band angle routines, have no banner.
  if (routine == calc_fine_angle_histogram || routine == calc_curved_angle_histogram) return kFineAngleBanner;
  if (routine == calc_pixel_histogram) return kPixelBanner;
  if (routine == calc_slant_pixel_histogram || routine == calc_slant_pixel_histogram_sector) return kSlantBanner;
  if (routine == calc_free_angle_sectored_pixel_histogram) return kFreeSectoringBanner;
  return {};
}

bool curved_plate_refused(std::string_view refusal, Report& report) {
  if (current_image().image_type != kTypeRaxisCS) return false;
  report.say(refusal);
  return true;
}

bool curved_selection_refused(Report& report) {
  const ImageStore& img = current_image();
  // Without an image it is not refused, so the routine can say there is none; a curved plate goes
  // on.
  if (img.NoImageFlag != 0 || img.image_type == kTypeRaxisCS) return false;
  report.say(" calc_curved_angle_histogram_selection() : bad file type (not CurvedIP); the pattern is kept.");
  return true;
}

HistogramChoice angle_histogram_choice(const RegionShown& region, Report& report) {
  // Type 9 images take the curved counterpart of each routine.
  const bool curved = current_image().image_type == kTypeRaxisCS;
  const int32_t shown = region.region;
  if (shown == kRectangle) {
    if (!direction_valid(region, "calc_angle_histogram_selection", report)) return {true};
    if (box_direction(region)) return {false, curved ? calc_curved_angle_histogram : calc_angle_histogram};
    return {false, curved ? calc_curved_angle_histogram_band : calc_angle_histogram_band};
  }
  if (shown == kSector) {
    if (!sector_angles_valid(region, report)) return {true};
    return {false, curved ? calc_curved_angle_histogram_sector : calc_angle_histogram_sector};
  }
  if (shown == kSectoredDivision) {
    if (!division_angle_valid(region, report)) return {true};
    // A curved plate has no free-sector routine: nothing runs, but the fit count is still cleared.
    return {false, curved ? nullptr : calc_free_angle_sectored_angle_histogram};
  }
  // No region radio checked gives an empty choice that is not refused.
  return {};
}

HistogramChoice fine_angle_histogram_choice(const RegionShown& region, Report& report) {
  if (region.region == kRectangle) {
    if (!direction_valid(region, "calc_fine_angle_histogram_selection", report)) return {true};
    return {false, box_direction(region) ? calc_fine_angle_histogram : calc_fine_angle_histogram_band};
  }
  // Every region other than the rectangle reaches this point, including none checked (-1) and the
  // sectored division, and takes the sector check and routine.
  if (!sector_angles_valid(region, report)) return {true};
  return {false, calc_fine_angle_histogram_sector};
}

HistogramChoice pixel_histogram_choice(const RegionShown& region, Report& report) {
  const int32_t shown = region.region;
  if (shown == kRectangle) {
    if (!direction_valid(region, "calc_pixel_histogram_selection", report)) return {true};
    if (box_direction(region)) return {false, calc_pixel_histogram};
    // The angle is compared exactly: 90.0 is refused, while 90.5 takes the slant routine.
    if (axis_angle(state().integration_params.rect_angle)) {
      report.say(" calc_pixel_histogram_selection() bad angle. please check \"Direction\" and select from combobox.");
      return {true};
    }
    return {false, calc_slant_pixel_histogram};
  }
  if (shown == kSector) {
    if (!sector_angles_valid(region, report)) return {true};
    return {false, calc_slant_pixel_histogram_sector};
  }
  if (shown == kSectoredDivision) {
    if (!division_angle_valid(region, report)) return {true};
    return {false, calc_free_angle_sectored_pixel_histogram};
  }
  // With no region radio checked nothing is chosen and nothing is refused.
  return {};
}

}  // namespace kestrin
