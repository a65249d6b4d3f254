// Routines that set the main window's integration region for their own runs leave it in
// force; offscreen through the windows: the radios show the region each one leaves, the log
// says it, and a batch says which region it integrates with.
#include <QWidget>
#include <algorithm>

#include "analysis/spot_list.h"
#include "app/batch_files_form.h"
#include "app/cake_form.h"
#include "app/spot_analyze_form.h"
#include "app_fixture.h"
#include "model/state.h"
#include "ports/log.h"

namespace kestrin::test {
namespace {

using RegionInForceWindows = AppTest;

TEST_F(RegionInForceWindows, RoutinesShowAndSayTheRegionTheyLeave) {
  integrate_ring_image(6);  // the whole image
  app::TfrmMain& m = main();

  the_log().clear_history();
  dialogs_.answerModal(kgui::mrYes);
  click_menu("IPmain", "Find Center(without direct)");
  EXPECT_TRUE(m.rbtnRectangle->checked());
  EXPECT_TRUE(m.rbtnRect_Direction->checked());
  EXPECT_EQ(m.cmbDirection->itemIndex(), 4);
  EXPECT_EQ(the_log().history().back(),
            " FindCenterNoDirect() : The integration region in force is Rectangle, Direction RIGHT, Band 20.");

  the_log().clear_history();
  form<app::TfrmCake>().Button2->click();
  EXPECT_TRUE(m.rbtnSector->checked());
  EXPECT_FALSE(m.rbtnRectangle->checked());
  EXPECT_EQ(the_log().history().back(), " make_cake() : The integration region in force is Sector 352 - 363.");
  form<app::TfrmCake>().hide();

  // One spot on the first ring, right of the centre: its band at 0 degrees.
  SpotList& spots = state().spot_list;
  set_spot_count(spots, 1);
  spots.SpotRecords[0].x = 140, spots.SpotRecords[0].y = 100;
  auto& analysis = form<app::TfrmSpotAnalyze>();
  analysis.edtIndex->setText("1");
  the_log().clear_history();
  analysis.pbtn2ThetaCalc->click();
  EXPECT_TRUE(m.rbtnRectangle->checked());
  EXPECT_TRUE(m.rbtnRect_Angle->checked());
  EXPECT_TRUE(logged(" Spot2ThetaCalc() : The integration region in force is Rectangle, Angle 0, Band " +
                     analysis.edtAngleSetting->text() + "."));
}

// The batch says first which region the fine integration takes, whatever set it.
TEST_F(RegionInForceWindows, TheBatchSaysWhichRegionItIntegrates) {
  const std::string image = write_ring_image("a.img");
  main().rbtnSector->setChecked(true);
  enter(main().edtSectorStartAngle, "10");
  enter(main().edtSectorEndAngle, "100");
  auto& batch = form<app::TfrmBatchFiles>();
  batch.memFileName->setText(image);
  the_log().clear_history();
  batch.btnExecute->click();
  ASSERT_FALSE(the_log().history().empty());
  EXPECT_EQ(the_log().history().front(),
            " batch_convert() : Each image is integrated by Angle Intensity (fine) over Sector 10 - 100.");
}

}  // namespace
}  // namespace kestrin::test
