// The spot analysis window's commands without widgets: the run state machine with a fake
// analysis and a scripted pump (Next, Retry, Abort, the program ending), the close query,
// the error lines, B.G. Calculate's settings and columns, and Load List's question.
#include "commands/spot_analysis_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

#include "analysis/spot_bg.h"
#include "analysis/spot_csv.h"
#include "analysis/spot_tables.h"
#include "analysis/spot_list.h"
#include "analysis/spot_search.h"
#include "base/convert.h"
#include "base/text_file.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/names/spot_analyze_form_names.h"
#include "support/ring_image.h"
#include "support/spot_image.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace kestrin::test {
namespace {

// Each wait for events runs the next scripted action (a button press) before testing the
// condition; with no action left the wait ends as the program's end would.
class ScriptedPump : public EventPump {
public:
  // Button presses still to come, in the order the test clicks them; each `wait_until` takes the
  // front one.
  std::deque<std::function<void()>> actions;
  // Set when a wait finds no press left, and reported by `terminated()`, so the command sees the
  // program ending; a test may also set it before a run to end it at the first check.
  bool ended = false;
  // Counts `process_messages` calls; the CalcAll test runs two spots and expects 2, one pump per
  // spot.
  int pumps = 0;
  // Optional hook called with the running pump count, so a test can act in the middle of a run,
  // such as pressing Abort on the first pump.
  std::function<void(int)> at_pump;
  void process_messages() override {
    ++pumps;
    if (at_pump) at_pump(pumps);
  }
  // The `done` condition is never evaluated: the script alone decides when the wait ends, so the
  // command must check its own state again after each wait.
  void wait_until(const std::function<bool()>& done) override {
    if (actions.empty()) {
      ended = true;
      return;
    }
    // The action is copied and popped before it runs, because an action may itself call a command
    // that waits again; that nested wait must take the next press, not this one.
    auto action = actions.front();
    actions.pop_front();
    action();
    (void)done;
  }
  bool terminated() const override { return ended; }
};

// Records each question and message; queued answers are used front first.
class RecordingPrompts : public Prompts {
public:
  std::vector<bool> answers;
  std::vector<std::string> asked, messages;
  bool confirm(std::string_view q) override {
    asked.emplace_back(q);
    // With no answer queued, every question is answered No, which the Load List test relies on.
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void message(std::string_view text) override { messages.emplace_back(text); }
};

// Puts the scripted pump and the recording prompts in place as ports, loads a flat 64 x 64 frame
// of value 100 and gives the spot list three spots at x 10, 20 and 30.
class SpotAnalysisCommandsTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    Ports p;
    p.events = &pump_;
    p.prompts = &prompts_;
    // The fakes are fixture members, so `TearDown` must reset the ports before they are destroyed.
    install_ports(p);
    load_into_current_image(std::vector<uint16_t>(64 * 64, 100), 64, 64);
    SpotList& l = state().spot_list;
    set_spot_count(l, 3);
    // Both the record's x and `SpotX` get the same value, so either view of the list sees the
    // spots.
    for (int i = 0; i < 3; ++i) l.SpotRecords[size_t(i)].x = l.SpotX[size_t(i)] = 10.0 * (i + 1);
  }
  void TearDown() override { reset_headless_ports(); }

  // A fake analysis that lists the spots it was given and the band it saw.
  Spot2ThetaAnalysis fake() {
    // Each entry is "spot/band": the zero-based spot index the command passed and the band it saw,
    // for example "1/20" after the angle setting was edited to 20.
    return [this](int32_t spot, const Spot2ThetaSettings& s) { done_.push_back(Format("%d/%d", {spot, s.band})); };
  }
  static std::string text(ControlName n) { return controls().text(n); }

  ScriptedPump pump_;
  RecordingPrompts prompts_;
  std::vector<std::string> done_;
};

