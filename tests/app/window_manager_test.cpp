// The windows under a window manager (openbox on Xvfb: frames, title bars, focus), as a user
// sees them: where the windows first open on the screen of a desktop, of a laptop and on a
// small one (clear of the main window, the image window's controls and the window they belong
// to, smaller where that needs it), an oscillation run whose window stays within reach, and
// the main window's keyboard, pressed for real through the X server (xdotool).
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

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
#include "base/text_file.h"
#include "image/image_store.h"
#include "model/state.h"
#include "ports/long_run.h"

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

// Presses the keys (xdotool's names, one chord after another) on the X server, as a user's
// keyboard does, and lets the program handle them.
void press(const std::string& keys) {
  QStringList args = {"key", "--delay", "30"};
  for (const QString& k : QString::fromStdString(keys).split(' ')) args << k;
  QProcess xdotool;
  xdotool.start("xdotool", args);
  ASSERT_TRUE(xdotool.waitForFinished(10000)) << keys;
  ASSERT_EQ(xdotool.exitCode(), 0) << keys;
  QTest::qWait(150);
}

void focus(kgui::TWinControl& c) {
  c.widget()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&c] { return c.widget()->hasFocus(); }, 5000)) << c.name();
}

QMenuBar& menu_bar(kgui::TForm& form) { return *form.widget()->findChild<QMenuBar*>(); }

QMenu* open_menu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Escape until no menu is open and the bar has left its keyboard mode.
void close_menus(kgui::TForm& form) {
  for (int i = 0; i < 3 && (open_menu() || menu_bar(form).activeAction()); ++i) press("Escape");
  EXPECT_EQ(open_menu(), nullptr);
  EXPECT_EQ(menu_bar(form).activeAction(), nullptr);
}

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

// The frame holds the control whole.
bool holds(const QRect& frame, const kgui::TControl& c) { return frame.contains(on_screen(c)); }

// The image window's controls on the screen, its title bar with them.
QRect controls_and_title(const app::TfrmImage& image, const QRect& image_frame) {
  QRect controls = on_screen(*image.pnlButtons);
  controls.setTop(image_frame.top());
  return controls;
}

// A new user's session: load an image, integrate it, search the peaks and fit them, each
// window shown by its command. The image window opens beside the main window (smaller, laid out
// for its size, where the screen is narrow), on a laptop's screen too; there the graph covers
// neither of them nor the image window's controls and readouts (narrower, its buttons and edits
// in more rows); on a desktop's screen the peak and fit lists cover none of these, nor the graph
// whose peaks they hold, nor each other, nor the log. Every window lies on the screen.
TEST_F(WindowManager, ASessionsWindowsOpenClearOfTheMainWindowTheImageControlsAndTheGraph) {
  main().showForm();
  const QRect main_frame = framed(main());
  const QRect screen = app::available_screen();
  const bool desktop = screen.width() >= 1600 && screen.height() >= 1000;
  const bool laptop = screen.width() >= 1280 && screen.height() >= 800;
  auto& image = form<app::TfrmImage>();
  auto& graph = form<app::TfrmNaxGraph>();
  auto& peaks = form<app::TfrmPeak>();
  auto& fits = form<app::TfrmPeakFitting>();
  integrate_ring_image(6);  // FULL: both rings
  graph.pbtnPeakSearch->click();
  peaks.pbtnPeakFitting->click();
  const QRect image_frame = framed(image), log_frame = framed(*forms_[2]), graph_frame = framed(graph),
              peaks_frame = framed(peaks), fit_frame = framed(fits);
  for (const QRect& f : {image_frame, log_frame, graph_frame, peaks_frame, fit_frame})
    EXPECT_TRUE(screen.contains(f)) << f.x() << "," << f.y() << " " << f.width() << " x " << f.height();
  EXPECT_FALSE(image_frame.intersects(main_frame)) << image_frame.x() << " " << image_frame.width();
  EXPECT_TRUE(QTest::qWaitFor([&] { return holds(image_frame, *image.pnlButtons); }, 10000));
  if (!laptop) return;
  const QRect controls = controls_and_title(image, image_frame);
  EXPECT_FALSE(graph_frame.intersects(main_frame)) << graph_frame.x();
  EXPECT_FALSE(graph_frame.intersects(controls)) << graph_frame.x() << " " << graph_frame.width();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (kgui::TControl* c : std::initializer_list<kgui::TControl*>{
                 graph.pbtnPrintIntensity, graph.edtYEnd, graph.Edit1, graph.imgNaxGraph, graph.pbtnClose})
          if (!holds(graph_frame, *c)) return false;
        return true;
      },
      10000));
  if (!desktop) return;
  const std::pair<QRect, kgui::TControl*> lists[] = {{peaks_frame, peaks.pbtnClose}, {fit_frame, fits.pbtnFileSave}};
  for (const auto& [frame, button] : lists) {
    SCOPED_TRACE(button->name());
    for (const QRect& kept : {main_frame, controls, graph_frame})
      EXPECT_FALSE(frame.intersects(kept)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                           << frame.height();
    EXPECT_TRUE(holds(frame, *button));
  }
  EXPECT_FALSE(fit_frame.intersects(peaks_frame));
  EXPECT_FALSE(fit_frame.intersects(log_frame));
}

