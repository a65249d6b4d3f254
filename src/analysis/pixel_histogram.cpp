// The pixel histograms: one frame for the box, band, sector and cake routines.
#include "analysis/pixel_histogram.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/angle_bin_cache.h"
#include "analysis/histogram_frame.h"
#include "analysis/integration_area.h"
#include "base/convert.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

// One histogram variant: its first line, the name used in its log lines, which pixels of the area
// count, whether clear_pattern also clears the fit, and whether the caller should draw the result.
struct PixelRun {
  const char* banner;
  const char* routine;  // names the routine in its log lines
  RegionTest region;
  bool clear_fit;
  bool draw;
};

// Returns stop_at_start's show when that stops, and an empty show when the distance parameters or
// the area are unusable. The pattern is cleared only after all these checks pass.
PatternShow run_pixel_histogram(const PixelRun& run, CentreSearch search, Report& report) {
  const std::string no_image = " " + std::string(run.routine) + "() : Image data does not exist.";
  if (const auto stopped = stop_at_start(run.banner, no_image, search, report)) return *stopped;
  if (!distance_parameters_usable(run.routine, report)) return {};
  const std::optional<IntegrationRegion> area = calc_integration_area();
  if (!area) return {};
  const int32_t x1 = area->x1, x2 = area->x2, y1 = area->y1, y2 = area->y2;

  clear_pattern(run.clear_fit);
  log_centre_and_tilt(report);
  SharedState& st = state();
  NaxPattern& nax = st.nax_pattern;

  const AngleScan scan = make_region_scan(*area, run.region, Sampling::Distance);
  AngleSums sums(reachable_bins(scan));
  accumulate_angles(scan, sums, &angle_bin_cache());
  int32_t maximum = 0, last = 0;
  for (int32_t i = kFirstDistanceBin; i < sums.bins(); ++i) {
    const double w = sums.weight[size_t(i)];
    // A bin below kEmptyWeight, or with a NaN weight, is not written and moves neither maximum nor
    // last, so N ends just after the last bin that had enough weight.
    if (!(w >= kEmptyWeight)) continue;
    nax.values[size_t(i)] = bin_value(w, sums.sum[size_t(i)]);
    maximum = std::max(maximum, nax.values[size_t(i)]);
    last = i;
  }
  log_distance_report(x1, x2, y1, y2, last, maximum, true, report);
  nax.N = last + 1;
  nax.maximum = maximum;
  set_pattern_title();
  nax.set_kind(kPixelHistogram);
  nax.axis = PatternAxis::of(st.integration_params);
  // The old peaks belong to the previous pattern, so the table is emptied.
  st.peak_table.count = 0;
  // The upper range leaves 10% headroom above the top bin: a maximum of 900 gives 1000.
  PatternShow shown = publish_pixel_ranges(last, saturate_int32(std::trunc(maximum / 0.9)), "%6d");
  shown.draw = run.draw;
  return shown;
}

}  // namespace

PatternShow calc_pixel_histogram(Report& report, CentreSearch search) {
  return run_pixel_histogram({kPixelBanner, "calc_pixel_histogram", RegionTest::None, true, true}, search, report);
}

PatternShow calc_slant_pixel_histogram(Report& report, CentreSearch search) {
  return run_pixel_histogram({kSlantBanner, "calc_slant_pixel_histogram", RegionTest::Band, true, true}, search,
                             report);
}

// Keeps the fit (clear_fit is false) and logs under the slant routine's name, as the cake variant
// does too.
PatternShow calc_slant_pixel_histogram_sector(Report& report, CentreSearch search) {
  return run_pixel_histogram({kSlantBanner, "calc_slant_pixel_histogram", RegionTest::Sector, false, true}, search,
                             report);
}

// Same as the sector variant, but it returns draw false, leaving the drawing to its caller.
PatternShow calc_cake_slant_pixel_histogram(Report& report, CentreSearch search) {
  return run_pixel_histogram({kSlantBanner, "calc_slant_pixel_histogram", RegionTest::Sector, false, false}, search,
                             report);
}

}  // namespace kestrin
