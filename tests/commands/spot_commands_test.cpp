// The spot window's commands without widgets: the area search's bounds, deleting the
// grid's selected rows, the save cancel, the nearest spot of a click, Load List's question
// and the lists it reads or refuses.
#include "commands/spot_commands.h"

#include <gtest/gtest.h>

#include "analysis/spot_list.h"
#include "analysis/spot_tables.h"
#include "base/text_file.h"
#include "commands/spot_analysis_commands.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/names/spot_form_names.h"
#include "support/pattern_fixture.h"
#include "support/ring_image.h"
#include "support/spot_image.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace kestrin::test {
namespace {

// Stands in for the spot window: `rows` is the grid selection it reports, `selected` records the
// rows the commands select, and `lists` counts list refreshes.
class FakeSpotWindow : public SpotWindowPort {
public:
  std::pair<int32_t, int32_t> rows{-1, -1};
  std::vector<int32_t> selected;
  int lists = 0;
  void show_spot_list() override { ++lists; }
  void select_row(int32_t row) override { selected.push_back(row); }
  std::pair<int32_t, int32_t> selected_rows() const override { return rows; }
};

// Answers every question No and records it, so no Load List ever proceeds.
class NoPrompts : public Prompts {
public:
  std::vector<std::string> asked;
  bool confirm(std::string_view q) override {
    asked.emplace_back(q);
    return false;
  }
};

// Puts the fake window and prompts in place and loads a spot image built from the spec's defaults.
class SpotCommandsTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    Ports p;
    p.spot_window = &window_;
    p.prompts = &prompts_;
    install_ports(p);
    SpotImageSpec spec;
    load_into_current_image(make_spot_image(spec), spec.width, spec.height);
  }
  void TearDown() override { reset_headless_ports(); }
  // Intensity is set to the spot's index, so tests can tell the spots apart.
  static void put(const std::vector<std::pair<double, double>>& spots) {
    SpotList& l = state().spot_list;
    set_spot_count(l, int32_t(spots.size()));
    for (size_t i = 0; i < spots.size(); ++i) {
      l.SpotX[i] = spots[i].first;
      l.SpotY[i] = spots[i].second;
      l.SpotIntensity[i] = double(i);
    }
  }
  FakeSpotWindow window_;
  NoPrompts prompts_;
};

TEST_F(SpotCommandsTest, AreaSearchOutsideTheImageDoesNothing) {
  put({{1, 1}});
  // An x equal to the width is one past the last column; the search does nothing, and neither the
  // list nor the window changes.
  edit(frmSpot::edtX1, std::to_string(current_image().ImageWidth));  // one past the last column
  edit(frmSpot::edtY1, "10");
  state().image_tools.MouseMode = kAreaMode;
  spot_search_area_command();
  EXPECT_EQ(window_.lists, 0);
  EXPECT_EQ(state().spot_list.SpotCount, 1);
  edit(frmSpot::edtX1, std::to_string(current_image().ImageWidth - 1));
  edit(frmSpot::edtY1, std::to_string(current_image().ImageHeight - 1));
  spot_search_area_command();
  EXPECT_EQ(window_.lists, 1);
  EXPECT_EQ(state().selected_area.AreaX1, current_image().ImageWidth - 1);
  EXPECT_GT(state().spot_list.SpotCount, 1);
  EXPECT_EQ(state().spot_grid.at(2).at(0), "*2");  // the added batch is marked
}

