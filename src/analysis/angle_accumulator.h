// The pixel loop of the histograms over a region: each pixel's samples (its 2theta on a
// flat or curved detector, nine sub-pixel 2theta values, or its distance from the centre)
// split into bins as weight and weighted intensity sums. Lanes of rows run on worker
// threads and are merged in lane order.
#pragma once

#include <cstdint>

#include "analysis/angle_scan.h"

namespace kestrin {

// The number of bins any sample of the scan's box can reach (at most 36001). The largest
// 2theta or distance over a rectangle lies at one of its corners (the region where it stays
// below a bound is convex on the detector plane), so the corners bound it; a detector turned
// so far that a corner lies behind the sample, and the curved plate, get all bins.
int32_t reachable_bins(const AngleScan& scan);

struct AngleBinCache;

// Accumulates the scan into sums (sized by the caller; samples whose bins fall outside the
// sums are dropped). With a cache (one sample per pixel only), the first run of a geometry,
// region, bin count and image size leaves the idle thread to keep its bins, and a later run
// of the same reads them instead of computing them again once they are kept; the sums are
// the same to the bit. No run waits for the bins to be kept.
void accumulate_angles(const AngleScan& scan, AngleSums& sums, AngleBinCache* cache = nullptr);

// The pattern value of a bin: Trunc(10 sum / weight + 0.5), and the same divided by cos^3 of
// the bin's angle; both saturated to Int32.
int32_t bin_value(double weight, double sum);
int32_t angle_bin_value(double weight, double sum, double two_theta_deg);
// The two halves of angle_bin_value, for runs that divide many bins of one angle: cos^3 of
// the angle, and the value of a bin given it.
double cube_cos(double two_theta_deg);
int32_t cubed_bin_value(double weight, double sum, double cube);

}  // namespace kestrin
