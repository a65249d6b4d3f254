// The integration region in words, as the routines that leave one in force and the batch say
// it: each region of the main window with the edits it uses, and the fine integration's
// reading of a region it does not know.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_fixture.h"
#include "commands/region_in_force.h"
#include "ports/names/main_form_names.h"

namespace kestrin::test {
namespace {

using RegionInForce = AnalysisTest;

TEST_F(RegionInForce, EachRegionIsNamedWithTheEditsItUses) {
  struct Case {
    int32_t region, direction;
    bool by_angle;
    const char *band, *angle, *start, *end, *division;
    const char *region_text, *fine_text;
  } cases[] = {
      {kRegionRectangle, 4, false, "20", "0", "0", "10", "22.5", "Rectangle, Direction RIGHT, Band 20",
       "Rectangle, Direction RIGHT, Band 20"},
      {kRegionRectangle, kDirectionFull, false, "20", "0", "0", "10", "22.5", "Rectangle, Direction FULL",
       "Rectangle, Direction FULL"},
      {kRegionRectangle, 4, true, "  12", "227.5", "0", "10", "22.5", "Rectangle, Angle 227.5, Band 12",
       "Rectangle, Angle 227.5, Band 12"},
      {kRegionSector, 4, false, "20", "0", "352", "363", "22.5", "Sector 352 - 363", "Sector 352 - 363"},
      {kRegionSectoredDivision, 4, false, "20", "0", "0", "10", "22.5", "Sectored division 22.5", "Sector 0 - 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region_text);
    set_region(c.region, c.direction, c.by_angle);
    edit(frmMain::edtBandWidth, c.band);
    edit(frmMain::edtRectAngle, c.angle);
    edit(frmMain::edtSectorStartAngle, c.start);
    edit(frmMain::edtSectorEndAngle, c.end);
    edit(frmMain::edtSectoredAngle, c.division);
    EXPECT_EQ(region_in_force(), c.region_text);
    EXPECT_EQ(fine_region_in_force(), c.fine_text);
  }
  the_log().clear_history();
  log_region_in_force("make_cake");
  EXPECT_EQ(log(),
            std::vector<std::string>{" make_cake() : The integration region in force is Sectored division 22.5."});
}

}  // namespace
}  // namespace kestrin::test
