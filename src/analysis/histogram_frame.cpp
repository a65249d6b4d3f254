// What the histogram routines share.
#include "analysis/histogram_frame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/center.h"
#include "analysis/pixel_exclusion.h"
#include "base/convert.h"
#include "image/image_store.h"
#include "model/parameters.h"
#include "model/state.h"

namespace kestrin {

namespace {

// The cos^3 of the angles begin + i step for i < count. A thread keeps the table of its last
// call and hands it out again while the angles stay the same, as they do when one geometry
// is integrated image after image; each entry is the same product either way.
const std::vector<double>& bin_cubes(double begin, double step, int32_t count) {
  // The angles the cached table was built for. A table longer than needed is reused, since callers
  // read only its first `count` entries.
  struct Table {
    double begin = 0, step = 0;
    std::vector<double> cube;
  };
  thread_local Table last;
  // The table is rebuilt only when the angles change or it is too short. Example: after a call
  // with count 500, a call with count 300 at the same begin and step returns the 500-entry table
  // untouched.
  if (last.begin != begin || last.step != step || last.cube.size() < size_t(count)) {
    // Clamping at 0 keeps a negative count from turning into a huge size_t.
    last.cube.resize(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) last.cube[size_t(i)] = cube_cos(begin + i * step);
    last.begin = begin;
    last.step = step;
  }
  // The reference points into this thread's table, which the next call on the same thread may
  // resize. A caller must finish with it before calling again.
  return last.cube;
}

}  // namespace

// The opening line is said before the image check, so a first run without an image still shows it.
// Under kDone nothing is said unless the image is gone.
std::optional<PatternShow> stop_at_start(std::string_view opening, std::string_view no_image_line,
                                         CentreSearch search, Report& report) {
  if (search == CentreSearch::kNotYet && !opening.empty()) report.say(opening);
  if (current_image().NoImageFlag == 1) {
    report.say(no_image_line);
    return PatternShow{};
  }
  const IntegrationParams& p = state().integration_params;
  // The centre is checked only on the first run. A search that leaves (0, 0) lets the kDone run go
  // on with that centre instead of stopping again.
  if (search == CentreSearch::kNotYet && p.X0 == 0.0 && p.Y0 == 0.0) {
    PatternShow stopped;
    stopped.centre_missing = true;
    return stopped;
  }
  return std::nullopt;
}

// There are at most two runs. With an empty `search` the second run still happens and goes on with
// whatever centre is set.
PatternShow run_searching_centre(const CentreRun& run, const std::function<void()>& search) {
  const PatternShow first = run(CentreSearch::kNotYet);
  if (!first.centre_missing) return first;
  if (search) search();
  return run(CentreSearch::kDone);
}

void clear_pattern(bool clear_fit) {
  SharedState& st = state();
  // Only the counts of the peak and fit tables are reset; their entries stay in place.
  std::fill(st.nax_pattern.values.begin(), st.nax_pattern.values.end(), 0);
  st.peak_table.count = 0;
  if (clear_fit) st.fit_tables.count = 0;
}

int32_t free_sector_count(Report& report) {
  const IntegrationParams& p = state().integration_params;
  // The negated test also catches a NaN division angle, since NaN > 0 is false.
  if (!(p.division_angle > 0) || p.sector_count < 1 || p.sector_count > kMaxSectorCount) {
    report.say("Input division angle error!");
    // The extra line is said only when the angle itself is positive but yields more than
    // kMaxSectorCount sectors.
    if (p.division_angle > 0 && p.sector_count > kMaxSectorCount) report.say(smallest_division_angle_line());
    return 0;
  }
  report.say(Format("Sector Angle = %f", {p.division_angle}));
  report.say(Format("Sector Number = %d", {p.sector_count}));
  return p.sector_count;
}

bool distance_parameters_usable(std::string_view routine, Report& report, bool tilted) {
  const IntegrationParams& p = state().integration_params;
  // A routine named calc_x gives the prefix " calc_x():".
  const std::string head = " " + std::string(routine) + "():";
  // Beta and Phi enter the finiteness check only when `tilted`.
  for (double v : {p.X0, p.Y0, p.pixel_x, p.pixel_y, p.pixel_ratio(), tilted ? p.Beta : 0.0, tilted ? p.Phi : 0.0}) {
    if (!std::isfinite(v)) {
      report.say(head + "Parameters must be finite numbers");
      return false;
    }
  }
  // A camera length is needed only for a nonzero tilt, and the tilt term k it yields must also be
  // finite.
  if (tilted && p.Phi != 0.0 && !(p.Lo > 0 && std::isfinite(distance_geometry(p).k))) {
    report.say(head + "Camera length must be greater than 0 for a tilted detector");
    return false;
  }
  return true;
}

DetectorGeometry distance_geometry(const IntegrationParams& p) {
  DetectorGeometry g = DetectorGeometry::from(p);
  // With no tilt, k is forced to 0, so the distance does not depend on the camera length Lo.
  if (p.Phi == 0.0) g.k = 0.0;
  return g;
}

AngleScan make_scan(int32_t x1, int32_t x2, int32_t y1, int32_t y2, Sampling sampling) {
  const SharedState& st = state();
  const IntegrationParams& p = st.integration_params;
  const ImageStore& img = current_image();
  AngleScan s;
  s.image = &img;
  s.sampling = sampling;
  // Distance samplings use bins of width 1 from 0 in the distance geometry. Other samplings bin
  // 2theta from two_theta_begin by two_theta_step.
  const bool distance = sampling == Sampling::Distance || sampling == Sampling::RoundedDistance;
  s.geometry = distance ? distance_geometry(p) : DetectorGeometry::from(p);
  s.curved = CurvedPlate::from(p);
  s.begin = distance ? 0.0 : p.two_theta_begin;
  s.step = distance ? 1.0 : p.two_theta_step;
  // Clamping can leave x1 > x2 or y1 > y2 for a box outside the image. Loops from x1 to x2 and
  // from y1 to y2 then do nothing.
  s.x1 = std::max(x1, 0);
  s.x2 = std::min(x2, img.ImageWidth - 1);
  s.y1 = std::max(y1, 0);
  s.y2 = std::min(y2, img.ImageHeight - 1);
  const size_t pixels = size_t(img.ImageWidth) * size_t(img.ImageHeight);
  ExcludedPixels excluded = excluded_pixels(img);
  s.mask = excluded.bytes;
  // s.mask was taken from `excluded` before its owned storage moved into the scan. The scan keeps
  // that storage alive for as long as it exists.
  s.mask_storage = std::move(excluded.owned);
  // Display levels are used only under OmitBlue, and only when the table has one entry per image
  // pixel. A table of any other size is ignored.
  if (st.OmitBlue && st.display_levels.level.size() == pixels) s.levels = st.display_levels.level.data();
  return s;
}

AngleScan make_region_scan(const IntegrationRegion& area, RegionTest region, Sampling sampling) {
  AngleScan s = make_scan(area.x1, area.x2, area.y1, area.y2, sampling);
  s.region = region;
  s.band = area.band;
  s.sector = area.sector;
  return s;
}

void finish_angle_pattern(const AngleSums& sums, double begin, double step, bool cos3, int32_t* pattern,
                          int32_t& maximum, int32_t& last) {
  // The cos^3 table is fetched once for the whole pass.
  const double* cube = cos3 ? bin_cubes(begin, step, sums.bins()).data() : nullptr;
  for (int32_t i = 0; i < sums.bins(); ++i) {
    const double w = sums.weight[size_t(i)];
    // The negated test also skips a NaN weight. Skipped bins keep whatever `pattern` held before,
    // and `maximum` and `last` are only raised, so the caller must set them first.
    if (!(w >= kEmptyWeight)) continue;
    const double s = sums.sum[size_t(i)];
    const int32_t v = cos3 ? cubed_bin_value(w, s, cube[i]) : bin_value(w, s);
    pattern[i] = v;
    maximum = std::max(maximum, v);
    last = std::max(last, i);
  }
}

void clear_sector_patterns(int32_t n) {
  SectorPatterns& store = state().sector_patterns;
  store.allocate(n);
  for (int32_t k = 0; k < n; ++k) store.sectors[size_t(k)].clear();
}

SectoredResult store_sectored_patterns(const AngleScan& scan, const SectorDivision& division, int32_t first,
                                       const BinValues& values) {
  std::vector<SectorPattern>& sectors = state().sector_patterns.sectors;
  // Each sector gets its own slots for its maximum and last bin. Worker threads then write
  // disjoint entries, and the slots are combined after accumulation.
  std::vector<int32_t> maxima(size_t(division.count), 0), lasts(size_t(division.count), -1);
  // A sector whose finish never runs keeps last_point 1, the value for no filled bin.
  for (int32_t k = 0; k < division.count; ++k) sectors[size_t(k)].last_point = 1;
  const int32_t bins = reachable_bins(scan);
  // The cos^3 of each bin's angle once for all sectors.
  const double* cube = values.angle ? bin_cubes(values.begin, values.step, bins).data() : nullptr;
  // Runs once per sector, on worker threads: writes only that sector's entries. Bin i's
  // weight is ws[2 i], its sum ws[2 i + 1].
  auto finish = [&](int32_t k, const double* ws) {
    // Scans down from the top bin to `first`. Example: 100 bins, first 20, filled up to bin 57
    // gives last 57, a pattern of 58 values and last_point 58. With nothing filled, last is -1,
    // the pattern is empty and last_point is 1.
    int32_t last = bins - 1;
    while (last >= first && !(ws[2 * last] >= kEmptyWeight)) --last;
    if (last < first) last = -1;
    SectorPattern& sector = sectors[size_t(k)];
    // The pattern is zero-filled first, so bins below `first` and empty bins read 0.
    sector.pattern.assign(size_t(std::max(last + 1, 0)), 0);
    for (int32_t i = first; i <= last; ++i) {
      const double w = ws[2 * i], s = ws[2 * i + 1];
      if (!(w >= kEmptyWeight)) continue;
      const int32_t v = values.angle ? cubed_bin_value(w, s, cube[i]) : bin_value(w, s);
      sector.pattern[size_t(i)] = v;
      maxima[size_t(k)] = std::max(maxima[size_t(k)], v);
    }
    lasts[size_t(k)] = last;
    sector.last_point = std::max(last, 0) + 1;
  };
  // accumulate_sectors hands each sector's interleaved weight and sum array to `finish`.
  accumulate_sectors(scan, division, bins, finish);
  SectoredResult r;
  // r.last starts at 0, so a run with every sector empty reports 0, not -1.
  for (int32_t k = 0; k < division.count; ++k) {
    r.maximum = std::max(r.maximum, maxima[size_t(k)]);
    r.last = std::max(r.last, lasts[size_t(k)]);
  }
  return r;
}

double reported_y0() {
  const double Y0 = state().integration_params.Y0;
  // Under VerticalReverse the row is mirrored. Example: height 1000 and Y0 250 give 749.
  return state().options.VerticalReverse ? current_image().ImageHeight - Y0 - 1.0 : Y0;
}

void log_centre_and_tilt(Report& report) {
  const IntegrationParams& p = state().integration_params;
  report.say("Center position =" + Format("%10.5f", {p.X0}) + ", " + Format("%10.5f", {reported_y0()}));
  report.say(" Tilt = " + Format("%10.7f", {p.Phi}) + " Azimuth =" + Format("%5.1f", {p.Beta}));
}

void log_distance_report(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t last, int32_t maximum,
                         bool multiplied, Report& report) {
  report.say(" Region          = ");
  report.say(" Area         x  = " + Format("%4d", {x1}) + "to " + Format("%4d", {x2}));
  report.say("              y  = " + Format("%4d", {y1}) + "to " + Format("%4d", {y2}));
  report.say(" Max distance    = " + Format("%6d", {last}));
  report.say(" Max intensity   = " + Format("%6d", {maximum}));
  // The line always names the factor 10.
  if (multiplied) report.say(" Intensity was multiplied by " + Format("%d", {10}));
}

void set_pattern_title() {
  NaxPattern& nax = state().nax_pattern;
  // The three texts are joined with no separator.
  nax.PatternTitle = nax.PatternName + current_image().InfoText1 + current_image().InfoText2;
}

PatternShow publish_angle_ranges(int32_t y_end, bool main_window) {
  IntegrationParams& p = state().integration_params;
  // The graph's 2theta range always matches the integration range.
  p.graph_2theta_begin = p.two_theta_begin;
  p.graph_2theta_end = p.two_theta_end;
  p.graph_y_begin = 0;
  p.graph_y_end = y_end;
  PatternShow shown;
  shown.ranges = PatternShow::Ranges::Angle;
  shown.main_window = main_window;
  shown.draw = true;
  return shown;
}

PatternShow publish_pixel_ranges(int32_t x_end, int32_t y_end, const char* format) {
  IntegrationParams& p = state().integration_params;
  // The x axis of a distance graph always starts at 100.
  p.graph_x_begin = 100;
  p.graph_x_end = x_end;
  p.graph_y_begin = 0;
  p.graph_y_end = y_end;
  PatternShow shown;
  shown.ranges = PatternShow::Ranges::Pixel;
  shown.format = format;
  shown.draw = true;
  return shown;
}

}  // namespace kestrin
