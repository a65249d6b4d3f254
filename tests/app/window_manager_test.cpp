// The windows under a window manager (openbox on Xvfb: frames and title bars), as a user sees
// them: where the windows first open on the screen of a desktop and on a small one.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "app/bg_form.h"
#include "app/batch_files_form.h"
#include "app/cake_form.h"
#include "app/image_form.h"
#include "app/image_spread_form.h"
#include "app/merge_image_form.h"
#include "app/nax_graph_form.h"
#include "app/option_forms.h"
#include "app/osc_ana_form.h"
#include "app/peak_fitting_form.h"
#include "app/peak_form.h"
#include "app/spot_analyze_form.h"
#include "app/spot_form.h"
#include "app/window_placement.h"
#include "app_fixture.h"

namespace kestrin::test {
namespace {

using WindowManager = AppTest;

// Waits until the window manager has framed the shown form; its frame on the screen.
QRect framed(kgui::TForm& form) {
  QWidget* w = form.widget();
  EXPECT_TRUE(QTest::qWaitFor([w] { return w->isVisible() && w->frameGeometry() != w->geometry(); }, 10000))
      << form.name() << " has no frame";
  QTest::qWait(50);
  return w->frameGeometry();
}

QRect on_screen(const kgui::TControl& c) { return {c.widget()->mapToGlobal(QPoint(0, 0)), c.widget()->size()}; }

// Every window the menus open lies on the screen, frame and title bar included. On a
// desktop's screen none covers the main window, and those for which the screen has room
// cover none of the image window's controls either.
TEST_F(WindowManager, FirstOpeningsLieOnTheScreenClearOfTheMainWindowAndTheImageControls) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  main().showForm();
  const QRect main_frame = framed(main());
  const QRect screen = app::available_screen();
  const bool desktop = screen.width() >= 1600 && screen.height() >= 1000;
  EXPECT_TRUE(screen.contains(main_frame));
  auto& image = form<app::TfrmImage>();
  click_menu("Window", "Image");
  const QRect image_frame = framed(image);
  EXPECT_TRUE(screen.contains(image_frame));
  if (desktop) {
    EXPECT_FALSE(image_frame.intersects(main_frame));
  }
  QRect controls = on_screen(*image.pnlButtons);
  controls.setTop(image_frame.top());  // the title bar too

  struct Opening {
    const char* menu;
    const char* item;
    kgui::TForm* form;
    bool room;  // at 1600 x 1000 there is a spot clear of the main window and the image's controls
  };
  const Opening openings[] = {
      {"Window", "Intensity", &form<app::TfrmNaxGraph>(), true},
      {"Window", "Peaks", &form<app::TfrmPeak>(), true},
      {"Window", "Log", forms_[2], true},
      {"Window", "Fitting", &form<app::TfrmPeakFitting>(), true},
      {"Window", "Back Ground", &form<app::TfrmBG>(), false},
      {"Window", "Spot", &form<app::TfrmSpot>(), true},
      {"Window", "OscAna", &form<app::TfrmOscAna>(), false},
      {"Window", "Spot Analyze", &form<app::TfrmSpotAnalyze>(), false},
      {"Window", "Merge Image", &form<app::TfrmMergeImage>(), false},
      {"Window", "BatchFile", &form<app::TfrmBatchFiles>(), true},
      {"Window", "Spread Image", &form<app::TfrmImageSpread>(), true},
      {"Tool", "Cake", &form<app::TfrmCake>(), false},
      {"Tool", "Option", &form<app::TfrmOption>(), true},
      {"Tool", "Option(Color)", &form<app::TfrmOptionColor>(), true},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.item);
    click_menu(o.menu, o.item);
    const QRect frame = framed(*o.form);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                        << frame.height() << " on " << screen.width() << " x " << screen.height();
    if (!desktop) continue;
    EXPECT_FALSE(frame.intersects(main_frame)) << frame.x() << "," << frame.y();
    if (o.room) {
      EXPECT_FALSE(frame.intersects(controls)) << frame.x() << "," << frame.y();
    }
  }
}

}  // namespace
}  // namespace kestrin::test
