// The detector tilt from the 16-sector patterns, refined on sectors binned by tilt-corrected
// distances.
#include "analysis/tilt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/geometry.h"
#include "analysis/peak_search.h"
#include "analysis/peak_table.h"
#include "analysis/sectored_histogram.h"
#include "base/convert.h"
#include "base/report.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

constexpr int32_t kSectors = 16;
constexpr int32_t kPairs = kSectors / 2;
constexpr double kSectorAngle = 22.5;
constexpr double kSmallTilt = 0.001;
constexpr double kNoError = 99999.99;
// The cosine fit needs the ring in half the sectors: with fewer, the sectors that keep it
// are those a large tilt stretches least, and the fit shrinks the tilt towards them.
constexpr int32_t kFitSectors = kSectors / 2;
// The sector tilts of one tilt follow its cosine: they may scatter about it by kScatterShare
// of the tilt (and kSmallTilt more, for the noise of small tilts), and a pair where the
// cosine is at least kSignShare of the tilt has its sign. Opposite sectors that pair one
// ring with another give values that follow no cosine.
constexpr double kScatterShare = 0.1;
constexpr double kSignShare = 1.0 / 3.0;
// The refinement's rounds, and the tilt beyond which it gives up.
constexpr int32_t kMostRounds = 10;
constexpr double kLargestTilt = 45.0;

PeakList& sector_list(int32_t s) { return state().sector_patterns.sectors[size_t(s)].peaks(); }

bool sector_exists(int32_t s) { return s >= 0 && s < usable_sector_count(); }

double sector_azimuth(int32_t k) { return kSectorAngle * k * kDegToRad; }

// The tilt (degrees) that the matched peaks of sector k and k + 8 show: the opposite radii
// differ by twice D, with D growing as r^2 tan(tilt) / Lo.
double pair_tilt(const PeakList& a, const PeakList& b, int32_t count, double Lo, double pixel) {
  double S4 = 0, S = 0;
  for (size_t m = 0; m < size_t(count); ++m) {
    const double r = (a.x[m] + b.x[m]) / 2, D = (a.x[m] - b.x[m]) / 2;
    S4 += r * r * r * r;
    S += r * r * D;
  }
  const double t = (180 / std::numbers::pi) * (S / S4) * Lo / pixel;
  return std::isfinite(t) ? t : 0.0;
}

// What the current sector lists show: the tilt of each sector (0 without a value) and the
// peaks each opposite pair matched.
struct SectorTilts {
  std::array<double, kSectors> t{};
  std::array<int32_t, kPairs> count{};
  int32_t paired = 0;  // sectors whose ring their opposite sector holds too
  int32_t peaks() const {
    int32_t n = 0;
    for (int32_t c : count) n += c;
    return n;
  }
};

SectorTilts pair_sectors(Report& report) {
  const IntegrationParams& ip = state().integration_params;
  SectorTilts s;
  for (int32_t k = 0; k < kPairs; ++k) {
    const int32_t count = make_peak_table(k, k + kPairs, report);
    if (count < 1) continue;
    s.paired += 2;
    s.count[size_t(k)] = count;
    s.t[size_t(k)] = pair_tilt(sector_list(k), sector_list(k + kPairs), count, ip.Lo, ip.pixel_x);
    s.t[size_t(k + kPairs)] = -s.t[size_t(k)];
  }
  return s;
}

// What the innermost peaks of opposite sectors show, before the pairing deletes any: the
// innermost ring is seen in every sector however large the tilt, where the pairing within
// SamePeakTolerance keeps only the pairs near the tilt axis.
SectorTilts innermost_peaks() {
  const IntegrationParams& ip = state().integration_params;
  SectorTilts s;
  for (int32_t k = 0; k < kPairs; ++k) {
    const PeakList& a = sector_list(k);
    const PeakList& b = sector_list(k + kPairs);
    if (peak_count_of(a) < 1 || peak_count_of(b) < 1) continue;
    PeakList first_a, first_b;
    first_a.x[0] = *std::min_element(a.x.begin(), a.x.begin() + peak_count_of(a));
    first_b.x[0] = *std::min_element(b.x.begin(), b.x.begin() + peak_count_of(b));
    s.paired += 2;
    s.count[size_t(k)] = 1;
    s.t[size_t(k)] = pair_tilt(first_a, first_b, 1, ip.Lo, ip.pixel_x);
    s.t[size_t(k + kPairs)] = -s.t[size_t(k)];
  }
  return s;
}

