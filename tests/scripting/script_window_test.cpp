// The script window offscreen, with the program's other windows: its controls, scripts run
// from the source memo (setters reaching the real main window, errors and output in the
// script log), the target-file and newest-file flows, script files, the recorder, the
// long-run guard during an event loop, scripts' own windows, stopping a script that does not
// end, and a screenshot.
#include <unistd.h>

#include <csignal>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "app/app_fixture.h"
#include "base/convert.h"
#include "base/cp932.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "image/image_store.h"
#include "commands/parameter_io.h"
#include "model/state.h"
#include "commands/script_form_commands.h"
#include "platform/gui/form.h"
#include "ports/names/option_form_names.h"
#include "ports/names/script_form_names.h"
#include "ports/ports.h"
#include "script/gui/prompt_form_names.h"
#include "scripting/script_window.h"
#include "support/ring_image.h"

namespace kestrin::test {
namespace {

namespace fs = std::filesystem;
using scripting::TfrmScript;
using Lines = std::vector<std::string>;

class ScriptWindowTest : public AppTest {
protected:
  ScriptWindowTest() { script_window_ = &scripting::make_script_window; }

  TfrmScript& w() { return *static_cast<TfrmScript*>(forms_.at(10)); }
  Lines script_log() { return w().memScriptLog->lines()->toVector(); }