// The image's tool windows from the Window menu, an image loaded. On a desktop's screen the
// Spot List opens clear of the image window, Merge Image too (showing less of its picture), and
// Back Ground clear of the image window's controls, its button panel under a smaller view; Spot
// Analyze and OscAna, for which the screen has no room beside the main window and the image
// window's controls, cover neither the main window nor the image window's title bar and
// readouts, nor open where another of them did. Every window lies on the screen.
TEST_F(WindowManager, TheImagesToolWindowsOpenClearOfItsControlsAndOfItWhereThereIsRoom) {
  main().showForm();
  const QRect main_frame = framed(main());
  const QRect screen = app::available_screen();
  const bool desktop = screen.width() >= 1600 && screen.height() >= 1000;
  auto& image = form<app::TfrmImage>();
  dialogs_.answerFile(write_ring_image("ring.img"), 1);
  click_menu("File", "Load Image");
  const QRect image_frame = framed(image);
  ASSERT_TRUE(QTest::qWaitFor([&] { return holds(image_frame, *image.pnlButtons); }, 10000));
  const QRect controls = controls_and_title(image, image_frame);
  QRect readouts = on_screen(*image.imgWhole).united(on_screen(*image.edtAngle));
  readouts.setTop(image_frame.top());  // the title bar too
  auto& spot = form<app::TfrmSpot>();
  auto& analysis = form<app::TfrmSpotAnalyze>();
  auto& osc = form<app::TfrmOscAna>();
  auto& bg = form<app::TfrmBG>();
  auto& merge = form<app::TfrmMergeImage>();
  const std::pair<const char*, kgui::TForm*> openings[] = {
      {"Spot", &spot}, {"Spot Analyze", &analysis}, {"OscAna", &osc}, {"Back Ground", &bg}, {"Merge Image", &merge}};
  std::map<kgui::TForm*, QRect> frames;
  for (const auto& [item, f] : openings) {
    SCOPED_TRACE(item);
    click_menu("Window", item);
    const QRect frame = frames[f] = framed(*f);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                        << frame.height();
    if (!desktop) continue;
    EXPECT_FALSE(frame.intersects(main_frame)) << frame.x() << "," << frame.y();
    EXPECT_FALSE(frame.intersects(readouts)) << frame.x() << "," << frame.y();
  }
  if (!desktop) return;
  for (kgui::TForm* f : std::initializer_list<kgui::TForm*>{&spot, &bg, &merge}) EXPECT_FALSE(frames[f].intersects(controls)) << f->name();
  for (kgui::TForm* f : std::initializer_list<kgui::TForm*>{&spot, &merge}) EXPECT_FALSE(frames[f].intersects(image_frame)) << f->name();
  std::set<std::pair<int, int>> corners;
  for (kgui::TForm* f : std::initializer_list<kgui::TForm*>{&spot, &analysis, &osc}) corners.insert({frames[f].x(), frames[f].y()});
  EXPECT_EQ(corners.size(), 3u);
  // The smaller windows keep their controls within their frames.
  EXPECT_TRUE(QTest::qWaitFor([&] { return on_screen(*bg.pnlButtons).top() > on_screen(*bg.pbxPart).bottom(); }, 10000));
  const std::pair<kgui::TForm*, kgui::TControl*> kept[] = {
      {&bg, bg.pbxPart},           {&bg, bg.edtHighEdge},           {&bg, bg.pbtnExecuteFiltering},
      {&bg, bg.pbtnSaveImage},     {&merge, merge.pbtnSaveMergeImage}, {&merge, merge.edtHighEdge},
      {&merge, merge.scrMagni},    {&spot, spot.sgridSpotList}};
  for (const auto& [f, c] : kept) EXPECT_TRUE(holds(frames[f], *c)) << c->name();
}

// Alt with a menu title's letter opens that menu; Alt with any other letter does nothing; no
// key held with Alt types into the focused edit.
TEST_F(WindowManager, AltAndALetterOpenTheirMenuAndNeverTypeIntoAnEdit) {
  main().showForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main().widget()));
  auto* edit = static_cast<QLineEdit*>(main().edtLambda->widget());
  const QString before = edit->text();
  const std::pair<const char*, const char*> cases[] = {
      {"alt+f", "&File"},      {"alt+t", "&Tool"}, {"alt+w", "&Window"}, {"alt+i", "&IPmain"},
      {"alt+c", "&Curved IP"}, {"alt+h", "&Help"}, {"alt+q", nullptr},   {"alt+shift+z", nullptr}};
  for (const auto& [keys, title] : cases) {
    SCOPED_TRACE(keys);
    focus(*main().edtLambda);
    press(keys);
    if (title) {
      ASSERT_TRUE(QTest::qWaitFor([] { return open_menu() != nullptr; }, 5000));
      ASSERT_NE(menu_bar(main()).activeAction(), nullptr);
      EXPECT_EQ(menu_bar(main()).activeAction()->text().toStdString(), title);
      close_menus(main());
    } else {
      EXPECT_EQ(open_menu(), nullptr);
    }
    EXPECT_EQ(edit->text(), before);
  }
}

