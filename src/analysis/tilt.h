// The detector tilt from the 16-sector patterns: the radii of a ring in opposite sectors
// differ on a tilted detector; their difference over the sectors gives the tilt azimuth
// Beta and the tilt angle Phi, refined on sectors binned by tilt-corrected distances.
#pragma once

#include <cstdint>

namespace kestrin {

class Report;

// Keeps in the peak lists of sectors a and b only the peaks that pair up within
// SamePeakTolerance (relative), each the other's nearest; the rest are deleted and both
// lists sorted and compacted. Returns the common count; -1 when either list is empty or the
// counts differ afterwards (then it says "make_peak_table() : Unsuccessful Sector a b New
// ca cb").
int32_t make_peak_table(int32_t a, int32_t b, Report& report);

struct TiltResult {
  int32_t status = 0;       // 1 without a 16-sector pattern, else 0
  bool determined = false;  // Beta and Phi of integration_params were set
};

// Pairs sectors k and k + 8, takes the tilt each pair shows and fits T0 cos(22.5 k - Beta)
// to them over whole degrees, each step said. A largest tilt below 0.001 degrees gives
// "Tilt is small enough." and zeros. The sectors' values must follow one tilt: at least 8
// of the 16 sectors hold a common peak, the values scatter about their least-squares
// cosine by at most a tenth of its amplitude (plus 0.001 degree), and none clearly has its
// opposite sign. With the current image the result is then refined: the tilt is entered,
// the 16 sectors are binned by tilt-corrected distances, searched and paired again, and
// the tilt they still show is added, round after round (each said), until it is below
// 0.001 degree and the last round's sectors follow the tilt found. When the sectors'
// values follow no tilt, the refinement starts from the best of the cosines through the
// sectors' innermost peaks, through all pairs and through each two pairs (the one whose
// round pairs the most peaks). Beta and Phi go into integration_params only when a tilt is
// found; otherwise they are left as they were and the report says why (" calc_tilt() :
// only 6 of 16 sectors hold a common peak, the tilt was not determined."). The sector
// store and its peak lists end as the pairing of the sectors' own values left them. When
// no pair has common peaks (" calc_tilt() : no sector pair has common peaks.") nothing is
// refined. Without a 16-sector pattern it says nothing and gives status 1.
TiltResult calc_tilt(Report& report);

}  // namespace kestrin