  // Runs `source` with "Script Execute"; the script log it leaves.
  Lines run(const std::string& source) {
    w().memScriptLog->clear();
    w().memScriptSource->setText(source);
    w().pbtnScriptExecute->click();
    return script_log();
  }

};

// The lines an integration and a peak search log: from the integration's area line (the
// one before its centre line) to the pattern file's save.
Lines analysis_lines(const Lines& log) {
  auto starts = [](const std::string& line, const char* text) { return line.rfind(text, 0) == 0; };
  auto centre = std::find_if(log.begin(), log.end(), [&](auto& l) { return starts(l, "Center position"); });
  if (centre == log.begin() || centre == log.end()) return {};
  auto save = std::find_if(centre, log.end(), [&](auto& l) { return starts(l, " Directory     ="); });
  return Lines(centre - 1, save);
}

TEST_F(ScriptWindowTest, TheWindowHoldsItsControlsAndStartsHidden) {
  ASSERT_NE(dynamic_cast<TfrmScript*>(forms_.at(10)), nullptr);
  EXPECT_EQ(w().name(), "frmScript");
  EXPECT_EQ(w().caption(), "frmScript");
  EXPECT_EQ(w().width(), 864);
  EXPECT_EQ(w().height(), 727);
  EXPECT_FALSE(w().visible());
  EXPECT_EQ(w().memScriptSource->lines()->toVector(), Lines{"Kestrin = new Kestrin;"});
  EXPECT_EQ(w().memScriptSource->scrollBars(), kgui::ssBoth);
  EXPECT_EQ(w().memScriptLog->scrollBars(), kgui::ssBoth);
  EXPECT_EQ(w().memFileName->lines()->count(), 0);
  const std::pair<app::TPanelButton*, const char*> buttons[] = {
      {w().pbtnScriptFileLoad, "Load Script File"},
      {w().pbtnScriptFileSave, "Save Script File"},
      {w().pbtnFileSelect, "Select Target Files"},
      {w().pbtnScriptExecute, "Script Execute"},
      {w().pbtnScriptExecute2, "Execute Script for Target Files"},
      {w().pbtnSelectWatchFolder, "Select Watch Folder"},
      {w().pbtnScriptExecute3, "Execute Script for Newest File in Watch Folder"},
      {w().pbtnScriptRecordStart, "Record Script"},
      {w().pbtnScriptRecordStop, "Stop Record"},
  };
  for (auto [button, caption] : buttons) EXPECT_EQ(button->caption(), caption);
  for (ControlName cell : {frmScript::edtValue1, frmScript::edtValue2}) {
    auto* edit = dynamic_cast<kgui::TEdit*>(w().findComponent(cell.control));
    ASSERT_NE(edit, nullptr) << cell;
    EXPECT_FALSE(edit->visible());
    EXPECT_EQ(controls().text(cell), cell.control);
  }
  EXPECT_EQ(w().opdTargetFile->filter(), "Kestrin Script File (*.scr)|*.scr");
  EXPECT_EQ(w().svdTargetFile->defaultExt(), "scr");
  EXPECT_FALSE(w().ScriptEngine->CompiledBinary);
  click_menu("Tool", "Script");
  EXPECT_TRUE(w().visible());
  w().hide();
}

// Setters write the real main window's controls, as the parameter table says, and the
// choices run their controls' commands, which record while recording is on.
TEST_F(ScriptWindowTest, SettersWriteTheMainWindowsControls) {
  app::TfrmMain& m = main();
  EXPECT_EQ(run("Kestrin.Set2ThetaBegin(5);\nprintln(Kestrin.Get2ThetaBegin());"), Lines{"5"});
  EXPECT_EQ(m.edt2ThetaBegin->text(), "  5.0000");
  run("Kestrin.SetWaveLength(0.41328);");
  EXPECT_EQ(m.edtLambda->text(), "0.41328");
  read_parameters(current_image().ImageHeight);
  EXPECT_EQ(state().integration_params.wavelength, 0.41328);
  run("Kestrin.SetBand(2.6);");
  EXPECT_EQ(m.edtBandWidth->text(), "3");
  run("Kestrin.SetBand(2.5);");
  EXPECT_EQ(m.edtBandWidth->text(), "2");

  w().pbtnScriptRecordStart->click();
  const size_t recorded = state().macro.MacroList.size();
  run("Kestrin.SetIntegrationMode(1);");
  EXPECT_TRUE(m.rbtnSector->checked());
  EXPECT_EQ(Lines(state().macro.MacroList.begin() + long(recorded), state().macro.MacroList.end()),
            Lines{"Kestrin.SetIntegrationMode(1);"});
  EXPECT_EQ(run("Kestrin.SetIntegrationMode(5);\nprintln(Kestrin.GetIntegrationMode());"), Lines{"5"});
  EXPECT_TRUE(m.rbtnSector->checked());
  EXPECT_FALSE(m.rbtnRectangle->checked() || m.rbtnSectoredDivision->checked());
  run("Kestrin.SetRectDirection(3);");
  EXPECT_EQ(m.cmbDirection->itemIndex(), 3);
  EXPECT_EQ(state().macro.MacroList.back(), "Kestrin.SetRectDirection(3);");
  w().pbtnScriptRecordStop->click();
  EXPECT_FALSE(state().macro.MacroRecording);

  run("Kestrin.SetClearMask(5);");
  EXPECT_TRUE(controls().checked(frmOption::chkClearMask));
  EXPECT_EQ(state().options.ClearMask, 1);
}

// The script log: a compile error is one line with the memo's line number; output is split
// at its line ends, a final line end adding no empty line.
TEST_F(ScriptWindowTest, OutputAndErrorsInTheScriptLog) {
  const Lines error = run("var a = 1;\nvar = ;\n");
  ASSERT_EQ(error.size(), 1u);
  EXPECT_EQ(error[0].rfind("Script Error Line 2 ", 0), 0u) << error[0];
  EXPECT_EQ(run("// a comment\nprintln('ran');"), Lines{"ran"});
  EXPECT_EQ(run("print('a'); print('b'); println(\"c\\nd\"); println('');"), (Lines{"a", "b", "c", "d", ""}));
  const Lines failed = run("println('before');\nKestrin.GetValue1();\nprintln('after');");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[1], "Script Error Line 2 Exception: EConvertError(2) => 'edtValue1' is not a valid floating point value");
}

// Both recordings end up in the source: the list is never emptied.
TEST_F(ScriptWindowTest, StoppingARecordingPutsEveryRecordedLineIntoTheSource) {
  app::TfrmMain& m = main();
  w().pbtnScriptRecordStart->click();
  static_cast<QRadioButton*>(m.rbtnRectangle->widget())->click();
  w().pbtnScriptRecordStop->click();
  EXPECT_EQ(w().memScriptSource->lines()->toVector(), (Lines{"Kestrin = new Kestrin;", "Kestrin.SetIntegrationMode(0);"}));
  static_cast<QRadioButton*>(m.rbtnSector->widget())->click();  // not recording
  w().pbtnScriptRecordStart->click();
  static_cast<QRadioButton*>(m.rbtnRectangle->widget())->click();
  w().pbtnScriptRecordStop->click();
  EXPECT_EQ(w().memScriptSource->lines()->toVector(),
            (Lines{"Kestrin = new Kestrin;", "Kestrin.SetIntegrationMode(0);", "Kestrin.SetIntegrationMode(0);"}));
}

// Each target file is loaded, then the compiled script runs with fresh variables; a file
// that fails to load still gets its run, and no file means no run.
TEST_F(ScriptWindowTest, TargetFilesEachGetARunWithFreshVariables) {
  w().memScriptSource->setText(
      "try { seen++; } catch (e) { seen = 1; }\nvar p = Kestrin.GetPixelIntensity(0, 0);\n"
      "println(seen + ' ' + (isUndefined(p) ? 'none' : p));");
  w().pbtnScriptExecute2->click();
  EXPECT_TRUE(script_log().empty());
  std::vector<std::string> files;
  for (int i = 1; i <= 3; ++i) {
    RingImageSpec spec;
    spec.geometry.width = spec.geometry.height = 16;
    spec.background = 10 * i;
    files.push_back(dir_.file("t" + std::to_string(i) + ".tif"));
    write_ring_tiff(files.back(), spec);
  }
  dialogs_.answerFiles({files[0], files[1]});
  w().pbtnFileSelectClick();
  dialogs_.answerFiles({files[2], dir_.file("missing.tif")});
  w().pbtnFileSelectClick();
  EXPECT_EQ(dialogs_.questions().back().text, kTargetImageFilter);
  EXPECT_EQ(w().memFileName->lines()->count(), 4);
  w().pbtnScriptExecute2->click();
  EXPECT_EQ(script_log(), (Lines{"1 10", "1 20", "1 30", "1 none"}));
}

TEST_F(ScriptWindowTest, TheNewestDatFileLoadsAndNoScriptRuns) {
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto touch = [&](const std::string& name, std::chrono::microseconds later) {
    ASSERT_TRUE(write_file_bytes(dir_.file(name), "x"));
    fs::last_write_time(dir_.file(name), base + later);
  };
  fs::create_directory(dir_.file("x.dat"));  // a folder, the newest of all
  touch("b.dat", std::chrono::microseconds(0));
  touch("a.dat", std::chrono::microseconds(0));  // a tie: the first in name order wins
  touch("Y.DAT", std::chrono::microseconds(5000));
  touch("c.txt", std::chrono::microseconds(5000));
  w().memScriptSource->setText("println('ran');");
  w().pbtnScriptExecute3->click();  // no watch folder yet: nothing
  EXPECT_TRUE(the_log().history().empty());
  dialogs_.answerDirectory(dir_.path());
  w().pbtnSelectWatchFolderClick();
  EXPECT_EQ(dialogs_.questions().back().caption, "フォルダの選択");
  w().pbtnScriptExecute3->click();
  EXPECT_EQ(the_log().history(), Lines{" load_img_proc() : " + dir_.file("a.dat") + " is not a image file.. "});
  touch("d.dat", std::chrono::microseconds(1));  // one microsecond later wins
  the_log().clear_history();
  w().pbtnScriptExecute3->click();
  EXPECT_EQ(the_log().history(), Lines{" load_img_proc() : " + dir_.file("d.dat") + " is not a image file.. "});
  EXPECT_TRUE(script_log().empty());

  const TempDir empty;
  dialogs_.answerDirectory(empty.path());
  w().pbtnSelectWatchFolderClick();
  the_log().clear_history();
  w().pbtnScriptExecute3->click();
  EXPECT_EQ(the_log().history(), Lines{" load_img_proc() : No file selected. "});
  dialogs_.answerCancel();  // a cancel keeps the folder
  w().pbtnSelectWatchFolderClick();
  EXPECT_EQ(w().WatchFolder, empty.path());
}

// Script files: read as UTF-8 when they are UTF-8, else as CP932; written as UTF-8 with
// CR LF. Cancelled dialogs change nothing.
TEST_F(ScriptWindowTest, ScriptFilesInBothEncodingsAndCancelledDialogs) {
  const std::string utf8 = "println('日本語');";
  ASSERT_TRUE(write_file_bytes(dir_.file("cp932.scr"), utf8_to_cp932("// 旧\r\n" + utf8 + "\r\n")));
  ASSERT_TRUE(write_file_bytes(dir_.file("utf8.scr"), "// 新\n" + utf8 + "\n"));
  for (const char* name : {"cp932.scr", "utf8.scr"}) {
    dialogs_.answerFile(dir_.file(name));
    w().pbtnScriptFileLoadClick();
    ASSERT_EQ(w().memScriptSource->lines()->count(), 2) << name;
    EXPECT_EQ(w().memScriptSource->lines()->get(1), utf8) << name;
    w().memScriptLog->clear();
    w().pbtnScriptExecute->click();
    EXPECT_EQ(script_log(), Lines{"日本語"}) << name;
  }
  EXPECT_EQ(dialogs_.questions().back().text, "Kestrin Script File (*.scr)|*.scr");
  dialogs_.answerFile(dir_.file("saved.scr"));
  w().pbtnScriptFileSaveClick();
  std::string bytes;
  ASSERT_TRUE(read_file_bytes(dir_.file("saved.scr"), bytes));
  EXPECT_EQ(bytes, "// 新\r\n" + utf8 + "\r\n");

  const Lines source = w().memScriptSource->lines()->toVector();
  const auto files = [this] { return std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()); };
  const auto before = files();
  for (auto handler : {&TfrmScript::pbtnScriptFileLoadClick, &TfrmScript::pbtnScriptFileSaveClick,
                       &TfrmScript::pbtnFileSelectClick}) {
    dialogs_.answerCancel();
    (w().*handler)();
  }
  EXPECT_EQ(w().memScriptSource->lines()->toVector(), source);
  EXPECT_EQ(w().memFileName->lines()->count(), 0);
  EXPECT_EQ(files(), before);
}

