// Where the windows are and what they keep in view, offscreen: the first placement clear of
// the main and image windows (smaller where there is no room for a window whole), the narrow
// layouts of the graph and background windows, the image window's panel at any view size and its smallest
// size, the Window menu bringing back a minimised window, a Spot Analyze step's results
// beside its window, and a bad graph range that stops only the draws that use it.
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <set>

#include "analysis/spot_list.h"
#include "app/bg_form.h"
#include "app/image_form.h"
#include "app/nax_graph_form.h"
#include "app/peak_fitting_form.h"
#include "app/peak_form.h"
#include "app/spot_analyze_form.h"
#include "app/window_placement.h"
#include "app_fixture.h"
#include "base/convert.h"
#include "commands/image_view_commands.h"
#include "commands/spot_analysis_commands.h"
#include "model/state.h"
#include "ports/log.h"

namespace kestrin::test {
namespace {

using WindowArrangement = AppTest;
using app::clear_spot;

// Spots for windows of several sizes around a main and an image window, on screens of
// several sizes: on the screen, clear of both, and a cascade step apart where there is room.
TEST(WindowPlacement, ClearSpotsLieOnTheScreenBesideTheWindowsToKeepClear) {
  struct Case {
    QRect screen;
    QSize size;
    bool room;  // a clear spot exists
  };
  const QRect main(0, 0, 400, 700), image(408, 0, 1024, 664);
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {480, 400}, true},  // right of the image
      {{0, 0, 1440, 1000}, {800, 300}, true},  // below the image
      {{0, 0, 1440, 1000}, {900, 400}, false},
      {{0, 0, 1280, 1024}, {300, 200}, true},
      {{0, 0, 800, 600}, {300, 200}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.screen.width() << "x" << k.screen.height() << " " << k.size.width());
    for (int cascade : {0, 1, 5}) {
      const QRect at(clear_spot(k.size, {main, image}, k.screen, cascade), k.size);
      EXPECT_TRUE(k.screen.contains(at) || k.size.width() > k.screen.width()) << at.x() << "," << at.y();
      EXPECT_EQ(!at.intersects(main) && !at.intersects(image), k.room) << at.x() << "," << at.y();
    }
  }
  const QRect screen(0, 0, 2560, 1440);
  EXPECT_NE(clear_spot({480, 400}, {main, image}, screen, 0), clear_spot({480, 400}, {main, image}, screen, 1));
}

