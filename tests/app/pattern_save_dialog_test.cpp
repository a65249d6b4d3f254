// File > Save Intensity offscreen through the windows: the save dialog offers the forms the
// pattern's kind can be written in, and a typed extension of another form is refused in a
// message box as well as in the log.
#include <algorithm>

#include "app_fixture.h"
#include "base/paths.h"
#include "ports/log.h"

namespace kestrin::test {
namespace {

using PatternSaveDialog = AppTest;

TEST_F(PatternSaveDialog, ATwoThetaPatternIsOfferedItsFormsAndAPixelFormIsRefusedInAMessageBox) {
  integrate_ring_image(4);
  const std::string xy = dir_.file("p.xy");
  dialogs_.answerFile(xy);
  const size_t asked = dialogs_.questions().size();
  the_log().clear_history();
  click_menu("File", "Save Intensity");
  ASSERT_EQ(dialogs_.questions().size(), asked + 2);
  const auto& save = dialogs_.questions()[asked];
  EXPECT_EQ(save.kind, "save");
  EXPECT_EQ(save.text,
            "Rietan format (*.rie)|*.RIE|Wpp format (*.wpp)|*.WPP|Rigaku format (*.raw)|*.RAW|CSV format (*.csv)|*.CSV|"
            "NPD format (*.npd)|*.NPD");
  const auto& refusal = dialogs_.questions().back();
  EXPECT_EQ(refusal.kind, "message");
  EXPECT_EQ(refusal.text, "p.xy: a 2theta pattern cannot be saved as .xy. Save it as .rie, .wpp, .raw, .csv or .npd.");
  EXPECT_TRUE(logged(" save_nax_proc() : p.xy Bad extension for angle data"));
  EXPECT_FALSE(file_exists(xy));

  // The second form offered, with a name typed without extension: a WPP file, no message.
  dialogs_.answerFile(dir_.file("q"), 2);
  click_menu("File", "Save Intensity");
  EXPECT_EQ(dialogs_.questions().size(), asked + 3);
  EXPECT_TRUE(file_exists(dir_.file("q.wpp")));
}

}  // namespace
}  // namespace kestrin::test
