// The image window's grey scale: the scale radios, the range edits and the gauge drag, each
// rebuilding the display levels.
#include <gtest/gtest.h>

#include "commands/grey_scale_commands.h"
#include "image_window_fixture.h"
#include "model/state.h"
#include "ports/controls.h"
#include "ports/names/image_form_names.h"
#include "ports/ports.h"

namespace kestrin::test {
namespace {

using GreyScaleTest = ImageWindowTest;

TEST_F(GreyScaleTest, ScaleRadiosAndRangeEdits) {
  load_image(200, 100);
  DisplayScale& d = state().display_scale;
  controls().set_checked(frmImage::rbtnLogScale, true);
  scale_radio_clicked();
  EXPECT_EQ(d.DisplayMode, 0);
  EXPECT_EQ(d.HighEdge, 9000);
  EXPECT_EQ(text(frmImage::edtHighEdge), "9000");
  EXPECT_EQ(text(frmImage::lblHighIndex), "9000");
  EXPECT_EQ(views_.gauge_draws, 1);
  EXPECT_EQ(views_.redraws, 1);  // the levels are rebuilt and redrawn
  controls().set_checked(frmImage::rbtnLinearScale, true);
  scale_radio_clicked();
  EXPECT_EQ(d.GaugeHigh, 2000);
  EXPECT_EQ(text(frmImage::edtLowEdge), "0");
  controls().set_text(frmImage::edtHighEdge, "1000");
  edge_edit_key(frmImage::edtHighEdge, kEnterKey);
  EXPECT_EQ(d.GaugeHigh, 1000);
  EXPECT_EQ(d.HighEdge, 1000);
  for (const char* junk : {"1e3", "", "12a"}) {
    controls().set_text(frmImage::edtLowEdge, junk);
    edge_edit_key(frmImage::edtLowEdge, kEnterKey);
  }
  EXPECT_EQ(d.GaugeLow, 0);
  EXPECT_EQ(views_.gauge_draws, 3);
}

TEST_F(GreyScaleTest, GaugeDragRebuildsTheLevelsOnRelease) {
  load_image(200, 100);
  DisplayScale& d = state().display_scale;
  d.GaugeLow = d.LowEdge = 0, d.GaugeHigh = d.HighEdge = 1000;
  gauge_mouse_move(100, 364);  // not held: nothing
  EXPECT_EQ(d.HighEdge, 1000);
  gauge_mouse_down();
  gauge_mouse_move(182, 364);  // 500: halfway, a tie goes to the high edge
  EXPECT_EQ(d.HighEdge, 500);
  EXPECT_EQ(text(frmImage::lblHighIndex), "500");
  EXPECT_EQ(views_.gauge_draws, 1);
  EXPECT_EQ(views_.redraws, 0);
  const size_t corner = size_t(99) * 200 + 199;  // code 298
  EXPECT_EQ(state().display_levels.level[corner], 76);
  gauge_mouse_up();
  EXPECT_EQ(views_.redraws, 1);
  EXPECT_EQ(state().display_levels.level[corner], 152);
  EXPECT_FALSE(state().image_tools.gauge.held);
  gauge_mouse_up();  // nothing dragged: no rebuild
  EXPECT_EQ(views_.redraws, 1);
}

}  // namespace
}  // namespace kestrin::test