// Text the user typed and did not save is asked about before Load Script File or Record
// Script would replace it: No keeps it (no dialog, no recording), Yes goes on. Loaded,
// saved or recorded text has no edits to ask about.
TEST_F(ScriptWindowTest, EditsNotSavedAreAskedAboutBeforeLoadOrRecordReplacesThem) {
  ASSERT_TRUE(write_file_bytes(dir_.file("a.scr"), "println('a');\r\n"));
  kgui::TMemo& source = *w().memScriptSource;
  // A line typed at the top of the source.
  auto type = [&](const char* text) {
    source.setCaretPos({0, 0});
    QTest::keyClicks(source.widget(), text);
    QTest::keyClick(source.widget(), Qt::Key_Return);
  };
  auto asked = [this](size_t before) {
    size_t n = 0;
    for (size_t i = before; i < dialogs_.questions().size(); ++i)
      n += dialogs_.questions()[i].text == scripting::kDiscardEditsQuestion;
    return n;
  };
  type("// mine");
  const Lines edited = source.lines()->toVector();
  size_t before = dialogs_.questions().size();
  dialogs_.answerModal(kgui::mrNo);
  w().pbtnScriptFileLoad->click();
  dialogs_.answerModal(kgui::mrNo);
  w().pbtnScriptRecordStart->click();
  EXPECT_EQ(dialogs_.questions().size(), before + 2);  // the two questions, no file dialog
  EXPECT_EQ(asked(before), 2u);
  EXPECT_EQ(source.lines()->toVector(), edited);
  EXPECT_FALSE(state().macro.MacroRecording);

  before = dialogs_.questions().size();
  dialogs_.answerModal(kgui::mrYes);
  dialogs_.answerFile(dir_.file("a.scr"));
  w().pbtnScriptFileLoad->click();
  EXPECT_EQ(asked(before), 1u);
  EXPECT_EQ(source.lines()->toVector(), Lines{"println('a');"});

  // Loaded, then saved after an edit, then recorded: nothing is asked.
  before = dialogs_.questions().size();
  dialogs_.answerFile(dir_.file("a.scr"));
  w().pbtnScriptFileLoad->click();
  type("// saved");
  dialogs_.answerFile(dir_.file("b.scr"));
  w().pbtnScriptFileSave->click();
  w().pbtnScriptRecordStart->click();
  EXPECT_TRUE(state().macro.MacroRecording);
  w().pbtnScriptRecordStop->click();
  w().pbtnScriptRecordStart->click();
  EXPECT_TRUE(state().macro.MacroRecording);
  w().pbtnScriptRecordStop->click();
  EXPECT_EQ(asked(before), 0u);

  // An edit of the recorded script is asked about again; Yes starts the recording.
  type("// more");
  dialogs_.answerModal(kgui::mrYes);
  w().pbtnScriptRecordStart->click();
  EXPECT_EQ(asked(before), 1u);
  EXPECT_TRUE(state().macro.MacroRecording);
  w().pbtnScriptRecordStop->click();
}