// Frames for windows around a main window, the image window's controls and a window they
// belong to, on a desktop's screen: whole where there is room; else made smaller (never below
// their smallest) to keep clear of all they must, or of the most important of them; else whole
// or at their smallest, whichever covers less. Every frame lies on the screen.
TEST(WindowPlacement, ClearFramesShrinkToTheRoomThereIsBeforeCovering) {
  const QRect screen(0, 0, 1600, 1000);
  const QRect main(0, 0, 382, 610), controls(1030, 0, 376, 648), image(396, 0, 1018, 662), graph(400, 24, 630, 703);
  struct Case {
    const char* what;
    QSize size, smallest;
    std::vector<QRect> must, rather;
    size_t kept_clear;  // how many of `must`, from the first, the frame covers none of
    bool whole;         // at its own size
  };
  const Case cases[] = {
      {"whole beside", {400, 300}, {200, 150}, {main, controls}, {image}, 2, true},
      {"whole over the rather", {630, 703}, {400, 440}, {main, controls}, {image}, 2, true},
      {"smaller, clear of its window", {638, 433}, {638, 213}, {main, controls, graph}, {image}, 3, false},
      {"smaller, its window no room", {942, 735}, {602, 687}, {main, controls, image}, {}, 2, false},
      {"no room but beside the main window", {902, 625}, {902, 433}, {main, controls}, {image}, 1, false},
      {"never below its smallest", {902, 625}, {902, 625}, {main, controls}, {image}, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const QRect at = app::clear_frame(k.size, k.smallest, {k.must, k.rather}, screen);
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << " x " << at.height();
    EXPECT_EQ(at.size() == k.size, k.whole) << at.width() << " x " << at.height();
    EXPECT_GE(at.width(), k.smallest.width());
    EXPECT_GE(at.height(), k.smallest.height());
    size_t kept = 0;
    while (kept < k.must.size() && !at.intersects(k.must[kept])) ++kept;
    EXPECT_EQ(kept, k.kept_clear) << at.x() << "," << at.y() << " " << at.width() << " x " << at.height();
  }
}

// At start every window lies on the screen and they are not all in one place.
TEST_F(WindowArrangement, WindowsFirstOpenOnTheScreenInACascade) {
  const QRect screen = app::available_screen();
  std::set<std::pair<int, int>> corners;
  for (size_t i = 1; i < forms_.size(); ++i) {
    const QRect r = app::bounds_of(*forms_[i]);
    if (r.width() <= screen.width() && r.height() <= screen.height()) {
      EXPECT_TRUE(screen.contains(r)) << forms_[i]->name();
    }
    corners.insert({r.left(), r.top()});
  }
  EXPECT_GT(corners.size(), 3u);
  // On a desktop's screen the log, graph and peak list open clear of the main window and
  // cover little of the image window, if any.
  if (screen.width() < 1900 || screen.height() < 1000) return;
  const QRect main_rect = app::bounds_of(main()), image = app::bounds_of(form<app::TfrmImage>());
  EXPECT_FALSE(main_rect.intersects(image));
  for (kgui::TForm* f : {forms_[2], forms_[3], forms_[4]}) {
    const QRect r = app::bounds_of(*f), covered = r.intersected(image);
    EXPECT_FALSE(r.intersects(main_rect)) << f->name();
    EXPECT_LE(covered.width() * covered.height() * 5, image.width() * image.height()) << f->name();
  }
}

// The control's rectangle in its form's window.
QRect in_window(const kgui::TControl& c, const kgui::TForm& form) {
  return {c.widget()->mapTo(form.widget(), QPoint(0, 0)), c.widget()->size()};
}

// Every shown control among `parent`'s children lies whole in the form's window, and none of
// those of class Apart lies over another of them.
template <class Apart = kgui::TControl>
void expect_whole_and_apart(const kgui::TWinControl& parent, const kgui::TForm& form) {
  std::vector<const kgui::TControl*> apart;
  for (int i = 0; i < parent.controlCount(); ++i) {
    const kgui::TControl* c = parent.controls(i);
    if (!c->visible()) continue;
    EXPECT_TRUE(form.widget()->rect().contains(in_window(*c, form))) << c->name() << " " << c->left();
    if (dynamic_cast<const Apart*>(c)) apart.push_back(c);
  }
  for (const kgui::TControl* c : apart)
    for (const kgui::TControl* other : apart)
      if (other != c) {
        EXPECT_FALSE(in_window(*c, form).intersects(in_window(*other, form))) << c->name() << " " << other->name();
      }
}

// A background window narrower or shorter than it was built puts its button panel under a
// smaller view, its two groups side by side, every control whole; at its built size the panel
// stands beside the 600 x 600 view again.
TEST_F(WindowArrangement, BackgroundWindowPutsItsPanelUnderASmallerViewWhenNarrow) {
  auto& bg = form<app::TfrmBG>();
  bg.showForm();
  const QSize built(bg.clientWidth(), bg.clientHeight()), smallest = bg.smallest_client_size();
  ASSERT_LT(smallest.width(), built.width());
  for (const QSize size : {smallest, QSize(built.width(), smallest.height()), QSize(smallest.width(), built.height())}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    bg.setClientWidth(size.width());
    bg.setClientHeight(size.height());
    test_app().processMessages();
    EXPECT_GE(bg.pnlButtons->top(), bg.scrDispX->top() + bg.scrDispX->height());
    EXPECT_EQ(state().bg_view.ViewWidth, bg.pbxPart->width());
    EXPECT_EQ(state().bg_view.ViewHeight, bg.pbxPart->height());
    expect_whole_and_apart<kgui::TGroupBox>(*bg.pnlButtons, bg);
    expect_whole_and_apart<kgui::TScrollBar>(*bg.pnlImageBase, bg);
  }
  bg.setClientWidth(built.width());
  bg.setClientHeight(built.height());
  test_app().processMessages();
  EXPECT_EQ(bg.pnlButtons->left(), 636);
  EXPECT_EQ(bg.pnlButtons->top(), 0);
  EXPECT_EQ(bg.pbxPart->width(), 600);
  EXPECT_EQ(bg.pbxPart->height(), 600);
  bg.hide();
}

// A graph window narrower than it was built puts its buttons and range edits in more rows, each
// whole and none over another, the readout and the picture under them; at its built size they
// stand where they were built.
TEST_F(WindowArrangement, GraphWindowWrapsItsButtonsAndRangeEditsWhenNarrow) {
  auto& graph = form<app::TfrmNaxGraph>();
  graph.showForm();
  const auto laid_out = [&](int width, int height) {
    graph.setBounds(graph.left(), graph.top(), width, height);
    test_app().processMessages();
    return QTest::qWaitFor([&] { return !graph.tmrLayout->enabled(); }, 30000);
  };
  const auto where = [&] {
    std::vector<QRect> out;
    for (kgui::TControl* c : std::initializer_list<kgui::TControl*>{graph.pbtnPrintIntensity, graph.edtYEnd, graph.Edit1,
                              graph.lblCurValue, graph.imgNaxGraph, graph.pnlNaxBase})
      out.push_back(in_window(*c, graph));
    return out;
  };
  const QRect built = app::bounds_of(graph);
  const std::vector<QRect> as_built = where();
  const QSize smallest = graph.smallest_client_size();
  for (const int width : {smallest.width() + kgui::kFormFrameWidth, 520}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(laid_out(width, smallest.height() + kgui::kFormFrameHeight));
    expect_whole_and_apart(graph, graph);
    expect_whole_and_apart(*graph.pnlNaxBase, graph);
    EXPECT_GT(graph.pnlNaxBase->top(), graph.pbtnPrintIntensity->top());  // a second row of buttons
    EXPECT_GT(graph.imgNaxGraph->top(), graph.Edit1->top() + graph.Edit1->height());
    EXPECT_EQ(state().graph.GraphWidth, Trunc((graph.imgNaxGraph->width() - 50) * 0.9));
  }
  ASSERT_TRUE(laid_out(built.width(), built.height()));
  EXPECT_EQ(where(), as_built);
  graph.hide();
}

// A short view keeps the whole button panel; the window has a smallest size that shows it;
// refused sizes are logged.
TEST_F(WindowArrangement, ImageWindowKeepsEveryControlInViewAndLogsRefusedSizes) {
  dialogs_.answerFile(write_ring_image("ring.img"), 1);
  click_menu("File", "Load Image");
  auto& image = form<app::TfrmImage>();
  image.showForm();
  const auto all_in_view = [&] {
    for (int i = 0; i < image.componentCount(); ++i) {
      auto* c = dynamic_cast<kgui::TControl*>(image.components(i));
      if (!c || c->parent() != image.pnlButtons) continue;
      EXPECT_LE(c->top() + c->height(), image.pnlButtons->height()) << c->name();
      EXPECT_LE(c->left() + c->width(), image.pnlButtons->width()) << c->name();
    }
    EXPECT_LE(image.pnlButtons->top() + image.pnlButtons->height(), image.clientHeight());
    EXPECT_LE(image.pnlButtons->left() + image.pnlButtons->width(), image.clientWidth());
  };
  for (const auto& [w, h] : {std::pair{700, 400}, {1, 1}, {300, 900}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    image.edtImageWindowWidth->setText(std::to_string(w));
    enter(image.edtImageWindowHeight, std::to_string(h));
    EXPECT_EQ(state().image_view.ViewWidth, w);
    EXPECT_EQ(state().image_view.ViewHeight, h);
    test_app().processMessages();
    all_in_view();
  }
  image.setBounds(image.left(), image.top(), 200, 150);
  EXPECT_GE(image.width(), kImageFormMinWidth);
  EXPECT_GE(image.height(), kImageFormMinHeight);
  // The layout follows once the resizes pause; a loaded machine may take a while to get there.
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return state().image_view.ViewWidth == 200 && !state().image_view.LayoutPending; }, 20000));
  test_app().processMessages();
  all_in_view();
  image.edtImageWindowHeight->setText("400");
  the_log().clear_history();
  for (const char* w : {"5000", "-5"}) {
    enter(image.edtImageWindowWidth, w);
    EXPECT_EQ(the_log().history().back(), " ImageWindowSetting : The view size " + std::string(w) +
                                              " x 400 is refused: width and height must be 1 to 4096.");
  }
  EXPECT_EQ(the_log().history().size(), 2u);
  image.hide();
}