// A tilt as a vector in the detector plane, (T cos Beta, T sin Beta) in degrees: the sector
// tilts of tilt T at azimuth Beta are its projections a cos(22.5 k) + b sin(22.5 k), and
// a tilt left over adds to the one entered.
struct TiltVector {
  double a = 0, b = 0;
  double size() const { return std::hypot(a, b); }
  double azimuth() const {
    const double beta = std::atan2(b, a) * kRadToDeg;
    return beta < 0 ? beta + 360 : beta;
  }
  double along(int32_t k) const { return a * std::cos(sector_azimuth(k)) + b * std::sin(sector_azimuth(k)); }
};

TiltVector tilt_vector(double Phi, double Beta) {
  return {Phi * std::cos(Beta * kDegToRad), Phi * std::sin(Beta * kDegToRad)};
}

// The least-squares cosine through the pairs that hold a value, and how the pairs sit on it.
struct CosineFit {
  bool fitted = false;  // two pairs at least
  TiltVector tilt;
  double scatter = 0;   // root mean square of the pairs' values about it
  int32_t pairs = 0;
  int32_t against = 0;  // pairs of the opposite sign where the cosine is clearly not 0
};

CosineFit fit_pairs(const SectorTilts& s) {
  CosineFit f;
  double cc = 0, ss = 0, cs = 0, tc = 0, ts = 0;
  for (int32_t k = 0; k < kPairs; ++k) {
    if (s.count[size_t(k)] < 1) continue;
    const double c = std::cos(sector_azimuth(k)), n = std::sin(sector_azimuth(k)), t = s.t[size_t(k)];
    cc += c * c, ss += n * n, cs += c * n, tc += t * c, ts += t * n;
    ++f.pairs;
  }
  const double det = cc * ss - cs * cs;
  if (f.pairs < 2 || !(std::fabs(det) > 1e-9)) return f;
  f.fitted = true;
  f.tilt = {(tc * ss - ts * cs) / det, (ts * cc - tc * cs) / det};
  double squares = 0;
  for (int32_t k = 0; k < kPairs; ++k) {
    if (s.count[size_t(k)] < 1) continue;
    const double expected = f.tilt.along(k), t = s.t[size_t(k)];
    squares += (t - expected) * (t - expected);
    if (std::fabs(expected) >= kSignShare * f.tilt.size() && t * expected < 0) ++f.against;
  }
  f.scatter = std::sqrt(squares / f.pairs);
  return f;
}

// Whether the pairs follow one tilt, `size` (degrees) being that tilt; with `signs`, the
// fit is that tilt's and the pairs must have its signs (a fit of the tilt left over after
// a round is mostly noise, its signs tell nothing).
bool follows_one_tilt(const CosineFit& f, double size, bool signs) {
  return f.fitted && f.pairs >= 3 && f.scatter <= kScatterShare * size + kSmallTilt && (!signs || f.against == 0);
}

// How the pairs miss one tilt, for the log.
std::string scatter_text(const CosineFit& f, double size, bool signs) {
  std::string text = "they scatter by" + Format("%10.6f", {f.scatter}) + "(deg) about" + Format("%10.6f", {size}) +
                     "(deg)";
  if (signs && f.against > 0) text += ", " + std::to_string(f.against) + " of " + std::to_string(f.pairs) +
                             " pairs with the opposite sign";
  return text;
}

// The whole degree a whose T0 cos(22.5 k - a) fits the sector tilts best, and the tilt
// angle that scales the cosine to them.
std::pair<double, double> fit_cosine(const std::array<double, kSectors>& t, double T0) {
  double best = kNoError;
  int32_t beta = 0;
  for (int32_t a = 0; a < 360; ++a) {
    double E = 0;
    for (int32_t k = 0; k < kSectors; ++k)
      if (t[size_t(k)] != 0) E += std::pow(t[size_t(k)] - T0 * std::cos((kSectorAngle * k - a) * kDegToRad), 2);
    if (E < best) best = E, beta = a;
  }
  double num = 0, den = 0;
  for (int32_t k = 0; k < kSectors; ++k) {
    if (t[size_t(k)] == 0) continue;
    const double c = std::cos((beta - kSectorAngle * k) * kDegToRad);
    num += t[size_t(k)] * c;
    den += c * c;
  }
  return {double(beta), den > 0 ? num / den : 0.0};
}