// Text the user typed, or a script Stop Record made, that was not saved is asked about with
// the same question before the program ends: the close box and File > Exit ask, No keeps
// the program and the text. Load Script File asks about a recorded script too; Record Script
// does not, as its stop puts every recorded line back. Saved text is not asked about. Yes
// ends the program, and a close that SIGTERM asks for ends it without a question (both in
// a fresh process, as quitting is permanent).
TEST_F(ScriptWindowTest, TextNotSavedIsAskedAboutBeforeTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kgui::TMemo& source = *w().memScriptSource;
  main().showForm();
  auto type = [&] {
    source.setCaretPos({0, 0});
    QTest::keyClicks(source.widget(), "// mine");
  };
  auto asked = [this](size_t before) {
    size_t n = 0;
    for (size_t i = before; i < dialogs_.questions().size(); ++i)
      n += dialogs_.questions()[i].text == scripting::kDiscardEditsQuestion;
    return n;
  };
  type();
  const Lines typed = source.lines()->toVector();
  size_t before = dialogs_.questions().size();
  dialogs_.answerModal(kgui::mrNo);
  main().widget()->close();  // the close box
  dialogs_.answerModal(kgui::mrNo);
  click_menu("File", "Exit(&X)");
  EXPECT_EQ(asked(before), 2u);
  EXPECT_FALSE(test_app().terminated());
  EXPECT_TRUE(main().visible());
  EXPECT_EQ(source.lines()->toVector(), typed);
  EXPECT_FALSE(fs::exists(settings_path()));  // the close went no further

  source.setText(std::string(kNewKestrinLine));
  w().pbtnScriptRecordStart->click();
  static_cast<QRadioButton*>(main().rbtnRectangle->widget())->click();
  w().pbtnScriptRecordStop->click();
  const Lines recorded = source.lines()->toVector();
  ASSERT_EQ(recorded.size(), 2u);
  before = dialogs_.questions().size();
  dialogs_.answerModal(kgui::mrNo);
  w().pbtnScriptFileLoad->click();
  dialogs_.answerModal(kgui::mrNo);
  main().close();
  EXPECT_EQ(dialogs_.questions().size(), before + 2);  // the two questions, no file dialog
  EXPECT_EQ(asked(before), 2u);
  EXPECT_FALSE(test_app().terminated());
  EXPECT_EQ(source.lines()->toVector(), recorded);
  w().pbtnScriptRecordStart->click();
  w().pbtnScriptRecordStop->click();
  EXPECT_EQ(asked(before), 2u);
  ASSERT_TRUE(write_file_bytes(dir_.file("a.scr"), "println('a');\r\n"));
  dialogs_.answerFile(dir_.file("macro.scr"));
  w().pbtnScriptFileSave->click();
  dialogs_.answerFile(dir_.file("a.scr"));
  w().pbtnScriptFileLoad->click();
  EXPECT_EQ(asked(before), 2u);
  EXPECT_EQ(source.lines()->toVector(), Lines{"println('a');"});

  EXPECT_EXIT(
      {
        ::alarm(120);
        type();
        const size_t at = dialogs_.questions().size();
        dialogs_.answerModal(kgui::mrYes);
        click_menu("File", "Exit(&X)");
        const bool ok = test_app().terminated() && asked(at) == 1 && fs::exists(settings_path());
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ::alarm(120);
        type();
        const size_t at = dialogs_.questions().size();
        test_app().closeMainFormOnSignals();
        ::raise(SIGTERM);
        const int code = test_app().run();
        std::_Exit(code == 0 && dialogs_.questions().size() == at && fs::exists(settings_path()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The editor numbers its lines, and a script error puts the caret on the line it names.
TEST_F(ScriptWindowTest, AScriptErrorPutsTheCaretOnItsLine) {
  EXPECT_TRUE(w().memScriptSource->lineNumbers());
  struct Case {
    const char* source;
    int line;  // from 1
  };
  const Case cases[] = {
      {"var a = 1;\nvar = ;\n", 2},                                   // a compile error
      {"println('x');\n\n\nKestrin.GetValue1();\nprintln('y');", 4},  // a run-time error
      {"var a = 1;\nvar b = a +;", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    w().memScriptSource->setCaretPos({0, 0});
    const Lines log = run(c.source);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("Script Error Line " + std::to_string(c.line) + " ", 0), 0u) << log.back();
    EXPECT_EQ(w().memScriptSource->caretPos(), (kgui::TPoint{0, c.line - 1}));
  }
  // A run without an error leaves the caret where it was.
  run("println('fine');");
  EXPECT_EQ(w().memScriptSource->caretPos(), (kgui::TPoint{0, 0}));
}

// "Script Execute" pressed while a script waits in its event loop is refused by the
// long-run guard; the waiting script goes on.
TEST_F(ScriptWindowTest, ExecuteDuringAnEventLoopIsRefused) {
  int passes = 0;
  auto& engine = *w().ScriptEngine;
  engine.OnDoEvents = [&](script::TJScriptHost&, bool& abort) {
    if (++passes == 1) w().pbtnScriptExecute->click();
    abort = passes > 1;
  };
  EXPECT_EQ(run("eventLoop();\nprintln('waiting');"), Lines{"waiting"});
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(the_log().history(), Lines{" pbtnScriptExecuteClick() : another run is in progress."});
  EXPECT_EQ(run("println('again');"), Lines{"again"});
}

// Ends the test process when a stop that a test waits for never comes: a wait with a long
// bound that no machine load reaches, on a thread of its own, since a script that does
// not stop keeps the event loop from running.
class StopDeadline {
public:
  explicit StopDeadline(const char* what) : thread_([this, what] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_for(lock, std::chrono::minutes(2), [this] { return stopped_; })) {
      std::fprintf(stderr, "%s: never stopped\n", what);
      std::_Exit(1);
    }
  }) {}
  ~StopDeadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stopped_ = false;
  std::thread thread_;
};

const char* const kRunaway = "var i = 0;\nwhile (true) { i++; }\nprintln('never');";

// The window's engine has the GUI wrappers: a form with a menu, an edit, a button, a list
// view and a timer, shown, driven from code and closed from its menu, twice.
TEST_F(ScriptWindowTest, ScriptsMakeShowAndCloseTheirOwnWindows) {
  const std::string source = R"(var f = new VCLForm(true);
f.Caption = "Script form";
var menu = new VCLMainMenu();
var file = new VCLMenuItem();
file.Caption = "&File";
var quit = new VCLMenuItem();
quit.Caption = "&Quit";
quit.onClick = function () { f.close(); };
file.add(quit);
menu.items.add(file);
f.Menu = menu;
var e = new VCLEdit(f);
e.Text = "typed";
var lv = new VCLListView(f);
lv.ViewStyle = "vsReport";
lv.column.add().Caption = "Name";
var b = new VCLButton(f);
b.Caption = "Add";
b.onClick = function () { var n = lv.items.Count; lv.items.add().Caption = e.Text + n; };
var t = new VCLTimer();
t.Interval = 10;
var ticks = 0;
t.onTimer = function () {
  b.click();
  if (++ticks == 3) { t.Enabled = false; file.find("quit").click(); }
};
f.onClose = function () { println("closed after " + ticks + " ticks: " + lv.items[0].Caption + " " + lv.items[2].Caption); };
f.show();
println(nameOf(f) + " " + f.Visible + " " + (f.Menu === menu));
eventLoop();
)";
  auto script_forms_shown = [] {
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      shown += top->isVisible() && top->windowTitle() == "Script form";
    return shown;
  };
  const Lines expected = {"VCLForm true true", "closed after 3 ticks: typed0 typed2"};
  StopDeadline deadline("the script form's run");
  EXPECT_EQ(run(source), expected);
  EXPECT_EQ(script_forms_shown(), 0);
  EXPECT_EQ(run(source), expected);
  EXPECT_EQ(script_forms_shown(), 0);
  EXPECT_EQ(w().ScriptEngine->Engine().Factory().ObjectCount(), 0u);
}

// Where a shown script form's client area lies once the platform has framed it (its frame
// known, the window exposed, the place the same for a few ticks), read by a timer that then
// closes the form; a form that never looks framed is read and closed after two seconds.
class FramedClientWatch {
public:
  explicit FramedClientWatch(QString title) : title_(std::move(title)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
  }
  // "x,y", as the script prints a point.
  std::string client() const { return std::to_string(client_.x()) + "," + std::to_string(client_.y()); }

private:
  void tick() {
    constexpr int kSteadyTicks = 5, kLimitTicks = 200;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowTitle() != title_) continue;
      const QPoint at = top->mapToGlobal(QPoint(0, 0));
      const bool framed = top->windowHandle() && top->windowHandle()->isExposed() &&
                          top->frameGeometry().topLeft() != top->geometry().topLeft();
      steady_ = framed && at == client_ ? steady_ + 1 : 0;
      client_ = at;
      if (steady_ < kSteadyTicks && ++ticks_ < kLimitTicks) return;
      timer_.stop();
      top->close();
    }
  }
  QString title_;
  QPoint client_;
  int steady_ = 0, ticks_ = 0;
  QTimer timer_;
};

