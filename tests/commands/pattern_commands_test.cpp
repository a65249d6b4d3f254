// The pattern save and load commands: their log sequences, refusals, the overwrite
// question, the remembered dialog slots and what a load leaves in the shared state.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/convert.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "commands/file_commands.h"
#include "commands/headless_ports.h"
#include "image/files/pattern_files.h"
#include "image/files/pattern_writer.h"
#include "image/image_store.h"
#include "image/program_state.h"
#include "ports/names/main_form_names.h"
#include "ports/names/nax_graph_names.h"
#include "ports/ports.h"
#include "support/pattern_fixture.h"
#include "support/recording_views.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the pattern commands: each test puts a pattern into the shared state, runs a save or
// load command with scripted prompt answers and dialog filter indexes, and checks the log, the
// file on disk, the shared state and the recorded view calls.
class PatternCommands : public test::StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // The scripted prompts and dialogs are handed to the recording views, which install the ports
    // the commands call; tests that loop over cases call SetUp again so each case starts from this
    // setup.
    Ports p;
    p.prompts = &prompts_;
    p.file_dialogs = &dialogs_;
    install_ports(views_.ports(p));
  }
  // Clears the installed ports and the shared state so the next test sees neither this test's
  // ports nor its pattern.
  void TearDown() override {
    reset_headless_ports();
    reset_state();
  }
  // Gives an n-point pattern of the chosen kind whose angle axis starts at 10.0 with a step of
  // 0.02.
  void set_pattern(PatternKind kind, int n) {
    state().nax_pattern = test::small_pattern(n, kind, "title");
    state().nax_pattern.axis = test::angle_axis(10.0, 0.02, n);
    state().nax_pattern.made = DateTimeFields{2007, 3, 14, 14, 28, 21, 0};  // files of two runs compare whole
  }
  // A file that cannot be read gives an empty string and a failure naming the path, so a missing
  // file shows up as a mismatch rather than a crash.
  std::string read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(read_file_bytes(path, bytes)) << path;
    return bytes;
  }

  test::TempDir dir_;
  test::RecordingViews views_;
  test::ScriptedPrompts prompts_;
  test::ScriptedFileDialogs dialogs_;
};

// The target does not exist yet, so no overwrite question is asked; filter index 4 must come back
// in the pattern-save slot together with the folder.
TEST_F(PatternCommands, SaveLogsItsStepsWritesTheFormAndRemembersTheFolder) {
  set_pattern(kPixelHistogram, 3);
  state().peak_table = test::three_peaks();
  dialogs_.set_save_filter_index(4);
  const std::string name = dir_.file("run1.xy");
  save_nax_command(name);
  EXPECT_EQ(log(), (Lines{" Directory     = " + dir_.path(), " Nax file name = run1.xy", " <<<<<   XY format   >>>>>",
                          " Completed."}));
  const SharedState& st = state();
  EXPECT_EQ(read(name), pattern_file_text(PatternForm::kXy, {st.nax_pattern, st.sector_patterns, st.peak_table, ""}));
  EXPECT_EQ(st.nax_pattern.FilePath, name);
  EXPECT_EQ(st.nax_pattern.PatternName, "run1.xy");
  EXPECT_EQ(current_image().PatternFolder, dir_.path());
  EXPECT_EQ(st.dialog_slots.folder[kSlotPatternSave], dir_.path());
  EXPECT_EQ(st.dialog_slots.filter_index[kSlotPatternSave], 4);
  EXPECT_TRUE(prompts_.questions.empty());
}