TEST_F(SpotAnalysisCommandsTest, StepModeGoesOnAtNextRepeatsAtRetryWithNewSettingsAndStopsAtAbort) {
  std::vector<std::string> states;
  pump_.actions = {
      [&] {
        states.push_back(text(frmSpotAnalyze::btnCalcStep) + "|" + text(frmSpotAnalyze::lblStepStatus));
        EXPECT_FALSE(spot_analysis_close_query());
        // Pressing Start Step while a step run waits moves on to the next spot, giving the "1/12"
        // entry.
        calc_step_command(fake());  // Start Step now means Next
      },
      [&] {
        edit(frmSpotAnalyze::edtAngleSetting, "20");
        retry_command();
      },
      [&] { abort_command(); },
  };
  calc_step_command(fake());
  // Trace: the first spot runs with band 12, Next runs index 1, and Retry repeats index 1 with the
  // band of 20 edited just before it.
  EXPECT_EQ(done_, (std::vector<std::string>{"0/12", "1/12", "1/20"}));
  EXPECT_EQ(states, (std::vector<std::string>{"Next Spot|Current No.=1"}));
  EXPECT_EQ(prompts_.messages, (std::vector<std::string>{"Now processing. Need to abort."}));
  // The log numbers spots from 1, so index 1 appears twice as "Spot No:2"; the closing "calc
  // 2theta done." line is written after an abort too.
  EXPECT_EQ(log(), (std::vector<std::string>{"Spot Analyze: Spot No:1 done", "Spot Analyze: Spot No:2 done",
                                             "Spot Analyze: Spot No:2 done", "Spot Analyze: Aborted.",
                                             "Spot Analyze: calc 2theta done."}));
  // After Abort the status reads "Aborted.", the step button goes back to "Start Step" and the
  // close query allows closing again.
  EXPECT_EQ(text(frmSpotAnalyze::lblStepStatus), "Aborted.");
  EXPECT_EQ(text(frmSpotAnalyze::btnCalcStep), "Start Step");
  EXPECT_EQ(state().analyze.AnalyzeState, kAnalyzeIdle);
  EXPECT_TRUE(spot_analysis_close_query());
}

TEST_F(SpotAnalysisCommandsTest, TheProgramEndingDuringTheStepWaitEndsTheRun) {
  calc_step_command(fake());  // no scripted press: the wait ends with the program
  // With no press scripted, the first wait marks the program ended, so only the first spot is
  // worked.
  EXPECT_EQ(done_, (std::vector<std::string>{"0/12"}));
  EXPECT_EQ(state().analyze.AnalyzeState, kAnalyzeIdle);
  EXPECT_EQ(log().at(1), "Spot Analyze: Aborted.");
}

TEST_F(SpotAnalysisCommandsTest, CalcAllRunsFromTheStartSpotAndStopsAtAnAbortFromThePump) {
  edit(frmSpotAnalyze::edtStartSpotAll, "2");
  calc_all_command(fake());
  EXPECT_EQ(done_, (std::vector<std::string>{"1/12", "2/12"}));
  EXPECT_EQ(log().back(), "Spot Analyze: calc 2theta done.");
  // The start spot is one-based: "2" starts at index 1 and runs to the last spot; CalcAll's log
  // lines also carry the band.
  EXPECT_EQ(log().front(), "Spot Analyze: Spot No:2 done. Band=12");
  EXPECT_EQ(text(frmSpotAnalyze::lblStepStatus), "Done.");
  EXPECT_EQ(pump_.pumps, 2);

  done_.clear();
  edit(frmSpotAnalyze::edtStartSpotAll, "1");
  // Ending before the run still lets the first spot finish; the loop stops before the second.
  pump_.ended = true;  // the program ends during the first spot
  calc_all_command(fake());
  EXPECT_EQ(done_, (std::vector<std::string>{"0/12"}));
}

TEST_F(SpotAnalysisCommandsTest, AbortDuringCalcAllEndsTheLoopAfterTheCurrentSpot) {
  pump_.at_pump = [](int n) {
    if (n == 1) abort_command();
  };
  calc_all_command(fake());
  // Abort at the first pump lets spot 0 finish and ends the loop there, yet CalcAll's status reads
  // "Done.", not "Aborted.".
  EXPECT_EQ(done_, (std::vector<std::string>{"0/12"}));
  EXPECT_EQ(state().analyze.AnalyzeState, kAnalyzeIdle);
  EXPECT_EQ(text(frmSpotAnalyze::lblStepStatus), "Done.");
  EXPECT_EQ(log().back(), "Spot Analyze: calc 2theta done.");
}

