// Text of the one-dimensional pattern file forms.
#include "image/files/pattern_writer.h"

#include <algorithm>

#include "base/convert.h"
#include "base/date_time.h"
#include "base/text_file.h"
#include "base/paths.h"

namespace kestrin {

namespace {

// The number of rows an NPD file is padded to. It agrees with the fixed "Data length, 4096" header
// line.
constexpr int32_t kNpdRows = 4096;

// The point count, never beyond the array.
int32_t point_count(const NaxPattern& p) {
  // An N below 0 gives 0, and an N beyond the array or kPatternSize gives the smaller of the two.
  // Every writer loops up to this count, so values is never read past its end.
  return std::clamp<int32_t>(p.N, 0, int32_t(std::min<size_t>(p.values.size(), kPatternSize)));
}

double angle_at(const NaxPattern& p, int32_t i) { return p.axis.two_theta_at(double(i)); }

// The fixed-width intensity fields of the nax, RIETAN and WPP forms: `per_line` values a
// line, each right-aligned in `width` columns by `format`. The readers cut the lines at
// these columns, so a value wider than its field would run into its neighbour.
struct FixedFields {
  int per_line;
  int width;
  const char* format;
};
// Sixteen five-column nax fields make 80 columns a line, ten RIETAN fields of eight make 80, and
// ten WPP fields of seven make 70.
constexpr FixedFields kNaxFields{16, 5, "%5d"};
constexpr FixedFields kRietanFields{10, 8, "%8d"};
constexpr FixedFields kWppFields{10, 7, "%7d"};

// The xy, pil, csv, RAW, NPD and sector forms get null, which find_field_overflow takes as nothing
// to check.
const FixedFields* fixed_fields(PatternForm form) {
  switch (form) {
    case PatternForm::kNax: return &kNaxFields;
    case PatternForm::kRietan: return &kRietanFields;
    case PatternForm::kWpp: return &kWppFields;
    default: return nullptr;
  }
}

// limit is 10^width, kept in 64 bits so that negating the lowest Int32 cannot overflow. With width
// 5, 99999 fits but 100000 does not, and -9999 fits but -10000 does not.
bool fits_width(int32_t value, int width) {
  int64_t limit = 1;
  for (int k = 0; k < width; ++k) limit *= 10;
  return value < limit && -int64_t(value) < limit / 10;  // a minus sign takes a column
}

// Lines of `fields.per_line` values (the last line holds the rest).
void put_value_lines(std::string& out, const NaxPattern& p, const FixedFields& fields) {
  // With 35 points and 16 per line, lines start at points 0, 16 and 32, and the last holds 3
  // values. Zero points write no value line.
  const int32_t n = point_count(p);
  for (int32_t start = 0; start < n; start += fields.per_line) {
    std::string line;
    for (int32_t i = start; i < std::min(n, start + fields.per_line); ++i)
      line += Format(fields.format, {p.values[size_t(i)]});
    put_line(out, line);
  }
}

void put_nax(std::string& out, const NaxPattern& p) {
  put_line(out, Format("%5d", {point_count(p)}));
  put_value_lines(out, p, kNaxFields);
  put_line(out, p.PatternTitle);
  // The six empty lines come after the title, and pattern_file_text appends the peak block after
  // them.
  for (int k = 0; k < 6; ++k) put_line(out, "");
}

// The xy, pil and CSV pixel forms all use this "index,value" list, with the index counted from 0.
void put_index_list(std::string& out, const NaxPattern& p) {
  for (int32_t i = 0; i < point_count(p); ++i) put_line(out, Format("%d,%d", {i, p.values[size_t(i)]}));
  put_line(out, p.PatternTitle);
}

void put_rietan(std::string& out, const PatternSource& s) {
  const PatternAxis& a = s.pattern.axis;
  put_line(out, Format("%6d %8.4f %8.4f", {point_count(s.pattern), a.two_theta_begin, a.two_theta_step}));
  put_value_lines(out, s.pattern, kRietanFields);
  put_line(out, s.pattern.PatternTitle);
}

void put_wpp(std::string& out, const PatternSource& s) {
  const PatternAxis& a = s.pattern.axis;
  put_line(out, s.pattern.PatternTitle);
  // The wavelength is written with five decimals and the three angles with three. The other header
  // fields are fixed text.
  put_line(out, Format("  0  6 %7.5f 0.00000 0.00000 %7.3f %7.3f %7.3f   1.00",
                       {a.wavelength, a.two_theta_begin, a.two_theta_end, a.two_theta_step}));
  put_value_lines(out, s.pattern, kWppFields);
}

void put_angle_list(std::string& out, const PatternSource& s, int32_t lo, int32_t hi) {
  for (int32_t i = lo; i < hi; ++i)
    put_line(out, Format("%3.6f,%d", {angle_at(s.pattern, i), s.pattern.values[size_t(i)]}));
  put_line(out, s.pattern.PatternTitle);
}

void put_sectors(std::string& out, const PatternSource& s) {
  const size_t count = size_t(s.sectors.walked());
  int32_t rows = 0;
  // The row count is the largest last_point among the walked sectors, capped at kPatternSize. For
  // example, sectors ending at 100 and 250 give 250 rows, and the shorter sector's value(i) fills
  // its later rows.
  for (size_t k = 0; k < count; ++k) rows = std::max(rows, s.sectors.sectors[k].last_point);
  rows = std::min(rows, kPatternSize);
  const bool angles = s.pattern.has_kind(kFreeSectorAngle);
  for (int32_t i = 0; i < rows; ++i) {
    std::string line = angles ? Format("%3.6f", {angle_at(s.pattern, i)}) : Format("%d", {i});
    for (size_t k = 0; k < count; ++k) line += Format(",%d", {s.sectors.sectors[k].value(i)});
    put_line(out, line);
  }
  put_line(out, s.pattern.PatternTitle);
}

void put_npd_header(std::string& out, const PatternSource& s) {
  const double begin = s.pattern.axis.two_theta_begin, step = s.pattern.axis.two_theta_step;
  put_line(out, "Record length,27");
  put_line(out, "Sample name," + file_name_of(s.image_file_name));
  put_line(out, "Operator name,");
  put_line(out, "Profile number,pressure marker");
  put_line(out, "Time," + FormatDateTime("yyyy-mm-dd hh:nn:ss", s.pattern.made));
  put_line(out, "Measurement mode,Real");
  // EGC0 is the angle of point 1, not point 0. For example, begin 5.0 and step 0.01 give
  // "EGC0,5.010000e+00".
  put_line(out, "EGC0," + Format("%e", {begin + step}));
  put_line(out, "EGC1," + Format("%e", {step}));
  for (const char* l :
       {"EGC2,0.00000E+000", "2Theta(deg),7.9984", "Live time(sec),400.00", "Real time(sec),405.48",
        "Dead time(%),1.35000", "Temperature(K),1301.00", "Press load(ton),100.00", "Ring status,current(mA)=-98.99",
        "Beam intensity,0.00", "Counting rate,0.00",
        "Press conditions, X(mm)=0.150 Y(mm)=0.650 Z(mm)=6.200 PHI(deg)=0.000",
        "Incident slit conditions, V(mm)=0.050 H(mm)=0.300",
        "Receiving slit conditions, V(mm)=2.000 H(mm)=0.300 Collimator(mm)=0.000",
        "Heating conditions, V(V)=24.48 C(A)=6.17 P(W)=151.40 R(OHM)=3967.585", ",", ",", ",", ",", ",",
        "Data length, 4096", "Counting sec, 405.480"})
    put_line(out, l);
}

// NPD rows: the data rows [lo, hi), then zero rows from `pad_from` to 4095 when `pad`.
// Pixel patterns carry their point index in the angle column.
void put_npd_rows(std::string& out, const PatternSource& s, int32_t lo, int32_t hi, bool pad) {
  const bool pixel = s.pattern.has_kind(kPixelHistogram);
  auto column = [&](int32_t i) { return pixel ? double(i) : angle_at(s.pattern, i); };
  for (int32_t i = lo; i < hi; ++i)
    put_line(out, Format("%d,%4.6f,%d", {i + 1, column(i), s.pattern.values[size_t(i)]}));
  if (pad)
    for (int32_t i = std::max(hi, 0); i < kNpdRows; ++i) put_line(out, Format("%d,%4.6f,%d", {i + 1, column(i), 0}));
}

void put_npd(std::string& out, const PatternSource& s, const AngleWindow* window) {
  put_npd_header(out, s);
  const int32_t n = point_count(s.pattern);
  const bool pixel = s.pattern.has_kind(kPixelHistogram);
  // A window is ignored for pixel patterns. For example, an unwindowed pattern of 3000 points
  // writes rows 1 to 3000 with data and 3001 to 4096 with zeros, while 5000 points give 5000 rows
  // and no padding.
  if (window && !pixel) {
    put_npd_rows(out, s, window->lo, window->hi, window->hi - window->lo + 1 < kNpdRows);
  } else {
    put_npd_rows(out, s, 0, n, n < kNpdRows);
  }
  // Only an unwindowed pixel pattern ends without this empty line.
  if (!pixel || window) put_line(out, "");
}

}  // namespace

PatternKindClass pattern_kind_class(const NaxPattern& p) {
  // The tests run in this order, so a pattern holding several kind bits is classed by the first
  // that matches.
  if (p.has_kind(kPixelHistogram)) return PatternKindClass::kPixel;
  if (p.has_kind(kAngleHistogram)) return PatternKindClass::kAngle;
  if (p.has_kind(kSector16Pixel) || p.has_kind(kFreeSectorPixel) || p.has_kind(kFreeSectorAngle))
    return PatternKindClass::kSector;
  return PatternKindClass::kNoPattern;
}

PatternForm choose_pattern_form(const NaxPattern& pattern, std::string_view ext) {
  struct Choice {
    PatternKindClass kind;
    const char* ext;
    PatternForm form;
  };
  // ".csv" and ".npd" appear under two kinds, so the pattern's class decides between them.
  // kNoPattern has no row and always gets kNone.
  static const Choice choices[] = {
      {PatternKindClass::kPixel, ".xy", PatternForm::kXy},         {PatternKindClass::kPixel, ".t", PatternForm::kNax},
      {PatternKindClass::kPixel, ".pil", PatternForm::kPil},       {PatternKindClass::kPixel, ".csv", PatternForm::kCsvPixel},
      {PatternKindClass::kPixel, ".npd", PatternForm::kNpd},       {PatternKindClass::kAngle, ".rie", PatternForm::kRietan},
      {PatternKindClass::kAngle, ".wpp", PatternForm::kWpp},       {PatternKindClass::kAngle, ".raw", PatternForm::kRaw},
      {PatternKindClass::kAngle, ".csv", PatternForm::kCsvAngle},  {PatternKindClass::kAngle, ".npd", PatternForm::kNpd},
      {PatternKindClass::kSector, ".sec", PatternForm::kSector},
  };
  const PatternKindClass kind = pattern_kind_class(pattern);
  for (const Choice& c : choices)
    if (c.kind == kind && iequals(ext, c.ext)) return c.form;
  return PatternForm::kNone;
}

std::string_view pattern_form_banner(PatternForm form) {
  switch (form) {
    case PatternForm::kXy: return " <<<<<   XY format   >>>>>";
    case PatternForm::kNax: return " <<<<<   NAX format   >>>>>";
    case PatternForm::kPil: return " <<<<<   PIL format   >>>>>";
    case PatternForm::kCsvPixel: return " <<<<<   CSV pixel format   >>>>>";
    case PatternForm::kNpd: return " <<<<<   NPD format   >>>>>";
    case PatternForm::kRietan: return " <<<<<   Rietan format   >>>>> ";
    case PatternForm::kWpp: return " <<<<<    Wppf format    >>>>>";
    case PatternForm::kRaw: return " <<<<<   Rigaku raw format   >>>>>";
    case PatternForm::kCsvAngle: return " <<<<<   CSV angle format   >>>>>";
    case PatternForm::kSector: return " <<<<<   Sector format   >>>>> ";
    case PatternForm::kNone: break;
  }
  return {};
}

AngleWindow angle_window(const NaxPattern& pattern, double theta1, double theta2) {
  const int32_t n = point_count(pattern);
  AngleWindow w{0, n};
  // lo becomes the point before the first one above theta1, and hi the first point above theta2.
  // For example, angles 10, 10.5, 11, 11.5 with theta1 10.7 and theta2 11.2 give lo 1 and hi 3,
  // keeping 10.5 and 11. When no point exceeds theta1, lo stays 0; when none exceeds theta2, hi
  // stays n.
  for (int32_t i = 0; i < n; ++i)
    if (angle_at(pattern, i) > theta1) {
      w.lo = std::max(i - 1, 0);
      break;
    }
  for (int32_t i = 0; i < n; ++i)
    if (angle_at(pattern, i) > theta2) {
      w.hi = i;
      break;
    }
  return w;
}

std::optional<FieldOverflow> find_field_overflow(PatternForm form, const NaxPattern& pattern) {
  const FixedFields* fields = fixed_fields(form);
  if (!fields) return std::nullopt;
  const int32_t n = point_count(pattern);
  // Points are checked in index order, so the report names the lowest failing point.
  for (int32_t i = 0; i < n; ++i)
    if (!fits_width(pattern.values[size_t(i)], fields->width))
      return FieldOverflow{i, pattern.values[size_t(i)], fields->width};
  return std::nullopt;
}

std::string peak_block_text(const PeakList& peaks) {
  std::string out;
  // Peaks are numbered from 1. The last column is five times the intensity, and the block ends
  // with "0".
  const int32_t count = std::clamp<int32_t>(peaks.count, 0, kMaxPeaks);
  if (count == 0) {
    put_line(out, "");
    return out;
  }
  put_line(out, Format("%4d", {count}));
  for (int32_t k = 0; k < count; ++k) {
    const size_t j = size_t(k);
    put_line(out, Format("        %2d     %11.4f%7.4f%10.5f%10.6f%11.2f%9.2f%7.2f%7.3f%11.2f",
                         {k + 1, peaks.x[j], 0.0, peaks.two_theta[j], peaks.d[j], peaks.intensity[j], 0.0, 5.0, 0.0,
                          5.0 * peaks.intensity[j]}));
  }
  put_line(out, "0");
  return out;
}

std::string pattern_file_text(PatternForm form, const PatternSource& s, const AngleWindow* window) {
  std::string out;
  const NaxPattern& p = s.pattern;
  AngleWindow clamped;
  if (window) {  // never outside the points
    // hi is clamped to at least lo, so the window never runs backwards. For example, {-3, 5000}
    // with 3000 points becomes {0, 3000}.
    clamped.lo = std::clamp(window->lo, 0, point_count(p));
    clamped.hi = std::clamp(window->hi, clamped.lo, point_count(p));
    window = &clamped;
  }
  switch (form) {
    case PatternForm::kNax: put_nax(out, p); break;
    case PatternForm::kXy:
    case PatternForm::kPil:
    case PatternForm::kCsvPixel: put_index_list(out, p); break;
    case PatternForm::kRietan: put_rietan(out, s); break;
    case PatternForm::kWpp: put_wpp(out, s); break;
    // Of the angle forms only RAW honours the window. CSV angle always writes every point.
    case PatternForm::kRaw:
      if (window) put_angle_list(out, s, window->lo, window->hi);
      else put_angle_list(out, s, 0, point_count(p));
      break;
    case PatternForm::kCsvAngle: put_angle_list(out, s, 0, point_count(p)); break;
    case PatternForm::kSector: put_sectors(out, s); break;
    case PatternForm::kNpd:
      put_npd(out, s, window);
      // A windowed NPD file returns here with a second empty line and no peak block.
      if (window) {
        put_line(out, "");
        return out;
      }
      break;
    case PatternForm::kNone: break;
  }
  out += peak_block_text(s.peaks);
  return out;
}

}  // namespace kestrin