// Alt pressed and released alone puts the menu bar in keyboard mode on its first title,
// where Down opens that menu; F10 opens that menu at once.
TEST_F(WindowManager, F10AndAltAloneOpenTheMenuBar) {
  main().showForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main().widget()));
  auto* edit = static_cast<QLineEdit*>(main().edtLambda->widget());
  const QString before = edit->text();
  for (const char* keys : {"alt", "F10"}) {
    SCOPED_TRACE(keys);
    focus(*main().edtLambda);
    press(keys);
    ASSERT_TRUE(QTest::qWaitFor([this] { return menu_bar(main()).activeAction() != nullptr; }, 5000));
    EXPECT_EQ(menu_bar(main()).activeAction()->text().toStdString(), "&File");
    if (std::string(keys) == "alt") {
      EXPECT_EQ(open_menu(), nullptr);
      press("Down");
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return open_menu() != nullptr; }, 5000));
    press("Right");  // the next menu
    EXPECT_EQ(menu_bar(main()).activeAction()->text().toStdString(), "&Tool");
    close_menus(main());
    EXPECT_EQ(edit->text(), before);
  }
}

// Tab runs through the main window's buttons and parameter controls as they read; Space
// presses the focused button.
TEST_F(WindowManager, TabReachesEveryButtonAndEditOfTheMainWindowInReadingOrder) {
  main().showForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main().widget()));
  app::TfrmMain& m = main();
  const std::vector<kgui::TWinControl*> reading = {
      m.pbtnLoadImage,  m.pbtnFindCenter,  m.pbtnAngleIntensity, m.pbtnPixelIntensity, m.edt2ThetaBegin,
      m.edt2ThetaEnd,   m.edt2ThetaStep,   m.chkLo,              m.edtCameraLength,    m.chkwl,
      m.edtLambda,      m.chkpsx,          m.edtPixelX,          m.chkpsy,             m.edtPixelY,
      m.edtBeta,        m.edtPhi,          m.edtBandWidth,       m.cmbDirection,       m.edtRectAngle,
      m.edtSectorStartAngle, m.edtSectorEndAngle, m.edtSectoredAngle, m.edtCenterX0, m.edtCenterY0};
  focus(*m.pbtnLoadImage);
  std::vector<QWidget*> reached = {QApplication::focusWidget()};
  for (int i = 0; i < 40; ++i) {
    press("Tab");
    reached.push_back(QApplication::focusWidget());
    if (reached.back() == m.edtCenterY0->widget()) break;
  }
  // Every control in the order it reads; radio buttons may stand between them.
  size_t at = 0;
  for (kgui::TWinControl* c : reading) {
    SCOPED_TRACE(c->name());
    auto found = std::find(reached.begin() + at, reached.end(), c->widget());
    ASSERT_NE(found, reached.end());
    at = size_t(found - reached.begin()) + 1;
  }
  focus(*m.pbtnLoadImage);
  dialogs_.answerFile(write_ring_image("ring.img"), 1);
  press("space");
  EXPECT_EQ(current_image().NoImageFlag, 0);
}

// An oscillation run loads frame after frame; the image and log windows it shows open behind
// its window, which keeps the focus: Cancel stays where the user can click it, and Escape in
// the window presses it.
TEST_F(WindowManager, AnOscAnaRunKeepsItsWindowInFrontAndEscapeCancelsIt) {
  main().showForm();
  framed(main());
  auto& osc = form<app::TfrmOscAna>();
  auto& image = form<app::TfrmImage>();
  std::string list;
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) files.push_back(write_ring_image("f" + std::to_string(10 + i) + ".img", 0.01 * i));
  for (const std::string& f : files) list += f + "\r\n";
  osc.memFileName->setText(list);
  ASSERT_TRUE(write_file_bytes(dir_.file("ref.csv"), "1,150,100,300\r\n2,100,150,300\r\n"));
  dialogs_.answerFile(dir_.file("ref.csv"), 1);
  osc.pbtnSpotList->click();
  osc.showForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(osc.widget()));
  dialogs_.answerDirectory(dir_.path());

  bool looked = false;
  std::function<void()> look;
  look = [&] {
    if (looked || !long_run_active()) return;
    if (!image.visible()) {
      QTimer::singleShot(10, look);
      return;
    }
    looked = true;
    framed(image);
    QTest::qWait(300);
    const QPoint cancel = on_screen(*osc.Button2).center();
    EXPECT_EQ(QApplication::widgetAt(cancel), osc.Button2->widget());
    EXPECT_EQ(QApplication::activeWindow(), osc.widget());
    press("Escape");
    EXPECT_TRUE(QTest::qWaitFor([] { return state().BatchState == kBatchStop; }, 5000));
  };
  QTimer::singleShot(0, look);
  osc.pbtnExecute->click();
  EXPECT_TRUE(looked);
  EXPECT_EQ(current_image().ImageFileName.find("f21.img"), std::string::npos);  // stopped before the last frame
  EXPECT_TRUE(image.visible());
}

}  // namespace
}  // namespace kestrin::test