TEST_F(SpotAnalysisCommandsTest, ListBandAndErrorLines) {
  state().spot_analysis_grid = spot_analysis_grid();
  // Grid row i + 1 holds spot i (row 0 is the heading), so these rows belong to spots 1 and 2.
  state().spot_analysis_grid[2][kAnaBand] = "7";
  state().spot_analysis_grid[3][kAnaBand] = "0";
  check(frmSpotAnalyze::chkUseListBand);
  calc_all_command(fake());
  // With the list's bands in use, spot 1 takes 7 while spot 2's band of 0 falls back to the
  // window's 12.
  EXPECT_EQ(done_, (std::vector<std::string>{"0/12", "1/7", "2/12"}));

  the_log().clear_history();
  // Index 4 is past the three spots and gives the spot number error; the angle "x" then gives the
  // band error and leaves the status "Aborted.".
  edit(frmSpotAnalyze::edtIndex, "4");
  two_theta_calc_command(fake());
  edit(frmSpotAnalyze::edtIndex, "1");
  edit(frmSpotAnalyze::edtAngleSetting, "x");
  two_theta_calc_command(fake());
  EXPECT_EQ(text(frmSpotAnalyze::lblStepStatus), "Aborted.");
  calc_step_command(fake());
  // Marking the frame as having no image makes both the 2theta calculation and the background
  // command stop with an image-missing line.
  current_image().NoImageFlag = 1;
  two_theta_calc_command(fake());
  spot_bg_calculate_command();
  EXPECT_EQ(log(), (std::vector<std::string>{"TwoThetaCalcAll:spot no. error", "one spot execute mode. band error.",
                                             "step execute mode. parameter error.",
                                             " Spot2ThetaCalc():Image data does not exist",
                                             " SpotAnalyze():Image data does not exist"}));
}

// Abort while idle leaves the state idle; index "2" then runs spot index 1.
TEST_F(SpotAnalysisCommandsTest, OneSpotShowsItsNumberAndAbortWhileIdleChangesNothing) {
  abort_command();
  EXPECT_EQ(state().analyze.AnalyzeState, kAnalyzeIdle);
  edit(frmSpotAnalyze::edtIndex, "2");
  two_theta_calc_command(fake());
  EXPECT_EQ(done_, (std::vector<std::string>{"1/12"}));
  EXPECT_EQ(text(frmSpotAnalyze::lblStepStatus), "Done.");
  EXPECT_EQ(log(), (std::vector<std::string>{"Spot Analyze: Spot No:2 done. Band=12", "Spot Analyze: calc 2theta done."}));
}

// Three spots well apart on a 96 x 96 frame.
SpotImageSpec three_spots() {
  SpotImageSpec spec;
  spec.width = 96;
  spec.height = 96;
  spec.spots = 3;
  spec.min_separation = 30;
  return spec;
}

// The expected values come from calling `spot_bg_calc` directly with distances 20 and 3 and
// thresholds 1.30 and 1.10, so the command must read the same values from the window.
TEST_F(SpotAnalysisCommandsTest, BackgroundCalculationScansTheWindowsRangesAndFillsItsColumns) {
  const SpotImageSpec spec = three_spots();
  std::vector<SpotTruth> truth;
  load_into_current_image(make_spot_image(spec, &truth), spec.width, spec.height);
  SpotList& l = state().spot_list;
  for (size_t i = 0; i < 3; ++i) {
    l.SpotRecords[i].x = std::round(truth[i].x);
    l.SpotRecords[i].y = std::round(truth[i].y);
    // Intensities are set to the true amplitude plus 100, the same value the command then passes
    // to `spot_bg_calc`.
    l.SpotRecords[i].intensity = int32_t(truth[i].amplitude + 100);
  }
  spot_bg_calculate_command();
  const StringGrid& grid = state().spot_analysis_grid;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SpotRecord& r = l.SpotRecords[i];
    double bg = 0, t = 0, amp = 0, net = 0;
    int32_t size = 0, distance = 0;
    // The position is passed y before x.
    spot_bg_calc(20, 3, bg, size, t, amp, net, distance, 1.30, 1.10, double(r.intensity), r.y, r.x);
    EXPECT_DOUBLE_EQ(r.background, bg);
    EXPECT_EQ(r.bg_distance, distance);
    EXPECT_EQ(r.start_distance, size);
    EXPECT_DOUBLE_EQ(r.threshold, t);
    EXPECT_EQ(grid[i + 1][kAnaBg], Format("%7.3f", {bg}));
    EXPECT_EQ(grid[i + 1][kAnaNet], Format("%7.3f", {net}));
    // The threshold column shows percent above 1: t = 1.30 gives (1.30 - 1) / 0.01 = 30.
    EXPECT_EQ(grid[i + 1][kAnaShikii], Format("%d", {Round((t - 1) / 0.01)}));
    EXPECT_EQ(grid[i + 1][kAnaStartDistance], Format("%d", {size}));
  }
}