// The Window menu restores a minimised window and raises it.
TEST_F(WindowArrangement, WindowMenuBringsBackAMinimisedWindow) {
  const std::pair<const char*, kgui::TForm*> items[] = {{"Intensity", &form<app::TfrmNaxGraph>()},
                                                        {"Peaks", &form<app::TfrmPeak>()},
                                                        {"Log", forms_[2]}};
  for (const auto& [item, f] : items) {
    SCOPED_TRACE(item);
    f->showForm();
    f->widget()->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(f->widget()->isMinimized());
    click_menu("Window", item);
    EXPECT_TRUE(f->visible());
    EXPECT_FALSE(f->widget()->isMinimized());
    f->hide();
  }
}

// Each step shows its results where they leave the Spot Analyze window and the main window
// uncovered.
TEST_F(WindowArrangement, SpotAnalyzeStepResultsDoNotCoverItsWindow) {
  dialogs_.answerFile(write_ring_image("ring.img"), 1);
  click_menu("File", "Load Image");
  set_spot_count(state().spot_list, 2);
  auto& analysis = form<app::TfrmSpotAnalyze>();
  kgui::TForm* results[] = {&form<app::TfrmNaxGraph>(), &form<app::TfrmPeak>(), &form<app::TfrmPeakFitting>()};
  const QRect screen = app::available_screen();
  const QRect main_rect = app::bounds_of(main());
  int widest = 0;
  for (kgui::TForm* f : results) widest = std::max(widest, f->width());
  if (screen.width() < main_rect.right() + analysis.width() + widest + 24)
    GTEST_SKIP() << "the screen has no room beside the window (" << screen.width() << " x " << screen.height()
                 << "); the X server run of this test has";
  // In the screen's top right corner, clear of the main window.
  analysis.showForm();
  analysis.setLeft(screen.right() + 1 - analysis.width());
  analysis.setTop(screen.top());
  // The fake step shows the three windows right over the analysis window.
  const Spot2ThetaAnalysis step = [&](int32_t, const Spot2ThetaSettings&) {
    for (kgui::TForm* f : results) {
      f->setLeft(analysis.left() + 10);
      f->setTop(analysis.top() + 10);
      f->showForm();
    }
  };
  // While the step waits for Next: look, then press Next once and Abort after the second step.
  int checked = 0;
  std::function<void()> check;
  check = [&] {
    for (kgui::TForm* f : results) {
      EXPECT_FALSE(app::bounds_of(*f).intersects(app::bounds_of(analysis))) << f->name();
      EXPECT_FALSE(app::bounds_of(*f).intersects(main_rect)) << f->name();
    }
    if (++checked < 2) {
      QTimer::singleShot(0, check);
      calc_step_command(step);  // Next
    } else {
      abort_command();
    }
  };
  QTimer::singleShot(0, check);
  calc_step_command(step);
  EXPECT_EQ(checked, 2);
  for (kgui::TForm* f : results) f->hide();
  analysis.hide();
}

// A bad "X begin" stops a draw of a pixel pattern, with a message that names the edit and its
// window; a 2theta pattern does not use it and is drawn.
TEST_F(WindowArrangement, ABadGraphRangeStopsOnlyTheDrawsThatUseIt) {
  integrate_ring_image(4);
  auto& graph = form<app::TfrmNaxGraph>();
  click_menu("IPmain", "Pixel - Intensity");
  const size_t asked = dialogs_.questions().size();
  enter(graph.edtXBegin, "0abc");
  ASSERT_EQ(dialogs_.questions().size(), asked + 1);
  const std::string message = dialogs_.questions().back().text;
  EXPECT_NE(message.find("\"X begin\" of the Intensity Graph window"), std::string::npos) << message;
  EXPECT_NE(message.find("'0abc' is not a valid integer value"), std::string::npos) << message;
  graph.hide();
  main().pbtnAngleIntensity->click();
  EXPECT_EQ(dialogs_.questions().size(), asked + 1);  // no message: the 2theta draw does not read it
  EXPECT_TRUE(graph.visible());
  EXPECT_EQ(graph.edtXBegin->text(), "0abc");
}

}  // namespace
}  // namespace kestrin::test