// A window manager that frames a new window late, as a busy desktop does: the one the harness
// started (its process in WINDOW_MANAGER_PID) stops from now for 300 ms; nothing elsewhere.
class LateWindowManager {
public:
  LateWindowManager() {
    const char* named = std::getenv("WINDOW_MANAGER_PID");
    const pid_t pid = named ? static_cast<pid_t>(std::atoi(named)) : 0;
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) return;
    resume_ = std::thread([pid] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(pid, SIGCONT);
    });
  }
  ~LateWindowManager() {
    if (resume_.joinable()) resume_.join();
  }

private:
  std::thread resume_;
};

// A script's form stays where the script placed it (its Left and Top, setBounds, or the form's
// description), as it does where no placement of the program's windows runs; a form the script
// did not place opens where the program opens its windows, clear of the main window. Read
// right after show, clientToScreen gives where the client area lies once the window is framed
// (under a window manager, the frame's title bar above it), even when the manager frames it late;
// the script's timer does not tick while show waits for that.
TEST_F(ScriptWindowTest, ScriptFormsKeepThePlaceTheScriptGaveThem) {
  struct Placement {
    const char* what;
    std::string code;
  };
  const Placement placed[] = {
      {"Left and Top", "f.Left = 420; f.Top = 120;"},
      {"setBounds", "f.setBounds(420, 120, 300, 200);"},
      // In double quotes, which read the escapes of the line ends.
      {"a description", "f.loadFromText(\"object Placed: TForm\\r\\n  Left = 420\\r\\n  Top = 120\\r\\nend\\r\\n\");"},
  };
  const bool on_window_manager = QGuiApplication::platformName() == "xcb";
  // The form's Left and Top read right after show; under a window manager, clientToScreen read
  // then is checked against where the client area lies once framed.
  const auto shown_at = [&](const std::string& code) -> std::string {
    StopDeadline deadline("the placed form's run");
    FramedClientWatch watch("Placed form");
    LateWindowManager late;
    const Lines out = run("var f = new VCLForm(true); f.Width = 300; f.Height = 200;\n" + code +
                          "\nf.Caption = 'Placed form';\n"
                          "var t = new VCLTimer(); t.Interval = 1;\n"
                          "t.onTimer = function () { t.Enabled = false; println('tick'); };\n"
                          "f.show();\nvar at = f.clientToScreen({x: 0, y: 0});\n"
                          "println(f.Left + ',' + f.Top);\nprintln(at.x + ',' + at.y);\neventLoop();\n");
    // The timer ticks in the event loop, not while show waits for the window.
    EXPECT_EQ(out.size(), 3u) << code << testing::PrintToString(out);
    if (out.size() != 3) return "";
    EXPECT_EQ(out[2], "tick") << code;
    // Offscreen, the platform may shift a window's fake frame onto the screen after show.
    if (on_window_manager) {
      EXPECT_EQ(out[1], watch.client()) << code << ": clientToScreen";
    }
    return out[0];
  };
  // A window manager puts the frame where the script said; offscreen, the platform draws a
  // frame of its own around a client area put there.
  const kgui::TApplication::FormPlacer placer = test_app().formPlacer();
  test_app().setFormPlacer(nullptr);
  const std::string kept = shown_at(placed[1].code);
  test_app().setFormPlacer(placer);
  if (on_window_manager) {
    EXPECT_EQ(kept, "420,120");
  }
  for (const Placement& p : placed) EXPECT_EQ(shown_at(p.code), kept) << p.what;
  const std::string unplaced = shown_at("");
  const size_t comma = unplaced.find(',');
  ASSERT_NE(comma, std::string::npos);
  const QRect frame(std::stoi(unplaced.substr(0, comma)), std::stoi(unplaced.substr(comma + 1)), 300, 200);
  EXPECT_FALSE(frame.intersects(QRect(main().left(), main().top(), main().width(), main().height()))) << unplaced;
}