// Right after a spot search (no list loaded): the rows hold the spots found, and each gets
// the background around its own position, not the zeros of an empty record at (0, 0).
TEST_F(SpotAnalysisCommandsTest, BackgroundAfterASpotSearchWorksOnTheSpotsFound) {
  SpotImageSpec spec = three_spots();
  spec.min_amplitude = 1000;
  load_into_current_image(make_spot_image(spec), spec.width, spec.height);
  state().spot_analysis_grid = spot_analysis_grid();  // the three rows of the fixture's list
  Report report;
  spot_search(spec.width, 1, 9, 1.3, 0.2, 4, 0, 0, spec.width, spec.height, report);
  const SpotList& l = state().spot_list;
  ASSERT_GE(l.SpotCount, 2);
  the_log().clear_history();
  // An empty return string and an empty log mean every spot got a background.
  EXPECT_EQ(spot_bg_calculate_command(), "");
  EXPECT_TRUE(log().empty());
  const StringGrid& grid = state().spot_analysis_grid;
  // The grid is rebuilt for the spots found: one heading row plus one per spot, replacing the
  // fixture's three rows.
  ASSERT_EQ(grid.size(), size_t(l.SpotCount) + 1);
  for (size_t i = 0; i < size_t(l.SpotCount); ++i) {
    SCOPED_TRACE(i);
    const SpotRecord& r = l.SpotRecords[i];
    EXPECT_EQ(r.x, l.SpotX[i]);
    EXPECT_EQ(r.y, l.SpotY[i]);
    // Each record takes its position from `SpotX`/`SpotY` and its intensity from the rounded
    // search intensity.
    EXPECT_EQ(r.intensity, Round(l.SpotIntensity[i]));
    EXPECT_NEAR(r.background, spec.background, 3 * spec.noise);
    EXPECT_GT(r.net_amplitude, 500);
    EXPECT_GT(r.bg_distance, 0);
    EXPECT_EQ(grid[i + 1][1], Format("%7.3f", {l.SpotX[i]}));  // the x column
    EXPECT_EQ(grid[i + 1][kAnaBg], Format("%7.3f", {r.background}));
  }
}

