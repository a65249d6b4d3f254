// The spot tables as strings.
#include "analysis/spot_tables.h"

#include <cerrno>

#include "base/convert.h"
#include "base/runtime_errors.h"
#include "base/text_file.h"

namespace kestrin {

namespace {

// Headings of the analysis columns, indexed by SpotAnalysisColumn. The array holds kAnaColumnCount
// (17) entries, and both the grid and the CSV heading line use all of them.
constexpr const char* kAnalysisHeadings[kAnaColumnCount] = {
    "No.",          "x(pixel)",     "y(pixel)",  "Int(Raw)",     "BG",        "Amp(Net)",
    "Int(Net)",     "Distance(pixel)", "Fit2th(deg)", "Ref.2th(deg)", "FwHm(deg)", "Ini.2th(deg)",
    "Amplitude",    "Band",         "FitType",   "Shikii(%)",    "StartDistance(pixel)"};

// Formats one double with a printf-style format through Format, so every cell in these tables goes
// through one formatter.
std::string f(std::string_view format, double v) { return Format(format, {v}); }
std::string d(int32_t v) { return Format("%d", {v}); }

}  // namespace

// The column is used as an index as is, so the caller must keep it within 0 to kAnaColumnCount -
// 1.
const char* spot_analysis_heading(int32_t column) { return kAnalysisHeadings[size_t(column)]; }

bool has_hkl_columns() {
  const auto& t = state().spot_list.SpotColumnNames;
  return t[28].found && t[29].found && t[30].found;  // "hcalc", "kcalc", "lcalc"
}

StringGrid spot_list_grid() {
  const SpotList& list = state().spot_list;
  const bool hkl = has_hkl_columns();
  const size_t columns = hkl ? 8 : 7;
  // One heading row plus one row per spot. Every cell starts empty, so cells that are never
  // written stay blank.
  StringGrid grid(size_t(list.SpotCount) + 1, std::vector<std::string>(columns));
  const char* headings[] = {"Spot No.", "x(pixel)", "y(pixel)", "Intensity", "   h     k     l"};
  for (size_t c = 0; c < 5; ++c) grid[0][c] = headings[c];
  for (int32_t i = 0; i < list.SpotCount; ++i) {
    std::vector<std::string>& row = grid[size_t(i) + 1];
    // A SpotBatchStart of 0 means no batch is marked. With SpotBatchStart 3, the row for i = 3
    // reads "*4", and every later row is starred too.
    const bool batch = list.SpotBatchStart != 0 && i >= list.SpotBatchStart;
    row[0] = (batch ? "*" : "") + d(i + 1);
    row[1] = f("%8.2f", list.SpotX[size_t(i)]);
    row[2] = f("%8.2f", list.SpotY[size_t(i)]);
    row[3] = f("%8.2f", list.SpotIntensity[size_t(i)]);
    // The hkl cell is filled only when a SpotRecord exists at this index. Otherwise it stays
    // empty.
    if (hkl && size_t(i) < list.SpotRecords.size()) {
      const SpotRecord& r = list.SpotRecords[size_t(i)];
      row[4] = f("%5.1f", r.h) + "," + f("%5.1f", r.k) + "," + f("%5.1f", r.l);
    }
  }
  return grid;
}

// Example: a threshold of 1.25 gives (0.25) / 0.01 = 25 percent. A threshold below 1 gives a
// negative percent.
int32_t threshold_percent(double threshold) { return Round((threshold - 1) / 0.01); }

StringGrid spot_analysis_grid() {
  const SpotList& list = state().spot_list;
  StringGrid grid(size_t(list.SpotCount) + 1, std::vector<std::string>(kAnaColumnCount));
  for (size_t c = 0; c < kAnaColumnCount; ++c) grid[0][c] = kAnalysisHeadings[c];
  // Rows past the end of SpotRecords keep their 17 empty cells, so the grid always has SpotCount +
  // 1 rows.
  for (int32_t i = 0; i < list.SpotCount && size_t(i) < list.SpotRecords.size(); ++i) {
    const SpotRecord& r = list.SpotRecords[size_t(i)];
    grid[size_t(i) + 1] = {d(i + 1),
                           f("%7.3f", r.x),
                           f("%7.3f", r.y),
                           d(r.intensity),
                           f("%7.3f", r.background),
                           f("%7.3f", r.net_amplitude),
                           f("%7.3f", r.net_intensity),
                           d(r.bg_distance),
                           f("%10.6f", r.two_theta_fit),
                           f("%10.6f", r.two_theta_ref),
                           f("%10.6f", r.fwhm),
                           f("%10.6f", r.two_theta_ini),
                           f("%10.2f", r.fit_amplitude),
                           d(r.band),
                           d(r.fit_type),
                           FloatToStr(r.threshold),
                           d(r.start_distance)};
  }
  return grid;
}

std::string spot_analysis_text(const SpotList& list, const StringGrid& grid) {
  std::string out;
  std::string heading;
  // The first heading gets no leading comma, so the line has exactly 17 comma-separated fields.
  for (size_t c = 0; c < kAnaColumnCount; ++c) heading += (c ? "," : "") + std::string(kAnalysisHeadings[c]);
  put_line(out, heading);
  for (int32_t i = 0; i < list.SpotCount; ++i) {
    // The first four fields come from the spot list in general format, not from the grid's
    // fixed-width cells.
    std::string line = d(i + 1) + "," + FloatToStr(list.SpotX[size_t(i)]) + "," + FloatToStr(list.SpotY[size_t(i)]) +
                       "," + FloatToStr(list.SpotIntensity[size_t(i)]);
    const size_t row = size_t(i) + 1;
    // Fields from kAnaBg (4) to 16 are copied from the grid. A missing row or cell gives an empty
    // field, so each line keeps 17 fields.
    for (size_t c = kAnaBg; c < kAnaColumnCount; ++c)
      line += "," + (row < grid.size() && c < grid[row].size() ? grid[row][c] : std::string());
    put_line(out, line);
  }
  return out;
}

void write_spot_analysis_list(const std::string& name) {
  // errno is cleared first so that a failed write that sets no errno is reported as EIO rather
  // than a stale code.
  errno = 0;
  const std::string text = spot_analysis_text(state().spot_list, state().spot_analysis_grid);
  if (!write_file_bytes(name, text)) throw EInOutError(io_error_message(errno ? errno : EIO));
}

StringGrid spot_reference_grid() {
  const std::vector<SpotReference>& refs = state().spot_reference;
  // The grid has ten columns but only eight headings, so the last two heading cells stay empty.
  StringGrid grid(refs.size() + 1, std::vector<std::string>(10));
  const char* headings[] = {"No.",       "x_all(pixel)", "y_all(pixel)", "omega(deg)",
                            "Intensity", "Intensity_all", "x(pixel)",    "y(pixel)"};
  for (size_t c = 0; c < 8; ++c) grid[0][c] = headings[c];
  for (size_t i = 0; i < refs.size(); ++i)
    grid[i + 1] = {d(int32_t(i) + 1), f("%7.3f", refs[i].x), f("%7.3f", refs[i].y), "0", "0",
                   d(refs[i].intensity), "0", "0", "", ""};
  return grid;
}

}  // namespace kestrin