TEST_F(SpotCommandsTest, DeleteInListTakesTheSelectedRowsAndRenumbers) {
  put({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  // Grid rows 3 to 5 are spots 2 to 4 (row 0 is the heading), so the spots at x 0, 1 and 5 remain.
  window_.rows = {3, 5};
  delete_listed_spots_command();
  const SpotList& l = state().spot_list;
  ASSERT_EQ(l.SpotCount, 3);
  EXPECT_EQ(l.SpotX[2], 5);
  EXPECT_EQ(state().spot_grid.size(), 4u);
  EXPECT_EQ(state().spot_grid[3][0], "3");
  // A selection of only the heading row deletes nothing.
  window_.rows = {0, 0};  // the heading row: nothing
  delete_listed_spots_command();
  EXPECT_EQ(l.SpotCount, 3);
}

TEST_F(SpotCommandsTest, SaveCancelLogsAndForgetsTheFolder) {
  state().dialog_slots.folder[kSlotImageSave] = "/results/";
  save_spot_list_command();
  // The cancel writes its log line and clears the folder remembered for the image-save slot.
  EXPECT_EQ(log(), (std::vector<std::string>{" save_spot_proc() : cancel "}));
  EXPECT_EQ(state().dialog_slots.folder[kSlotImageSave], "");
}

TEST_F(SpotCommandsTest, AClickSelectsTheNearestSpotTheFirstOnATieAndNothingFarAway) {
  put({{10, 10}, {20, 10}, {14, 10}, {16, 10}});
  // Spots 2 and 3 are both 1 pixel from the click; the lower index wins, so grid row 3 is selected
  // and spot 2 is focused.
  spot_list_select(15, 10);  // spots 2 and 3 are as near: the first wins
  EXPECT_EQ(window_.selected, (std::vector<int32_t>{3}));
  EXPECT_EQ(state().spot_list.FocusedSpot, 2);
  EXPECT_EQ(nearest_spot(10 + 99.99, 10), 1);   // d^2 = 6398
  // At 99.995 pixels the click is too far from every spot, so no spot is returned.
  EXPECT_EQ(nearest_spot(20 + 99.995, 10), std::nullopt);  // d^2 = 9999.0: not below
  // A click far from every spot selects no row: only the earlier selection is recorded.
  spot_list_select(500, 500);
  EXPECT_EQ(window_.selected.size(), 1u);
}

TEST_F(SpotCommandsTest, LoadListAnsweredNoChangesNothing) {
  put({{1, 1}});
  load_spot_list_command();
  // The No answer leaves the list as it was and the window's list is not refreshed.
  EXPECT_EQ(prompts_.asked, (std::vector<std::string>{kDiscardSpotsQuestion}));
  EXPECT_EQ(state().spot_list.SpotCount, 1);
  EXPECT_EQ(window_.lists, 0);
}

// The spot window's Load List reads a list the spot analysis window saved; a file whose
// header it does not know leaves the list as it was, with a line that names the file.
TEST_F(SpotCommandsTest, LoadListReadsASavedAnalysisListAndKeepsTheListForAnUnknownHeader) {
  ScriptedPrompts yes;
  ScriptedFileDialogs dialogs;
  // The installed ports are copied so the fake window stays, and only the prompts and file dialogs
  // are replaced.
  Ports p = ports();
  p.prompts = &yes;
  p.file_dialogs = &dialogs;
  install_ports(p);
  TempDir dir;
  SpotList& l = state().spot_list;
  set_spot_count(l, 2);
  set_found_spot(l, 0, 12.5, 30.25, 500);
  set_found_spot(l, 1, 40, 41.75, 900);
  l.SpotRecords[1].two_theta_fit = 12.345678;
  state().spot_analysis_grid = spot_analysis_grid();
  write_spot_analysis_list(dir.file("saved.csv"));
  ASSERT_TRUE(write_file_bytes(dir.file("unknown.csv"), "id,col,row,value\r\n1,2,3,4\r\n"));
  set_spot_count(l, 0);
  // One dialog answer per Load List, in order: first the saved list, then the unknown one.
  dialogs.window_answers = {{{dir.file("saved.csv")}, 1}, {{dir.file("unknown.csv")}, 1}};
  load_spot_list_command();
  ASSERT_EQ(l.SpotCount, 2);
  EXPECT_EQ(l.SpotX[1], 40);
  EXPECT_EQ(l.SpotY[0], 30.25);
  EXPECT_EQ(l.SpotIntensity[1], 900);
  EXPECT_DOUBLE_EQ(l.SpotRecords[1].two_theta_fit, 12.345678);
  the_log().clear_history();
  // The second load meets an unknown header: the count and positions of the first load stay.
  load_spot_list_command();
  EXPECT_EQ(l.SpotCount, 2);
  EXPECT_EQ(l.SpotX[0], 12.5);
  EXPECT_EQ(log(), (std::vector<std::string>{" load_spot_csv() : " + dir.file("unknown.csv") +
                                             " has no spot x and intensity columns that Kestrin knows; the spot list "
                                             "is kept."}));
  EXPECT_EQ(yes.questions.size(), 2u);
  // Both loads asked the question and refreshed the window's list, even the one that kept the
  // list.
  EXPECT_EQ(window_.lists, 2);
}

}  // namespace
}  // namespace kestrin::test