TiltResult set_tilt(double Beta, double Phi, Report& report) {
  IntegrationParams& ip = state().integration_params;
  ip.Beta = Beta, ip.Phi = Phi;
  report.say(" Final azimuth =" + Format("%5.1f", {Beta}) + "(deg), Tilt = " + Format("%10.6f", {Phi}));
  return {0, true};
}

TiltResult not_determined(const std::string& why, Report& report) {
  report.say(" calc_tilt() : " + why + ", the tilt was not determined.");
  return {};
}

// The refinement works on the sector store and the tilt of the parameters; whatever it
// ends with, both are put back as they were, and the caller writes its result.
class KeptSectors {
public:
  KeptSectors()
      : sectors_(state().sector_patterns),
        Phi_(state().integration_params.Phi),
        Beta_(state().integration_params.Beta) {}
  ~KeptSectors() {
    state().sector_patterns = std::move(sectors_);
    state().integration_params.Phi = Phi_, state().integration_params.Beta = Beta_;
  }
  KeptSectors(const KeptSectors&) = delete;
  KeptSectors& operator=(const KeptSectors&) = delete;

private:
  SectorPatterns sectors_;
  double Phi_, Beta_;
};

// Whether the image and the geometry let the refinement bin the sectors by tilt-corrected
// distances: without them (sector lists made elsewhere) the sectors' own result stands.
bool refinable() {
  const IntegrationParams& p = state().integration_params;
  return current_image().NoImageFlag == 0 && p.Lo > 0 && std::isfinite(p.Lo);
}

// One round: the tilt v entered, the 16 sectors binned by tilt-corrected distances and
// searched, opposite sectors paired and the cosine fitted to the tilt they still show.
struct Round {
  SectorTilts tilts;
  CosineFit fit;
};

std::optional<Round> tilt_round(const TiltVector& v) {
  IntegrationParams& ip = state().integration_params;
  ip.Phi = v.size(), ip.Beta = v.azimuth();
  const std::optional<int32_t> maximum = sector16_tilt_corrected();
  if (!maximum) return std::nullopt;
  Report unsaid;  // the rounds' searches and pairings speak through their summary lines
  search_sector_lists(kSectors, *maximum / 10, false, unsaid);
  Round r;
  r.tilts = pair_sectors(unsaid);
  r.fit = fit_pairs(r.tilts);
  return r;
}

// The starts the sectors offer when their pairing follows no tilt: the cosine through the
// innermost peaks, through all pairs, and through each two pairs (the pairs near the tilt
// axis see their ring at one radius and give the tilt's projection right, the others
// mislead).
std::vector<TiltVector> starts_from(const CosineFit& inner, const SectorTilts& s, const CosineFit& all) {
  std::vector<TiltVector> starts;
  auto add = [&starts](const TiltVector& v) {
    if (!(v.size() < kLargestTilt)) return;
    for (const TiltVector& w : starts)
      if (std::hypot(w.a - v.a, w.b - v.b) < kSmallTilt) return;
    starts.push_back(v);
  };
  if (inner.fitted) add(inner.tilt);
  if (all.fitted) add(all.tilt);
  for (int32_t i = 0; i < kPairs; ++i)
    for (int32_t j = i + 1; j < kPairs; ++j) {
      if (s.count[size_t(i)] < 1 || s.count[size_t(j)] < 1) continue;
      const double ci = std::cos(sector_azimuth(i)), si = std::sin(sector_azimuth(i));
      const double cj = std::cos(sector_azimuth(j)), sj = std::sin(sector_azimuth(j));
      const double det = ci * sj - si * cj, ti = s.t[size_t(i)], tj = s.t[size_t(j)];
      add({(ti * sj - tj * si) / det, (ci * tj - cj * ti) / det});
    }
  return starts;
}

