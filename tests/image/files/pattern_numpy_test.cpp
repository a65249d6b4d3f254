// The comma-separated pattern files as another program reads them: numpy's loadtxt
// gives back the positions and intensities of the pattern in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/convert.h"
#include "base/text_file.h"
#include "commands/headless_ports.h"
#include "image/files/pattern_files.h"
#include "image/program_state.h"
#include "ports/ports.h"
#include "support/pattern_fixture.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

// Rows "x y" as numpy reads the first n lines of the file.
std::vector<std::pair<double, double>> numpy_rows(const std::string& path, int n) {
  // The script loads the file with a comma delimiter and at most n rows; ndmin=2 keeps a one-row
  // result iterable as pairs, and repr(float(...)) prints each value in full precision, position
  // and intensity separated by one blank.
  const std::string script =
      "import numpy, sys\n"
      "a = numpy.loadtxt(sys.argv[1], delimiter=',', max_rows=int(sys.argv[2]), ndmin=2)\n"
      "for x, y in a: print(repr(float(x)), repr(float(y)))\n";
  // The script is written beside the pattern file, so the temporary folder holds both.
  const std::string script_path = path + ".py";
  EXPECT_TRUE(write_file_bytes(script_path, script));
  std::string out;
  // Standard error is merged into out, so a Python traceback appears in the failure message when
  // the status is not 0.
  const int status = test::run_command(std::string(test::kPeerPython) + " " + script_path + " " + path + " " +
                                           std::to_string(n) + " 2>&1",
                                       &out);
  EXPECT_EQ(status, 0) << out;
  std::vector<std::pair<double, double>> rows;
  // Lines without a blank are skipped; each other line is split at its first blank into position
  // and intensity.
  for (const std::string& line : split_lines(out)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    rows.push_back({StrToFloat(line.substr(0, blank)), StrToFloat(line.substr(blank + 1))});
  }
  return rows;
}

// max_rows stops loadtxt after the n data rows, so the title and peak block written after them are
// never parsed; getting exactly n rows shows the data rows come first.
TEST(PatternNumpy, CommaSeparatedFormsLoadWithSamePositionsAndIntensities) {
  KESTRIN_REQUIRE_PEER("numpy");
  reset_state();
  reset_headless_ports();
  test::TempDir dir;
  const int n = 50;
  struct Case {
    const char* name;
    PatternKind kind;
  };
  // Three extensions are saved from a pixel histogram and two from an angle histogram; .csv
  // appears once for each kind.
  const Case cases[] = {{"a.xy", kPixelHistogram},
                        {"a.pil", kPixelHistogram},
                        {"a.csv", kPixelHistogram},
                        {"a.raw", kAngleHistogram},
                        {"b.csv", kAngleHistogram}};
  for (const Case& c : cases) {
    state().nax_pattern = test::small_pattern(n, c.kind, "title");
    state().nax_pattern.axis = test::angle_axis(5.5, 0.013, n);
    state().peak_table = test::three_peaks();
    Report report;
    save_nax_proc(dir.file(c.name), report);
    const auto rows = numpy_rows(dir.file(c.name), n);
    ASSERT_EQ(rows.size(), size_t(n)) << c.name;
    for (int i = 0; i < n; ++i) {
      // Pixel rows carry the point index; angle rows carry begin plus i times step, for example
      // row 10 is 5.5 + 10 * 0.013 = 5.63. The 5e-7 tolerance allows for the six decimals the
      // angle is written with.
      const double position = c.kind == kPixelHistogram ? double(i) : 5.5 + i * 0.013;
      EXPECT_NEAR(rows[size_t(i)].first, position, 5e-7) << c.name << " row " << i;
      // Intensities must come back exactly, with no tolerance.
      EXPECT_EQ(rows[size_t(i)].second, double(state().nax_pattern.values[size_t(i)])) << c.name << " row " << i;
    }
  }
  // Resetting the state keeps the last saved pattern out of later tests.
  reset_state();
}

}  // namespace
}  // namespace kestrin
