// The curved-plate and sub-pixel 2theta histograms: the box routines' own frame (range and
// step checks, its report and the graph window's edits) and the region variants.
#include "analysis/fine_curved_histograms.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/angle_histogram.h"
#include "analysis/angle_bin_cache.h"
#include "analysis/histogram_frame.h"
#include "analysis/integration_area.h"
#include "base/convert.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

constexpr double kMinStep = 0.0001, kMaxStep = 10.0;

// Refuses, with its line, a 2theta begin or typed end outside 0..180 and a step outside
// 0.0001..10 degrees.
bool angle_range_usable(Report& report) {
  const IntegrationParams& p = state().integration_params;
  // Both the begin and the typed end must lie in 0..180 degrees. The end checked here is the one
  // the user typed, because run_fine_frame later overwrites it with the pattern's real end.
  if (p.two_theta_begin < 0 || p.two_theta_begin > 180 || p.two_theta_end < 0 || p.two_theta_end > 180) {
    report.say(" calc_fine_angle_histogram() : 2theta region error.");
    return false;
  }
  if (p.two_theta_step < kMinStep || p.two_theta_step > kMaxStep) {
    report.say(" calc_fine_angle_histogram() : 2theta step error.");
    return false;
  }
  // The shared parameter check runs only after both of this routine's own checks pass, and its
  // lines carry this routine's name.
  return integration_parameters_usable("calc_fine_angle_histogram", report);
}

// This runs after the pattern is finished, so N and the maximum it logs belong to the new pattern.
// Only sub-pixel sampling gets the cos3 line.
void log_fine_report(int32_t x1, int32_t x2, int32_t y1, int32_t y2, bool fine, Report& report) {
  const IntegrationParams& p = state().integration_params;
  const NaxPattern& nax = state().nax_pattern;
  report.say(" Region           = ");
  report.say(" Area          x  = " + Format("%4d", {x1}) + " to" + Format("%4d", {x2}));
  report.say("               y  = " + Format("%4d", {y1}) + " to" + Format("%4d", {y2}));
  report.say(" 2theta start     = " + Format("%7.4f", {p.two_theta_begin}));
  report.say(" 2theta end       = " + Format("%7.4f", {p.two_theta_end}));
  report.say(" 2theta step      = " + Format("%7.4f", {p.two_theta_step}));
  report.say(" Number of points = " + Format("%6d", {nax.N}));
  report.say(" Max intensity    = " + Format("%6d", {nax.maximum}));
  report.say(" Intensity was multiplied by " + Format("%d", {10}));
  if (fine) report.say(" cos3 correction was made !");
  report.say(" Use normal lorentz factor 1/sin(2th)sin(th).");
}

// The frame of the two box routines: sub-pixel (Fine) or curved-plate (Curved) sampling.
PatternShow run_fine_frame(Sampling sampling, CentreSearch search, Report& report) {
  const bool fine = sampling == Sampling::Fine;
  if (const auto stopped =
          stop_at_start(kFineAngleBanner, " calc_fine_angle_histogram() : Image data does not exist.", search, report))
    return *stopped;
  // Each refusal returns an empty show before clear_pattern, so a refused run leaves the previous
  // pattern and peak table in place.
  if (!angle_range_usable(report)) return {};
  const std::optional<IntegrationRegion> area = calc_integration_area();
  if (!area) return {};
  const int32_t x1 = area->x1, x2 = area->x2, y1 = area->y1, y2 = area->y2;

  clear_pattern(true);
  log_centre_and_tilt(report);
  SharedState& st = state();
  NaxPattern& nax = st.nax_pattern;

  IntegrationParams& p = st.integration_params;
  const AngleScan scan = make_scan(x1, x2, y1, y2, sampling);
  // The sums are sized by the bins the scan of this box can reach, then filled through the shared
  // angle-bin cache.
  AngleSums sums(reachable_bins(scan));
  accumulate_angles(scan, sums, &angle_bin_cache());
  // The sub-pixel pattern keeps 1 in its empty bins.
  if (fine) std::fill(nax.values.begin(), nax.values.end(), 1);
  int32_t maximum = 0, last = 0;
  finish_angle_pattern(sums, p.two_theta_begin, p.two_theta_step, fine, nax.values.data(), maximum, last);
  // The pattern ends at the last bin written. For example, with begin 10, step 0.02 and last 499,
  // N is 500 and the end becomes 10 + 499 * 0.02 = 19.98.
  nax.N = last + 1;
  nax.maximum = maximum;
  p.two_theta_end = p.two_theta_begin + last * p.two_theta_step;

  log_fine_report(x1, x2, y1, y2, fine, report);
  set_pattern_title();
  nax.set_kind(kAngleHistogram);
  nax.axis = PatternAxis::of(p);
  // Any peaks in the table belonged to the previous pattern, so the table is emptied.
  st.peak_table.count = 0;
  // The shown range puts the maximum at nine tenths of its height, and is saturated to the int32
  // range. For example, a maximum of 900 gives a top of 1000.
  return publish_angle_ranges(saturate_int32(std::trunc(maximum / 0.9)), false);
}

}  // namespace

PatternShow calc_curved_angle_histogram(Report& report, CentreSearch search) {
  return run_fine_frame(Sampling::Curved, search, report);
}
PatternShow calc_curved_angle_histogram_band(Report& report, CentreSearch search) {
  // The curved band and sector variants spell out five region flags. The fine variants give three
  // and leave the rest at the struct's defaults.
  return run_region_histogram({RegionTest::Band, Sampling::Curved, true, false, true}, search, report);
}
PatternShow calc_curved_angle_histogram_sector(Report& report, CentreSearch search) {
  return run_region_histogram({RegionTest::Sector, Sampling::Curved, false, false, false}, search, report);
}

PatternShow calc_fine_angle_histogram(Report& report, CentreSearch search) {
  return run_fine_frame(Sampling::Fine, search, report);
}
PatternShow calc_fine_angle_histogram_band(Report& report, CentreSearch search) {
  return run_region_histogram({RegionTest::Band, Sampling::Fine, true}, search, report);
}
PatternShow calc_fine_angle_histogram_sector(Report& report, CentreSearch search) {
  return run_region_histogram({RegionTest::Sector, Sampling::Fine, false}, search, report);
}

}  // namespace kestrin