// Each case names a file the command must refuse, so nothing may be created.
TEST_F(PatternCommands, RefusalsLogOneLineAndWriteNothing) {
  struct Case {
    int kind;  // -1: no pattern
    const char* name;
    int filter_index;
    Lines tail;  // the log after the directory lines (all of it when the name is refused early)
  };
  const Case cases[] = {
      {-1, "a.xy", 2, {" save_nax_proc() : 1D pattern does not exist. "}},
      {kPixelHistogram, "@run1.xy", 2, {" save_nax_proc() : run1.xy doesnot have explicit path."}},
      {kPixelHistogram, "a.RIE", 2, {" save_nax_proc() : a.RIE Bad extension for pixel data."}},
      {kAngleHistogram, "a.xy", 2, {" save_nax_proc() : a.xy Bad extension for angle data"}},
      {kSector16Pixel, "a.xy", 2, {" save_nax_proc() : a.xy Bad extension for sector data."}},
      {kFreeSectorAngle, "a.csv", 2, {" save_nax_proc() : a.csv Bad extension for sector data."}},
      {kPixelHistogram, "run1", 0, {" save_nax_proc(); " + dir_.file("run1") + " is bad file name. "}},
  };
  // SetUp runs again per case before the case's pattern and filter index are set.
  for (const Case& c : cases) {
    SetUp();
    if (c.kind >= 0) set_pattern(PatternKind(c.kind), 3);
    dialogs_.set_save_filter_index(c.filter_index);
    // A leading '@' marks a name passed without its folder; the '@' itself is dropped.
    const bool bare = c.name[0] == '@';
    const std::string name = bare ? std::string(c.name + 1) : dir_.file(c.name);
    save_nax_command(name);
    Lines got = log();
    // Drops the two directory lines when the log starts with them, so the expected tail compares
    // only the refusal; a log of one or two lines is compared whole.
    if (got.size() > 2 && got[0].rfind(" Directory", 0) == 0) got.erase(got.begin(), got.begin() + 2);
    EXPECT_EQ(got, c.tail) << c.name;
    EXPECT_FALSE(file_exists(name)) << c.name;
  }
}

// An empty name stands for a cancelled dialog: no log line, and the remembered folder is emptied.
TEST_F(PatternCommands, EmptyNameLogsNothingAndClearsTheRememberedFolder) {
  set_pattern(kPixelHistogram, 3);
  state().dialog_slots.folder[kSlotPatternSave] = "/old/";
  save_nax_command("");
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(state().dialog_slots.folder[kSlotPatternSave], "");
}

// The name has no extension, so filter index 3 supplies ".rie"; the first answer declines the
// overwrite and the second accepts it.
TEST_F(PatternCommands, MissingExtensionComesFromFilterAfterOverwriteQuestion) {
  set_pattern(kAngleHistogram, 3);
  dialogs_.set_save_filter_index(3);
  const std::string target = dir_.file("run1.rie");
  ASSERT_TRUE(write_file_bytes(target, "old"));
  // Answers are consumed in order, one per question asked.
  prompts_.answers = {false, true};
  save_nax_command(dir_.file("run1"));
  EXPECT_EQ(prompts_.questions, (Lines{"Overwrite " + target + "?"}));
  // A declined overwrite logs nothing and leaves the old bytes.
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(read(target), "old");
  save_nax_command(dir_.file("run1"));
  EXPECT_EQ(log().back(), " Completed.");
  // The file opens with the point count, start and step on one CRLF line.
  EXPECT_EQ(read(target).substr(0, 26), "     3  10.0000   0.0200\r\n");
  // A name with its own extension is not asked about.
  save_nax_command(target);
  // Only the two extension-less saves asked, so the count stays at 2.
  EXPECT_EQ(prompts_.questions.size(), 2u);
}

// The windowed save refuses like the plain one, with its own routine name in the log lines.
TEST_F(PatternCommands, WindowedSaveNamesItselfAndLimitsRawRows) {
  set_pattern(kPixelHistogram, 3);
  save_nax_command2(dir_.file("a.RAW"), 1.0, 2.0);
  EXPECT_EQ(log().back(), " save_nax_proc2() : a.RAW Bad extension for pixel data.");
  dialogs_.set_save_filter_index(0);
  save_nax_command2(dir_.file("b"), 1.0, 2.0);
  EXPECT_EQ(log().back(), " save_nax_proc2(); " + dir_.file("b") + " is bad file name. ");
  // Ten points from 10.0 in steps of 0.5; with the window 11.2 to 12.7 the RAW file holds the four
  // rows 11.0 through 12.5 with their values, then the title and an empty line.
  set_pattern(kAngleHistogram, 10);
  state().nax_pattern.axis = test::angle_axis(10.0, 0.5, 10);
  save_nax_command2(dir_.file("c.RAW"), 11.2, 12.7);
  EXPECT_EQ(log().back(), " Completed.");
  EXPECT_EQ(read(dir_.file("c.RAW")), "11.000000,207\r\n11.500000,307\r\n12.000000,407\r\n12.500000,507\r\ntitle\r\n\r\n");
}