// With no rows to work on, or settings that cannot give any spot a background, the command
// says so in the log and returns it for the user; a spot without a background gets a log
// line and empty cells, and the others keep their results.
TEST_F(SpotAnalysisCommandsTest, BackgroundWithoutRowsOrWithoutResultSaysSoAndShowsNoZeros) {
  SpotList& l = state().spot_list;
  struct Case {
    const char* what;
    int32_t spots;
    const char* start;
    const char* end;
    const char* threshold1;
    const char* threshold2;
    std::string said;
  };
  const Case cases[] = {
      {"no spots", 0, "20", "3", "10", "30", "Spot list is empty: search or load spots first."},
      {"distances the wrong way", 3, "3", "20", "10", "30",
       "B.G. distances 3 to 20: the start must be at least the end, and the end at least 0."},
      {"thresholds the wrong way", 3, "20", "3", "30", "10",
       "B.G. thresholds: the second must be at least the first, and less than 1000000 above it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A count of 0 gives the "no spots" case; the other two cases keep three spots and break one
    // setting each.
    set_spot_count(l, c.spots);
    edit(frmSpotAnalyze::edtBGSizeStart, c.start);
    edit(frmSpotAnalyze::edtBGSizeEnd, c.end);
    edit(frmSpotAnalyze::edtShikii, c.threshold1);
    edit(frmSpotAnalyze::edtShikii2, c.threshold2);
    the_log().clear_history();
    EXPECT_EQ(spot_bg_calculate_command(), c.said);
    // Whatever the command returns is also logged, prefixed with " SpotAnalyze():".
    EXPECT_EQ(log(), std::vector<std::string>{" SpotAnalyze():" + c.said});
  }

  // Spot 1 lies on the image's edge, spot 2 in its middle: only spot 1 is refused.
  edit(frmSpotAnalyze::edtBGSizeStart, "20");
  edit(frmSpotAnalyze::edtBGSizeEnd, "3");
  edit(frmSpotAnalyze::edtShikii, "10");
  edit(frmSpotAnalyze::edtShikii2, "30");
  std::vector<uint16_t> codes(64 * 64, 100);
  // A flat frame of 100 with one bright pixel at (32, 32); the spot at x 1 lies within 3 pixels of
  // the left edge.
  codes[32 * 64 + 32] = 2000;
  load_into_current_image(codes, 64, 64);
  set_spot_count(l, 2);
  // Arguments are index, x, y and intensity, as the logged "(1.0, 30.0)" shows for spot 1.
  set_found_spot(l, 0, 1, 30, 500);
  set_found_spot(l, 1, 32, 32, 2000);
  state().spot_analysis_grid = spot_analysis_grid();
  // A stale cell checks that the refused spot's row is emptied, not left as it was.
  state().spot_analysis_grid[1][kAnaBg] = "stale";
  the_log().clear_history();
  const std::string said = "B.G. not found for 1 of 2 spots; their rows are left empty (see the log).";
  EXPECT_EQ(spot_bg_calculate_command(), said);
  EXPECT_EQ(log(), (std::vector<std::string>{
                       " SpotAnalyze():Spot No:1 at (1.0, 30.0): no B.G., nearer the image's edge than 3 pixels.",
                       " SpotAnalyze():" + said}));
  const StringGrid& grid = state().spot_analysis_grid;
  for (int32_t column : {kAnaBg, kAnaAmp, kAnaNet, kAnaDistance, kAnaShikii, kAnaStartDistance})
    EXPECT_EQ(grid[1][size_t(column)], "") << column;
  EXPECT_EQ(l.SpotRecords[0].background, 0);
  // The flat frame gives spot 2 a background of exactly 100, shown with "%7.3f".
  EXPECT_EQ(grid[2][kAnaBg], "100.000");
  EXPECT_EQ(l.SpotRecords[1].background, 100);
}

TEST_F(SpotAnalysisCommandsTest, LoadListAnsweredNoChangesNothing) {
  spot_analysis_load_command();
  // No answer is queued, so the question is answered No and the three spots stay.
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{"現在のスポットサーチデータは破棄されます。よろしいですか？"}));
  EXPECT_EQ(state().spot_list.SpotCount, 3);
}

TEST_F(SpotAnalysisCommandsTest, AListWithHklLabelsTheSpotsWithItAndAnyOtherListDoesNot) {
  // The analysis list's columns are set up before any list is read.
  init_spot_columns();
  TempDir dir;
  const std::string with_hkl = dir.file("hkl.csv"), plain = dir.file("plain.csv");
  ASSERT_TRUE(write_file_bytes(with_hkl, "no,spotx(pixel),spoty(pixel),spotintensity,hcalc,kcalc,lcalc\r\n1,5,6,7,1,-2,3\r\n"));
  ASSERT_TRUE(write_file_bytes(plain, "1,5,6,7\r\n"));
  load_spot_analysis_list(with_hkl);
  // A header with hcalc, kcalc and lcalc turns the labels on and fills h, k and l; here k is read
  // as -2.
  EXPECT_TRUE(state().spot_list.AnalysisLabels);
  EXPECT_EQ(state().spot_list.SpotRecords.at(0).k, -2);
  // A plain list without a header turns the labels off again.
  load_spot_analysis_list(plain);
  EXPECT_FALSE(state().spot_list.AnalysisLabels);
  load_spot_analysis_list(with_hkl);
  // The spot window's own loader turns the labels off too.
  load_spot_csv(plain);  // the spot window's Load List
  EXPECT_FALSE(state().spot_list.AnalysisLabels);
}

}  // namespace
}  // namespace kestrin::test
