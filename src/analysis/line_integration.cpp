// Straight-line integration over the strip of the current direction.
#include "analysis/line_integration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/histogram_frame.h"
#include "analysis/integration_area.h"
#include "base/convert.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

// The index of the last pattern point; points beyond it are dropped.
constexpr int32_t kLastPoint = kPatternSize - 1;

// Point of pixel (x, y) for a direction, so that point 0 is the row or column on the centre
// side of the strip; -1 for a direction that adds nothing.
int32_t point_of(int32_t direction, int32_t x, int32_t y, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
  // Example: for a strip with y1 = 10 and y2 = 40, direction 0 maps row 40 to point 0 and row 10
  // to point 30. Direction 2 and any other value give -1, which leaves the whole pattern at 0.
  switch (direction) {
    case 0: return y2 - y;
    case 1: return y - y1;
    case 3: return x2 - x;
    case 4: return x - x1;
    default: return -1;
  }
}

// The plain sum of the strip's unexcluded pixels at each point.
std::vector<double> strip_sums(const AngleScan& scan, int32_t direction, int32_t x1, int32_t x2, int32_t y1,
                               int32_t y2) {
  std::vector<double> sums(kPatternSize, 0.0);
  const ImageStore& img = *scan.image;
  const size_t W = size_t(img.ImageWidth);
  for (int32_t y = scan.y1; y <= scan.y2; ++y) {
    for (int32_t x = scan.x1; x <= scan.x2; ++x) {
      const size_t at = W * size_t(y) + size_t(x);
      // A nonzero mask byte excludes a pixel, and so does a display level of 0 when levels are in
      // use.
      if (scan.mask && scan.mask[at] != 0) continue;
      if (scan.levels && scan.levels[at] == 0) continue;
      const int32_t i = point_of(direction, x, y, x1, x2, y1, y2);
      if (i < 0 || i > kLastPoint) continue;
      // The pixel's stored code is turned into an intensity through the image's table.
      sums[size_t(i)] += img.intensity_table[img.image_codes[at]];
    }
  }
  return sums;
}

}  // namespace

PatternShow calc_line_integration(int32_t direction, Report& report, CentreSearch search) {
  const char* no_image = " calc_line_integration() : Image data does not exist.";
  if (const auto stopped = stop_at_start(kLineIntegrationBanner, no_image, search, report)) return *stopped;
  const std::optional<IntegrationRegion> area = calc_integration_area();
  if (!area) {
    report.say(" calc_line_integration() : set_area() error");
    return {};
  }
  const int32_t x1 = area->x1, x2 = area->x2, y1 = area->y1, y2 = area->y2;
  // The fit count is kept; only the values and peak count are cleared.
  clear_pattern(false);
  log_centre_and_tilt(report);
  SharedState& st = state();
  NaxPattern& nax = st.nax_pattern;

  // make_scan clamps the box to the image, but point_of measures from the unclamped area edges.
  // For a strip cut by the image edge, the points next to that edge stay 0.
  const std::vector<double> sums =
      strip_sums(make_scan(x1, x2, y1, y2, Sampling::Distance), direction, x1, x2, y1, y2);
  int32_t maximum = 0;
  for (int32_t i = 0; i <= kLastPoint; ++i) {
    // Each sum is truncated toward zero and saturated to int32.
    nax.values[size_t(i)] = saturate_int32(std::trunc(sums[size_t(i)]));
    maximum = std::max(maximum, nax.values[size_t(i)]);
  }
  // The largest distance reported is always kLastPoint, whatever the strip's length.
  log_distance_report(x1, x2, y1, y2, kLastPoint, maximum, false, report);
  nax.N = kPatternSize;
  nax.maximum = maximum;
  set_pattern_title();
  nax.set_kind(kPixelHistogram);
  nax.axis = PatternAxis::of(st.integration_params);
  st.peak_table.count = 0;
  // Dividing by 0.9 leaves headroom above the tallest point: a maximum of 900 gives a y range up
  // to 1000.
  return publish_pixel_ranges(kLastPoint, saturate_int32(std::trunc(maximum / 0.9)), "%6d");
}

}  // namespace kestrin