// The nax, RIETAN and WPP forms write intensities in fixed columns that the reader cuts
// apart again. A value that does not fit its columns refuses the whole file with a line
// naming the value and its point, and an existing file stays as it was; a value that just
// fits reads back, and the forms without fixed columns write any value.
TEST_F(PatternCommands, FixedColumnFormsRefuseValuesTooWideToReadBack) {
  struct Case {
    const char* name;
    PatternKind kind;
    int32_t value;  // put at point 5
    int width;      // of the refused field; 0 when the file is written
  };
  // Widths traced: the .t form takes 99999 and -9999 but refuses 100000 and -10000 (5 columns),
  // .rie refuses 100000000 (8 columns), .wpp refuses 10000000 (7 columns); .xy, .raw and .csv
  // accept every value tried.
  const Case cases[] = {
      {"a.t", kPixelHistogram, 99999, 0},        {"a.t", kPixelHistogram, 100000, 5},
      {"a.t", kPixelHistogram, 547651, 5},       {"a.t", kPixelHistogram, -9999, 0},
      {"a.t", kPixelHistogram, -10000, 5},       {"a.rie", kAngleHistogram, 99999999, 0},
      {"a.rie", kAngleHistogram, 100000000, 8},  {"a.wpp", kAngleHistogram, 9999999, 0},
      {"a.wpp", kAngleHistogram, 10000000, 7},   {"a.xy", kPixelHistogram, 547651, 0},
      {"a.raw", kAngleHistogram, 100000000, 0},  {"a.csv", kAngleHistogram, -100000000, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    set_pattern(c.kind, 25);
    state().nax_pattern.values[5] = c.value;
    const std::string name = dir_.file(c.name);
    // An existing file is planted first, so a refusal can be shown to leave it untouched.
    ASSERT_TRUE(write_file_bytes(name, "old"));
    save_nax_command(name);
    const std::string what = std::string(c.name) + " " + std::to_string(c.value);
    if (c.width > 0) {
      EXPECT_EQ(log().back(), Format(" save_nax_proc() : Intensity %d at point 5 does not fit the %d columns of this "
                                     "format. Nothing is written.",
                                     {c.value, c.width}))
          << what;
      EXPECT_EQ(read(name), "old") << what;
      continue;
    }
    EXPECT_EQ(log().back(), " Completed.") << what;
    // A written file is loaded back and must give the same 25 values.
    const NaxPattern saved = state().nax_pattern;
    load_nax_command(name);
    EXPECT_EQ(state().nax_pattern.N, 25) << what;
    EXPECT_EQ(state().nax_pattern.values, saved.values) << what;
  }
}

// The folder does not exist, so the write throws before the completion line is logged.
TEST_F(PatternCommands, UnwritableFileRaisesWithoutCompletedLine) {
  set_pattern(kPixelHistogram, 3);
  EXPECT_THROW(save_nax_command(dir_.file("no/such/folder/a.xy")), std::runtime_error);
  EXPECT_NE(log().back(), " Completed.");
}

// Under a locale whose decimal separator is a comma, every form is written byte for byte as
// under "C" and reads back the same values. A missing locale fails under CI.
TEST_F(PatternCommands, FilesAreTheSameUnderACommaLocale) {
  // The current locale name is copied because the pointer setlocale returns can be overwritten by
  // later setlocale calls.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Probes for the comma locale, then restores the saved one before the loop so the first pass
  // runs under the original locale.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    const char* ci = std::getenv("CI");
    // On CI a missing locale is a failure instead of a skip.
    if (ci && std::string(ci) == "true") FAIL() << "locale de_DE.UTF-8 is not installed";
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  }
  std::setlocale(LC_ALL, saved.c_str());
  for (const char* ext : {".t", ".xy", ".rie", ".wpp", ".raw", ".pil", ".csv", ".npd"}) {
    // Substring test: only ".t", ".xy" and ".pil" occur in this string among the extensions tried,
    // so those get a pixel pattern and the rest an angle pattern.
    const bool pixel = std::string(".t.xy.pil").find(ext) != std::string::npos;
    std::string text[2];
    int32_t peaks[2] = {0, 0};
    double last_two_theta[2] = {0, 0};
    // Pass 0 writes under the saved locale, pass 1 under the comma locale; each writes its own
    // file name.
    for (int german = 0; german < 2; ++german) {
      std::setlocale(LC_ALL, german ? "de_DE.UTF-8" : saved.c_str());
      set_pattern(pixel ? kPixelHistogram : kAngleHistogram, 25);
      state().peak_table = test::three_peaks();
      const std::string name = dir_.file(std::string(german ? "de" : "c") + ext);
      save_nax_command(name);
      text[german] = read(name);
      // The .npd form is written but not loaded back here.
      if (std::string(ext) != ".npd") {
        // The peak table is emptied first so the count seen afterwards comes only from the file.
        state().peak_table = PeakList{};
        load_nax_command(name);
        peaks[german] = state().peak_table.count;
        last_two_theta[german] = state().peak_table.two_theta[2];
      }
    }
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_FALSE(text[0].empty()) << ext;
    EXPECT_EQ(text[1], text[0]) << ext;
    // Loading .t gives no peaks, so both passes must show 0 there and 3 for the others.
    const bool keeps_peaks = std::string(ext) != ".t" && std::string(ext) != ".npd";
    EXPECT_EQ(peaks[0], keeps_peaks ? 3 : 0) << ext;
    EXPECT_EQ(peaks[1], peaks[0]) << ext;
    EXPECT_EQ(last_two_theta[1], last_two_theta[0]) << ext;
  }
}

