// The spot-list and reference-list readers.
#include "analysis/spot_csv.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "analysis/spot_list.h"
#include "analysis/spot_tables.h"
#include "base/comma_text.h"
#include "base/convert.h"
#include "base/paths.h"
#include "base/runtime_errors.h"
#include "base/text_file.h"
#include "model/state.h"

namespace kestrin {

namespace {

// Indexes into the column-name table (spot_list.cpp's order).
enum SpotColumn : int32_t {
  kColNo = 0, kColX = 1, kColY = 2, kColIntensity = 3, kColBg = 4, kColAmp = 5, kColNet = 6, kColDistance = 7,
  kColFit = 8, kColRef = 9, kColIni = 10, kColFwhm = 11, kColFitAmp = 12, kColBand = 13, kColFitType = 14,
  kColShikii = 15, kColStartDist = 16, kColOmega = 17, kColZ = 21, kColRrecX = 22, kColRrecY = 23, kColRrecZ = 24,
  kColUse = 27, kColHCalc = 28, kColKCalc = 29, kColLCalc = 30, kColDiff = 31, kColH = 32, kColK = 42, kColL = 52
};

// The record fields that a found column fills besides x, y and the intensity.
struct RealField {
  SpotColumn column;
  double SpotRecord::*field;
};
struct IntField {
  SpotColumn column;
  int32_t SpotRecord::*field;
};
constexpr RealField kRealFields[] = {
    {kColBg, &SpotRecord::background},     {kColAmp, &SpotRecord::net_amplitude},
    {kColNet, &SpotRecord::net_intensity}, {kColFit, &SpotRecord::two_theta_fit},
    {kColRef, &SpotRecord::two_theta_ref}, {kColIni, &SpotRecord::two_theta_ini},
    {kColFwhm, &SpotRecord::fwhm},         {kColFitAmp, &SpotRecord::fit_amplitude},
    {kColShikii, &SpotRecord::threshold},  {kColOmega, &SpotRecord::omega},
    {kColRrecX, &SpotRecord::rrecx},       {kColRrecY, &SpotRecord::rrecy},
    {kColRrecZ, &SpotRecord::rrecz},       {kColHCalc, &SpotRecord::h},
    {kColKCalc, &SpotRecord::k},           {kColLCalc, &SpotRecord::l},
    {kColDiff, &SpotRecord::diff},
};
constexpr IntField kIntFields[] = {
    {kColDistance, &SpotRecord::bg_distance},
    {kColBand, &SpotRecord::band},
    {kColFitType, &SpotRecord::fit_type},
    {kColStartDist, &SpotRecord::start_distance},
};

FileTag& tag(SpotColumn c) { return state().spot_list.SpotColumnNames[size_t(c)]; }
bool found(SpotColumn c) { return tag(c).found; }

// The cell of column c; a line too short for it gives an empty cell, which no number
// conversion accepts.
std::string_view cell(const std::vector<std::string>& cells, SpotColumn c) {
  const int32_t i = tag(c).index;
  return i >= 0 && size_t(i) < cells.size() ? std::string_view(cells[size_t(i)]) : std::string_view();
}

void place(SpotColumn c, int32_t index) {
  tag(c).found = true;
  tag(c).index = index;
}

constexpr int32_t kAnalysedSpots = 1;

// Columns by position for a first line of data with `cells` cells; returns the file kind.
int32_t positional_columns(size_t cells) {
  reset_spot_columns();
  place(kColX, 1);
  place(kColY, 2);
  place(kColIntensity, 3);
  if (cells < 15 || cells > 17) return 0;
  const SpotColumn analysed[] = {kColBg,   kColAmp,    kColNet,     kColDistance, kColFit,  kColRef,
                                 kColFwhm, kColIni,    kColFitAmp,  kColBand,     kColFitType};
  int32_t index = 4;
  for (SpotColumn c : analysed) place(c, index++);
  if (cells == 17) {
    place(kColShikii, 15);
    place(kColStartDist, 16);
  }
  return kAnalysedSpots;
}

// The record field of each column of the spot analysis window's list, in its column order
// (the headings of spot_analysis_heading).
constexpr SpotColumn kAnalysisListColumns[kAnaColumnCount] = {
    kColNo,  kColX,   kColY,    kColIntensity, kColBg,   kColAmp,     kColNet,    kColDistance, kColFit,
    kColRef, kColFwhm, kColIni, kColFitAmp,    kColBand, kColFitType, kColShikii, kColStartDist};

std::string trimmed_lower(const std::string& cell) {
  const size_t first = cell.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return to_lower_ascii(cell.substr(first, cell.find_last_not_of(" \t") - first + 1));
}

// The columns of a list the spot analysis window saved: each cell that is one of its
// headings (without case) gives that heading's field. True when the x and the intensity
// columns are among them.
bool analysis_list_columns(const std::vector<std::string>& cells) {
  reset_spot_columns();
  for (size_t c = 0; c < cells.size(); ++c) {
    const std::string cell = trimmed_lower(cells[c]);
    for (int32_t a = 0; a < kAnaColumnCount; ++a)
      if (cell == to_lower_ascii(spot_analysis_heading(a))) place(kAnalysisListColumns[a], int32_t(c));
  }
  return found(kColX) && found(kColIntensity);
}

// The kind of a file with a header row: the known column names first, else the analysis
// list's headings (kind 1, as a list of analysed spots by position); -1 refuses it.
int32_t header_columns(const std::vector<std::string>& cells) {
  match_spot_columns(cells);
  if (!found(kColX) || !found(kColIntensity)) return analysis_list_columns(cells) ? kAnalysedSpots : -1;
  const bool analysed = found(kColFit) && found(kColBg) && found(kColNet);
  const bool hkl = found(kColH) && found(kColK) && found(kColL);
  return analysed || hkl ? 2 : 0;
}

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

TextReader open_text(const std::string& file_name) {
  TextReader reader;
  errno = 0;
  if (!reader.open(file_name)) throw EInOutError(io_error_message(errno ? errno : ENOENT));
  return reader;
}

// The number in the cell of a found column; a blank cell reads as 0 where `blank_is_zero`
// (the analysis list leaves the cells of a spot without a background empty).
template <class Number>
Number field_value(const std::vector<std::string>& cells, SpotColumn c, bool blank_is_zero, Number (*convert)(std::string_view)) {
  const std::string_view text = cell(cells, c);
  if (blank_is_zero && blank(text)) return Number{};
  return convert(text);
}

// Appends one spot from its cells.
void add_spot(SpotList& list, const std::vector<std::string>& cells, int32_t kind, bool blank_is_zero) {
  const double x = StrToFloat(cell(cells, kColX));
  const double y = StrToFloat(cell(cells, kind == 2 ? kColZ : kColY));
  const int32_t intensity = Round(StrToFloat(cell(cells, kColIntensity)));
  SpotRecord r;
  r.index = list.SpotCount;
  r.x = x;
  r.y = y;
  r.intensity = intensity;
  for (const RealField& f : kRealFields)
    if (found(f.column)) r.*f.field = field_value<double>(cells, f.column, blank_is_zero, StrToFloat);
  for (const IntField& f : kIntFields)
    if (found(f.column)) r.*f.field = field_value<int32_t>(cells, f.column, blank_is_zero, StrToInt);
  if (found(kColUse)) r.use = to_lower_ascii(std::string(cell(cells, kColUse))) == "true";
  const int32_t n = list.SpotCount;
  set_spot_count(list, n + 1);
  list.SpotX[size_t(n)] = x;
  list.SpotY[size_t(n)] = y;
  list.SpotIntensity[size_t(n)] = double(intensity);
  list.SpotRecords[size_t(n)] = r;
}

}  // namespace

bool load_spot_csv(const std::string& file_name) {
  SpotList& list = state().spot_list;
  const bool header = csv_has_header(file_name);
  TextReader reader = open_text(file_name);
  const std::vector<std::string> first = split_comma_text(reader.next_line());
  const auto columns_before = list.SpotColumnNames;
  list.SpotFileKind = header ? header_columns(first) : positional_columns(first.size());
  if (list.SpotFileKind < 0) {  // the list shown stays, with the columns it was read by
    list.SpotColumnNames = columns_before;
    return false;
  }
  set_spot_count(list, 0);
  list.SpotRecords.clear();
  list.SpotBatchStart = 0;
  list.AnalysisLabels = false;
  const bool analysis_list = header && list.SpotFileKind == kAnalysedSpots;
  if (!header) reader = open_text(file_name);
  while (!reader.eof() && list.SpotCount < kMaxLoadedSpots) {
    const std::string line = reader.next_line();
    if (blank(line)) continue;
    const std::vector<std::string> cells = split_comma_text(line);
    if (list.SpotFileKind == 2 && cells.size() == 9) break;
    add_spot(list, cells, list.SpotFileKind, analysis_list);
  }
  return true;
}

void load_spot_reference(const std::string& file_name) {
  std::vector<SpotReference>& refs = state().spot_reference;
  refs.clear();
  TextReader reader = open_text(file_name);
  for (int32_t line_number = 1; !reader.eof() && refs.size() < size_t(kMaxLoadedSpots); ++line_number) {
    const std::string line = reader.next_line();
    if (blank(line)) continue;
    const std::vector<std::string> cells = split_comma_text(line);
    // A cell that does not convert names where it stands: the file, the line and the field.
    auto convert = [&](size_t i, const char* field, auto to_number) {
      const std::string_view text = i < cells.size() ? std::string_view(cells[i]) : std::string_view();
      try {
        return to_number(text);
      } catch (const ConversionError& e) {
        throw ConversionError(Format("%s, line %d, field %d (%s): %s",
                                     {file_name, line_number, int32_t(i + 1), field, std::string(e.what())}));
      }
    };
    SpotReference r;
    r.x = convert(1, "x", StrToFloat);
    r.y = convert(2, "y", StrToFloat);
    r.intensity = convert(3, "intensity", StrToInt);
    refs.push_back(r);
  }
}

}  // namespace kestrin