std::string round_line(int32_t n, const TiltVector& entered, const Round& r) {
  return " calc_tilt() : round " + std::to_string(n) + " from azimuth =" + Format("%5.1f", {entered.azimuth()}) +
         "(deg), Tilt = " + Format("%10.6f", {entered.size()}) + ": " + std::to_string(r.tilts.paired) + " of 16 " +
         "sectors paired, tilt left" + Format("%10.6f", {r.fit.tilt.size()}) + "(deg) at" +
         Format("%6.1f", {r.fit.tilt.azimuth()}) + "(deg), scatter" + Format("%10.6f", {r.fit.scatter}) + "(deg)";
}

// The best of the starts: the one whose round pairs the most peaks in opposite sectors
// (with the tilt near, each ring pairs with itself in every pair).
std::optional<std::pair<TiltVector, Round>> best_start(const std::vector<TiltVector>& starts, Report& report) {
  std::optional<std::pair<TiltVector, Round>> best;
  for (const TiltVector& v : starts) {
    const std::optional<Round> r = tilt_round(v);
    if (r && (!best || r->tilts.peaks() > best->second.tilts.peaks())) best = {v, *r};
  }
  if (best)
    report.say(" calc_tilt() : " + std::to_string(starts.size()) + " starts tried from pairs of sectors; the best, " +
               "azimuth =" + Format("%5.1f", {best->first.azimuth()}) + "(deg), Tilt = " +
               Format("%10.6f", {best->first.size()}) + ", pairs " + std::to_string(best->second.tilts.peaks()) +
               " peaks.");
  return best;
}

// Enters the tilt, bins and pairs the sectors again and adds the tilt they still show,
// until what is left is below kSmallTilt; the sectors of the last round must then follow
// that tilt. The tilt found, or why there is none (said).
std::optional<TiltVector> refine(TiltVector v, std::optional<Round> round, Report& report) {
  for (int32_t n = 1; n <= kMostRounds; ++n) {
    if (!round) round = tilt_round(v);
    if (!round) {
      not_determined("the sectors cannot be binned by tilt-corrected distances", report);
      return std::nullopt;
    }
    report.say(round_line(n, v, *round));
    if (!round->fit.fitted) {
      not_determined("in round " + std::to_string(n) + " fewer than 2 sector pairs have common peaks", report);
      return std::nullopt;
    }
    const TiltVector next{v.a + round->fit.tilt.a, v.b + round->fit.tilt.b};
    if (round->fit.tilt.size() < kSmallTilt) {
      if (round->tilts.paired < kFitSectors) {
        not_determined("after round " + std::to_string(n) + " only " + std::to_string(round->tilts.paired) +
                           " of 16 sectors hold a common peak",
                       report);
        return std::nullopt;
      }
      if (!follows_one_tilt(round->fit, next.size(), false)) {
        not_determined("after round " + std::to_string(n) + " the sector tilts do not follow one tilt (" +
                           scatter_text(round->fit, next.size(), false) + ")",
                       report);
        return std::nullopt;
      }
      return next;
    }
    if (!(next.size() < kLargestTilt)) {
      not_determined("the refinement reached a tilt beyond 45 degrees", report);
      return std::nullopt;
    }
    v = next;
    round.reset();
  }
  not_determined("the refinement did not settle in " + std::to_string(kMostRounds) + " rounds", report);
  return std::nullopt;
}

}  // namespace

int32_t make_peak_table(int32_t a, int32_t b, Report& report) {
  if (!sector_exists(a) || !sector_exists(b) || a == b) return -1;
  PeakList& A = sector_list(a);
  PeakList& B = sector_list(b);
  const int32_t na = peak_count_of(A), nb = peak_count_of(B);
  if (na == 0 || nb == 0) {
    A.count = B.count = 0;
    return -1;
  }
  std::vector<double>& xa = A.x;
  std::vector<double>& xb = B.x;
  // The marker just past each list stands for "no further peak".
  xa[size_t(na)] = xb[size_t(nb)] = kDeletedPeak;
  const double tolerance = state().SamePeakTolerance;
  auto r = [](double u, double v) { return std::fabs(relative_difference(u, v)); };
  size_t i = 0, j = 0;
  while (i < size_t(na) && j < size_t(nb)) {
    const double d = relative_difference(xb[j], xa[i]);
    if (std::fabs(d) < tolerance) {
      const bool nearest_in_a = std::fabs(d) <= r(xb[j], xa[i + 1]);
      const bool nearest_in_b = std::fabs(d) <= r(xb[j + 1], xa[i]);
      if (nearest_in_a && nearest_in_b) ++i, ++j;
      else if (nearest_in_a) xb[j++] = kDeletedPeak;
      else xa[i++] = kDeletedPeak;
    } else if (d >= 0) {
      xb[j++] = kDeletedPeak;
    } else {
      xa[i++] = kDeletedPeak;
    }
  }
  for (; i < size_t(na); ++i) xa[i] = kDeletedPeak;
  for (; j < size_t(nb); ++j) xb[j] = kDeletedPeak;
  sort_and_compact_list(A, true);
  sort_and_compact_list(B, true);
  if (A.count != B.count) {
    report.say("make_peak_table() : Unsuccessful Sector " + std::to_string(a) + " " + std::to_string(b) + " New " +
             std::to_string(A.count) + " " + std::to_string(B.count));
    return -1;
  }
  return A.count;
}

