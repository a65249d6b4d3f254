// The tool windows' harness commands: a control's text set and read by name, a spot list
// loaded and its analysis list written back and loaded again, and a reference list loaded.
#include <gtest/gtest.h>

#include "base/text_file.h"
#include "commands/headless_ports.h"
#include "harness/harness.h"
#include "harness/harness_fixture.h"
#include "image/program_state.h"
#include "model/state.h"
#include "support/temp_dir.h"

namespace kestrin::harness {
namespace {

TEST(HarnessToolWindowCommands, TextsListsAndReferences) {
  reset_state();
  reset_headless_ports();
  test::TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("in.csv"), "1,10.5,20,300\r\n2,30,40,500\r\n"));
  ASSERT_TRUE(write_file_bytes(dir.file("ref.csv"), "1,1.5,2.5,7\r\n"));
  std::string err;
  const std::string out = run_lines("GetText frmOscAna.edtSearchDistance\n"
                              "SetText frmOscAna.edtSearchDistance 35\n"
                              "GetText frmOscAna.edtSearchDistance\n"
                              "GetText nodot\n"
                              "LoadSpotList " + dir.file("in.csv") + "\n"
                              "SaveSpotAnalysisList " + dir.file("out.csv") + "\n"
                              "LoadSpotReference " + dir.file("ref.csv") + "\n"
                              "Spot2ThetaCalc 1\n",
                              &err);
  EXPECT_EQ(out, "20\n35\n= 2\n= 1\n Spot2ThetaCalc():Image data does not exist\n");
  EXPECT_NE(err.find("a control is named form.control: nodot"), std::string::npos) << err;
  std::string text;
  ASSERT_TRUE(read_file_bytes(dir.file("out.csv"), text));
  EXPECT_EQ(text.substr(text.find("\r\n") + 2, 14), "1,10.5,20,300,");
  EXPECT_EQ(state().spot_reference.at(0).intensity, 7);
}

// A list the spot analysis window saved loads back as the same list (its cells written
// again give the same file); its blank cells (a spot without a background) read as 0; a file
// whose header names no known columns is refused with a line naming it, and the list stays.
TEST(HarnessToolWindowCommands, ASavedAnalysisListLoadsBackAndAnUnknownHeaderKeepsTheList) {
  reset_state();
  reset_headless_ports();
  the_log().clear_history();
  test::TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("in.csv"),
                               "1,10.5,20.25,300,5.5,6.5,7.5,8,30.1,30.2,0.3,30.4,99.5,12,1,10,20\r\n"
                               "2,40.125,50,700,1.5,2.5,3.5,4,31.1,31.2,0.4,31.4,88.5,14,0,30,18\r\n"));
  ASSERT_TRUE(write_file_bytes(dir.file("unknown.csv"), "id,col,row,value\r\n1,2,3,4\r\n"));
  const std::string loaded = run_lines("LoadSpotList " + dir.file("in.csv") + "\n" +
                                       "SaveSpotAnalysisList " + dir.file("a.csv") + "\n");
  EXPECT_EQ(loaded, "= 2\n");
  const StringGrid shown = state().spot_analysis_grid;
  std::string err;
  const std::string out = run_lines("LoadSpotList " + dir.file("a.csv") + "\n" +
                                    "SaveSpotAnalysisList " + dir.file("b.csv") + "\n" +
                                    "LoadSpotList " + dir.file("unknown.csv") + "\n",
                                    &err);
  EXPECT_EQ(out, "= 2\n load_spot_csv() : " + dir.file("unknown.csv") +
                     " has no spot x and intensity columns that Kestrin knows; the spot list is kept.\n= 2\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(state().spot_analysis_grid, shown);
  std::string a, b;
  ASSERT_TRUE(read_file_bytes(dir.file("a.csv"), a));
  ASSERT_TRUE(read_file_bytes(dir.file("b.csv"), b));
  EXPECT_EQ(b, a);
  EXPECT_EQ(a.substr(0, a.find("\r\n")),
            "No.,x(pixel),y(pixel),Int(Raw),BG,Amp(Net),Int(Net),Distance(pixel),Fit2th(deg),Ref.2th(deg),FwHm(deg),"
            "Ini.2th(deg),Amplitude,Band,FitType,Shikii(%),StartDistance(pixel)");
  const SpotRecord& second = state().spot_list.SpotRecords.at(1);
  EXPECT_DOUBLE_EQ(second.x, 40.125);
  EXPECT_DOUBLE_EQ(second.fwhm, 0.4);
  EXPECT_DOUBLE_EQ(second.two_theta_ini, 31.4);
  EXPECT_EQ(second.start_distance, 18);

  // The cells B.G. Calculate leaves empty for a spot without a background.
  const size_t second_row = a.find("\r\n2,") + 2;
  std::string blanks = a.substr(0, second_row) + "2,40.125,50,700,,,,,31.1,31.2,0.4,31.4,88.5,14,0,,\r\n";
  ASSERT_TRUE(write_file_bytes(dir.file("blanks.csv"), blanks));
  EXPECT_EQ(run_lines("LoadSpotList " + dir.file("blanks.csv") + "\n"), "= 2\n");
  EXPECT_EQ(state().spot_list.SpotRecords.at(1).background, 0);
  EXPECT_EQ(state().spot_list.SpotRecords.at(1).band, 14);
}

}  // namespace
}  // namespace kestrin::harness