// A script that computes without end leaves the windows responsive: Stop is there while
// it runs, and Escape in the script window ends it as an abort; the next run runs.
TEST_F(ScriptWindowTest, EscapeStopsARunawayScript) {
  w().show();
  EXPECT_FALSE(w().btnScriptStop->visible());
  bool stop_shown = false;
  QTimer::singleShot(50, [&] {
    stop_shown = w().btnScriptStop->visible();
    QTest::keyClick(w().memScriptSource->widget(), Qt::Key_Escape);
  });
  {
    StopDeadline deadline("the runaway script under Escape");
    EXPECT_EQ(run(kRunaway), Lines{"Script Error Line 2 Abort Script(2)"});
  }
  EXPECT_TRUE(stop_shown);
  EXPECT_FALSE(w().btnScriptStop->visible());
  EXPECT_EQ(run("println('again');"), Lines{"again"});
  // Stop also ends a script that waits in its event loop, and the target-file flow.
  QTimer::singleShot(50, [&] { w().btnScriptStop->click(); });
  EXPECT_EQ(run("eventLoop();"), Lines{"Script Error Line 1 Abort Script(1)"});
  w().hide();
}

// Closing the main window while a script computes without end ends the script as an
// abort, writes the settings and ends the program's event loop. Run in a fresh process,
// as quitting is permanent.
TEST_F(ScriptWindowTest, ClosingTheMainWindowStopsARunawayScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::alarm(120);
        main().showForm();
        Lines log;
        QTimer::singleShot(0, [&] { log = run(kRunaway); });
        QTimer::singleShot(100, [&] { main().close(); });
        const int code = test_app().run();
        const bool ok = code == 0 && log == Lines{"Script Error Line 2 Abort Script(2)"} && fs::exists(settings_path());
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A failure that is no script error stops a run flow: reported as the platform reports
// it, no further target file, and the engine is cleared all the same.
TEST_F(ScriptWindowTest, AFailureThatIsNoScriptErrorStopsTheFlowAndTheEngineIsCleared) {
  for (int i = 0; i < 3; ++i) w().memFileName->lines()->add(dir_.file("missing" + std::to_string(i) + ".img"));
  state().nax_pattern.set_kind(kPixelHistogram);
  w().memScriptSource->setText("println('run');\nKestrin.SaveNaxFile('/nonexistent/folder/a.t');\n");
  w().pbtnScriptExecute2->click();
  EXPECT_EQ(script_log().at(0), "run");
  EXPECT_EQ(script_log().size(), 2u);
  ASSERT_FALSE(dialogs_.questions().empty());
  EXPECT_EQ(dialogs_.questions().back().kind, "message");
  EXPECT_NE(dialogs_.questions().back().text.find("/nonexistent/folder/a.t"), std::string::npos);
  EXPECT_EQ(w().ScriptEngine->Engine().Factory().ObjectCount(), 0u);
  bool first_loaded = false;
  for (const std::string& line : the_log().history()) {
    first_loaded |= line.find("missing0") != std::string::npos;
    EXPECT_EQ(line.find("missing1"), std::string::npos) << line;
  }
  EXPECT_TRUE(first_loaded);
  EXPECT_EQ(run("println('next');"), Lines{"next"});
}

// The rings of the forward model, found by a script run from the window.
TEST_F(ScriptWindowTest, RingsOfAForwardModelFromTheWindow) {
  const RingImageSpec spec = three_ring_spec();
  write_ring_tiff(dir_.file("rings.tif"), spec);
  const RingGeometry& g = spec.geometry;
  const std::string script =
      "Kestrin.SetLoCheck(1);\nKestrin.SetPixelSizeXCheck(1);\nKestrin.SetPixelSizeYCheck(1);\n"
      "Kestrin.SetLo(" + FloatToStr(g.Lo) + ");\nKestrin.SetPixelSizeX(0.1);\nKestrin.SetPixelSizeY(0.1);\n"
      "Kestrin.LoadImageFile('" + dir_.file("rings.tif") + "');\n"
      "Kestrin.SetCenterX(" + FloatToStr(g.X0) + ");\nKestrin.SetCenterY(" + FloatToStr(g.Y0) + ");\n"
      "Kestrin.Set2ThetaBegin(1);\nKestrin.Set2ThetaEnd(9);\nKestrin.Set2ThetaStep(0.01);\n"
      "Kestrin.SetIntegrationMode(0);\nKestrin.SetRectAngleMode(0);\nKestrin.SetRectDirection(6);\n"
      "Kestrin.AngleIntensity();\nKestrin.PeakSearch();\nprintln(Kestrin.GetMaxPeakNumber());\n"
      "for (var i = 0; i < Kestrin.GetMaxPeakNumber(); i++) println(Kestrin.GetPeakData(i, 1));\n";
  const Lines out = run(script);
  ASSERT_EQ(out.size(), 4u) << (out.empty() ? "" : out[0]);
  EXPECT_EQ(out[0], "3");
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(StrToFloat(out[k + 1]), spec.rings[k].two_theta, 0.01);
}

TEST_F(ScriptWindowTest, ScreenshotAfterARunWithOutputAndAnError) {
  run("println('first line');\nprintln('second line');\nKestrin.GetValue2();");
  ASSERT_EQ(script_log().size(), 3u);
  w().showForm();
  test_app().processMessages();
  const QImage shot = w().widget()->grab().toImage();
  const std::string dir = std::string(KESTRIN_BINARY_DIR) + "/screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(shot.save(QString::fromStdString(dir + "/script_window.png")));
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8u);
  for (kgui::TMemo* memo : {w().memScriptSource, w().memScriptLog}) {
    EXPECT_TRUE(memo->widget()->isVisible());
    const QPoint inside = memo->widget()->mapTo(w().widget(), QPoint(memo->width() - 30, memo->height() - 30));
    EXPECT_EQ(QColor(shot.pixel(inside)), QColor(0xFE, 0xFF, 0xEC));
  }
  w().hide();
}