TiltResult calc_tilt(Report& report) {
  SharedState& st = state();
  if (!st.nax_pattern.has_kind(kSector16Pixel) || usable_sector_count() < kSectors) return {1, false};
  const IntegrationParams& ip = st.integration_params;
  report.say(" Initial tilt  azimuth =" + Format("%5.1f", {ip.Beta}) + "(deg), Tilt     = " + Format("%10.6f", {ip.Phi}) +
           "(deg)");
  if (!(ip.pixel_x > 0)) {
    report.say(" calc_tilt() : the pixel size must be positive.");
    return {};
  }
  const CosineFit inner = fit_pairs(innermost_peaks());
  const SectorTilts sectors = pair_sectors(report);
  double T0 = 0, a0 = 0;
  for (int32_t k = 0; k < kSectors; ++k) {
    const double t = sectors.t[size_t(k)];
    report.say("Sector =" + std::to_string(k) + ", Peak=" + std::to_string(sector_list(k).count) + ", Azimuth=" +
             Format("%5.1f", {kSectorAngle * k}) + "(deg), Tilt=" + Format("%10.6f", {t}) + "(deg)");
    if (t > T0) T0 = t, a0 = kSectorAngle * k;
  }
  report.say("  Azimuth = " + Format("%5.1f", {a0}) + "(deg), Tilt =" + Format("%10.6f", {T0}) + "(deg)");
  // A tilt too large for the pairing tolerance looks like no tilt, or a smaller one: keep
  // the user's.
  if (sectors.paired == 0) {
    report.say(" calc_tilt() : no sector pair has common peaks.");
    return {};
  }
  if (sectors.paired >= kFitSectors && T0 < kSmallTilt) {
    report.say("Tilt is small enough.");
    return set_tilt(0, 0, report);
  }
  // The sectors' own result, when their values follow one tilt; else why not.
  const CosineFit all = fit_pairs(sectors);
  std::optional<std::pair<double, double>> found;
  std::string why;
  if (sectors.paired < kFitSectors)
    why = "only " + std::to_string(sectors.paired) + " of " + std::to_string(kSectors) + " sectors hold a common peak";
  else if (!follows_one_tilt(all, all.tilt.size(), true))
    why = "the sector tilts do not follow one tilt (" + scatter_text(all, all.tilt.size(), true) + ")";
  else
    found = fit_cosine(sectors.t, T0);
  if (!refinable()) return found ? set_tilt(found->first, found->second, report) : not_determined(why, report);

  // The refinement: from the sectors' result, or from the best start their pairs offer.
  std::optional<TiltVector> tilt;
  {
    const KeptSectors kept;
    if (found) {
      report.say(" calc_tilt() : refining from azimuth =" + Format("%5.1f", {found->first}) + "(deg), Tilt = " +
                 Format("%10.6f", {found->second}));
      tilt = refine(tilt_vector(found->second, found->first), std::nullopt, report);
    } else {
      report.say(" calc_tilt() : " + why + "; refining from pairs of sectors.");
      const std::vector<TiltVector> starts = starts_from(inner, sectors, all);
      const auto best = best_start(starts, report);
      if (best) tilt = refine(best->first, best->second, report);
      else if (starts.empty()) not_determined("the sectors offer no start for a refinement", report);
      else not_determined("the sectors cannot be binned by tilt-corrected distances", report);
    }
  }
  if (!tilt) return {};
  return set_tilt(tilt->azimuth(), tilt->size(), report);
}

}  // namespace kestrin