// Saves a RIETAN file, clears the state and marks four fits so the load can be seen to clear them;
// the end angle traces as 10.00 + 24 × 0.02 = 10.48.
TEST_F(PatternCommands, LoadLogsSetsAxisEditsGraphAndPeaks) {
  set_pattern(kAngleHistogram, 25);
  state().peak_table = test::three_peaks();
  const std::string name = dir_.file("a.rie");
  save_nax_command(name);
  const NaxPattern saved = state().nax_pattern;
  reset_state();
  state().fit_tables.count = 4;
  the_log().clear_history();
  dialogs_.set_open_filter_index(3);
  load_nax_command(name);
  EXPECT_EQ(log(), (Lines{" <<<<<   RIETAN format   >>>>>", "title", " 2theta start     = 10.00000",
                          " 2theta end       = 10.48000", " 2theta step      =  0.02000", " Number of points =     25",
                          " Max intensity    =   2407", " Number of peaks  =      3", " Completed."}));
  const SharedState& st = state();
  EXPECT_EQ(st.nax_pattern.values, saved.values);
  EXPECT_EQ(st.nax_pattern.N, 25);
  EXPECT_EQ(st.nax_pattern.maximum, 2407);
  EXPECT_TRUE(st.nax_pattern.has_kind(kAngleHistogram));
  EXPECT_EQ(st.nax_pattern.FilePath, name);
  EXPECT_EQ(st.peak_table.count, 3);
  EXPECT_EQ(st.fit_tables.count, 0);
  EXPECT_EQ(st.integration_params.graph_y_end, 2674);
  EXPECT_EQ(controls().text(frmNaxGraph::edtYEnd), "  2674");
  EXPECT_EQ(controls().text(frmNaxGraph::edtYBegin), "     0");
  EXPECT_EQ(controls().text(frmNaxGraph::edt2ThetaBegin), "10.00000");
  EXPECT_EQ(controls().text(frmNaxGraph::edt2ThetaEnd), "10.48000");
  EXPECT_EQ(controls().text(frmMain::edt2ThetaStep), " 0.02000");
  EXPECT_EQ(views_.graph_draws, 1);
  EXPECT_EQ(views_.peak_lists, 1);
  EXPECT_EQ(st.dialog_slots.folder[kSlotPatternOpen], dir_.path());
  EXPECT_EQ(st.dialog_slots.filter_index[kSlotPatternOpen], 3);
}