// Loading, typing into the edits, a radio, a direction, the integration, the peak search
// and the save, recorded on one image and replayed on another in the window, by the
// harness and by kestrin-script: each makes the file and the log lines the same actions
// make by hand.
TEST_F(ScriptWindowTest, RecordedActionsReplayOnAnotherImageThreeWays) {
  app::TfrmMain& m = main();
  for (auto* c : {m.chkLo, m.chkwl, m.chkpsx, m.chkpsy}) c->setChecked(false);
  auto by_hand = [&](const std::string& image, const std::string& pattern) {
    dialogs_.answerFile(image, 1);
    click_menu("File", "Load Image");
    enter(m.edtCameraLength, " 101 ");
    static_cast<QRadioButton*>(m.rbtnRectangle->widget())->click();
    auto* directions = static_cast<QComboBox*>(m.cmbDirection->widget());
    directions->setCurrentIndex(6);
    emit directions->activated(6);
    enter(m.edtCenterX0, "100.");
    enter(m.edtCenterY0, "100");
    m.pbtnAngleIntensity->click();
    click_menu("IPmain", "Peak search");
    dialogs_.answerFile(pattern, 1);
    click_menu("File", "Save Intensity");
  };
  const std::string a = write_ring_image("a.img"), b = write_ring_image("b.img", 0.3);
  w().pbtnScriptRecordStart->click();
  by_hand(a, dir_.file("a.rie"));
  w().pbtnScriptRecordStop->click();
  const Lines recorded = w().memScriptSource->lines()->toVector();
  EXPECT_EQ(recorded, (Lines{"Kestrin = new Kestrin;", "Kestrin.LoadImageFile('" + a + "');", "Kestrin.SetLo( 101 );",
                             "Kestrin.SetIntegrationMode(0);", "Kestrin.SetRectDirection(6);",
                             "Kestrin.SetCenterX(100);", "Kestrin.SetCenterY(100);", "Kestrin.AngleIntensity();",
                             "Kestrin.PeakSearch();", "Kestrin.SaveNaxFile('" + dir_.file("a.rie") + "');"}));
  the_log().clear_history();
  by_hand(b, dir_.file("b_hand.rie"));
  const Lines hand_log = analysis_lines(the_log().history());
  EXPECT_GT(hand_log.size(), 10u);

  auto replay = [&](const std::string& pattern) {
    std::string script;
    for (std::string line : recorded) {
      for (auto [from, to] : {std::pair{a, b}, std::pair{dir_.file("a.rie"), pattern}})
        if (auto at = line.find("'" + from + "'"); at != std::string::npos) line.replace(at + 1, from.size(), to);
      script += line + "\n";
    }
    return script;
  };
  the_log().clear_history();
  w().memScriptSource->setText(replay(dir_.file("b_window.rie")));
  w().memScriptLog->clear();
  w().pbtnScriptExecute->click();
  EXPECT_TRUE(script_log().empty()) << script_log().at(0);
  EXPECT_EQ(analysis_lines(the_log().history()), hand_log);
  for (const char* driver : {"kestrin-harness", "kestrin-script"}) {
    const std::string name = std::string("b_") + driver + ".rie";
    ASSERT_TRUE(write_file_bytes(dir_.file("replay.js"), replay(dir_.file(name))));
    std::string out;
    const std::string program = std::string(KESTRIN_BINARY_DIR) + "/tests/harness/" + driver;
    ASSERT_EQ(run_command(program + " '" + dir_.file("replay.js") + "'", &out), 0) << out;
    EXPECT_EQ(analysis_lines(split_lines(out)), hand_log) << driver;
  }
  std::string hand;
  ASSERT_TRUE(read_file_bytes(dir_.file("b_hand.rie"), hand));
  EXPECT_GT(hand.size(), 100u);
  for (const char* name : {"b_window.rie", "b_kestrin-harness.rie", "b_kestrin-script.rie"}) {
    std::string replayed;
    ASSERT_TRUE(read_file_bytes(dir_.file(name), replayed)) << name;
    EXPECT_EQ(replayed, hand) << name;
  }
}