// Without a name the load logs one refusal line and empties the pattern-open folder slot.
TEST_F(PatternCommands, LoadWithoutNameLogsAndClearsTheRememberedFolder) {
  state().dialog_slots.folder[kSlotPatternOpen] = "/old/";
  load_nax_command("");
  EXPECT_EQ(log(), (Lines{" load_nax_proc() : No file selected. "}));
  EXPECT_EQ(state().dialog_slots.folder[kSlotPatternOpen], "");
}

// The WPP header is refused, yet the title, wavelength 1.2 and step 6.0 read before the refusal
// stay; the kind remains pixel, no points or peaks are kept and the graph is not drawn.
TEST_F(PatternCommands, RefusedHeaderKeepsKindEditsAndGraphButTakesValuesRead) {
  set_pattern(kPixelHistogram, 3);
  state().peak_table = test::three_peaks();
  const std::string name = dir_.file("bad.wpp");
  ASSERT_TRUE(write_text_file(name, {"new title", "  0  6 1.20000 0.00000 0.00000  10.000  30.000   6.000   1.00"}));
  load_nax_command(name);
  EXPECT_EQ(log().back(), " load_nax_proc() : " + name + " format error.");
  const SharedState& st = state();
  EXPECT_TRUE(st.nax_pattern.has_kind(kPixelHistogram));
  EXPECT_EQ(st.nax_pattern.N, 0);
  EXPECT_EQ(st.nax_pattern.values[1], 0);
  EXPECT_EQ(st.peak_table.count, 0);
  EXPECT_EQ(st.nax_pattern.PatternTitle, "new title");
  EXPECT_DOUBLE_EQ(st.integration_params.wavelength, 1.2);
  EXPECT_DOUBLE_EQ(st.integration_params.two_theta_step, 6.0);
  EXPECT_EQ(controls().text(frmNaxGraph::edtYEnd), "10000");
  EXPECT_EQ(views_.graph_draws, 0);
}

// A missing file throws and leaves no points.
TEST_F(PatternCommands, LoadFailuresRaiseAndNeverFillPastTheTable) {
  set_pattern(kPixelHistogram, 3);
  EXPECT_THROW(load_nax_command(dir_.file("missing.xy")), std::runtime_error);
  EXPECT_EQ(state().nax_pattern.N, 0);
  const std::string huge = dir_.file("huge.xy");
  ASSERT_TRUE(write_file_bytes(huge, "0,1\r\n"));
  // The file is made one byte over 64 MiB (67108865 bytes) and must be refused.
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // sparse: no disk used
  EXPECT_THROW(load_nax_command(huge), std::runtime_error);
  const std::string upper = dir_.file("DATA.XY");
  ASSERT_TRUE(write_text_file(upper, {"0,123", "title"}));
  // The upper-case name is read as the Nax form, whose banner is logged before the row "0,123"
  // fails to convert.
  EXPECT_THROW(load_nax_command(upper), ConversionError);
  EXPECT_EQ(log().back(), " <<<<<   Nax format   >>>>>");
  // Each of these peak counts after the title is refused by conversion, so the peak table stays
  // empty and the list is never shown.
  for (const char* count : {"100000", "  -5", " 501"}) {
    const std::string name = dir_.file("many.xy");
    ASSERT_TRUE(write_text_file(name, {"0,5", "1,6", "title", count}));
    EXPECT_THROW(load_nax_command(name), ConversionError) << count;
    EXPECT_EQ(state().peak_table.count, 0) << count;
    EXPECT_EQ(views_.peak_lists, 0);
  }
}

}  // namespace
}  // namespace kestrin