// What an open script dialog showed, read by a timer that then cancels it.
struct DialogSeen {
  QRect frame, label;
  int client_width = 0, client_height = 0, text_width = 0;
  bool label_visible = false;
};

// The script dialogs (CheckListBox.execute, prompt and textArea) open from the script window
// in the middle of the main window (their owner), not where the program opens its own
// windows, and on the screen when the main window lies partly off it; at every size, the
// smallest included, the label shows its text whole.
TEST_F(ScriptWindowTest, ScriptDialogsOpenOverTheMainWindowAndShowTheirText) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint near_corner(10, 10), middle_of_screen(screen.width() / 2, screen.height() / 2);
  const std::string text = "'Choose the rings to keep'";
  const std::string check_list = "c.execute('Rings', " + text + ", 0";
  struct Case {
    QPoint main_at;  // the main window's corner, relative to the screen's; past the middle the
                     // dialog's middle would lie off the screen
    std::string call;
    int client_width, client_height;
    const char* cancelled;
  };
  const Case cases[] = {
      {near_corner, check_list + ")", 416, 243, "false"},
      {near_corner, check_list + ", 100, 100)", 200, 200, "false"},
      {near_corner, check_list + ", 300, 250)", 300, 250, "false"},
      {middle_of_screen, check_list + ")", 416, 243, "false"},
      {middle_of_screen, check_list + ", 100, 100)", 200, 200, "false"},
      {near_corner, "prompt(" + text + ", '', '', 'Rings')", 492, 73, "null"},
      {middle_of_screen, "prompt(" + text + ", '', '', 'Rings', 300)", 300, 73, "null"},
      {near_corner, "textArea(" + text + ", '', 'Rings', 100, 100)", 200, 200, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("main at " + std::to_string(c.main_at.x()) + "," + std::to_string(c.main_at.y()) + ": " + c.call);
    main().setLeft(screen.left() + c.main_at.x());
    main().setTop(screen.top() + c.main_at.y());
    main().showForm();
    test_app().processMessages();
    const QRect main_frame = main().widget()->frameGeometry();
    DialogSeen seen;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        static const QStringList dialogs = {script::prompt_names::frmCheckList, script::prompt_names::frmPrompt,
                                            script::prompt_names::frmTextArea};
        if (!top->isVisible() || !dialogs.contains(top->objectName())) continue;
        auto* label = top->findChild<QLabel*>(script::prompt_names::lblText);
        seen.frame = top->frameGeometry();
        seen.client_width = top->width();
        seen.client_height = top->height();
        seen.label = label->geometry();
        seen.label_visible = label->isVisibleTo(top);
        seen.text_width = label->fontMetrics().horizontalAdvance(label->text());
        top->findChild<QAbstractButton*>(script::prompt_names::btnCancel)->click();
      }
    });
    EXPECT_EQ(run("var c = new CheckListBox();\nc.items.add('first ring');\nprintln(" + c.call + ");"),
              Lines{c.cancelled});
    EXPECT_EQ(seen.client_width, c.client_width);
    EXPECT_EQ(seen.client_height, c.client_height);
    // The form places its frame by the size it allows for a frame; the one the platform draws
    // may be a few pixels larger or smaller.
    const int slack_x = kgui::kFormFrameWidth, slack_y = kgui::kFormFrameHeight;
    EXPECT_TRUE(screen.adjusted(-slack_x, -slack_y, slack_x, slack_y).contains(seen.frame))
        << seen.frame.x() << "," << seen.frame.y();
    // Centred on the main window, as far as the screen lets it.
    const QPoint middle = main_frame.center();
    const int half_w = seen.frame.width() / 2, half_h = seen.frame.height() / 2;
    const QPoint want(std::clamp(middle.x(), screen.left() + half_w, screen.right() - half_w),
                      std::clamp(middle.y(), screen.top() + half_h, screen.bottom() - half_h));
    EXPECT_LE(std::abs(seen.frame.center().x() - want.x()), slack_x) << seen.frame.center().x();
    EXPECT_LE(std::abs(seen.frame.center().y() - want.y()), slack_y) << seen.frame.center().y();
    EXPECT_TRUE(seen.label_visible);
    EXPECT_GE(seen.label.width(), seen.text_width);
    EXPECT_LE(seen.label.right(), seen.client_width);
  }
}

// Last: closing the main window while a script waits in its event loop ends the loop and
// the program, and the settings are written once.
TEST_F(ScriptWindowTest, ClosingTheMainWindowEndsAWaitingScriptAndTheProgram) {
  QTimer::singleShot(20, [this] { main().close(); });
  EXPECT_EQ(run("eventLoop();\nprintln('waiting');"), Lines{"waiting"});
  EXPECT_TRUE(test_app().terminated());
  ASSERT_TRUE(file_exists(settings_path()));
  fs::remove(settings_path());
  stop();
  EXPECT_FALSE(file_exists(settings_path()));
}

}  // namespace
}  // namespace kestrin::test
