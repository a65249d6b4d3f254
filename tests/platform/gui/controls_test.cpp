// Event rules of the controls: keys in edits, radio and check boxes, combo boxes, scroll
// bars, lists, memos, grids, menus and timers.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "gui_fixture.h"
#include "platform/gui/grid.h"
#include "platform/gui/list_controls.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/tab_controls.h"
#include "platform/gui/timer.h"

namespace kgui {
namespace {

using ControlsTest = GuiTest;

TEST_F(ControlsTest, ReturnAndKeypadEnterReachOnKeyDownAsThirteen) {
  TForm* form = makeForm();
  auto* edit = place<TEdit>(form, 10, 10, 120, 21);
  std::vector<int> keys;
  // Keys arrive as upper-case key codes ('A' for a typed 'a'). Setting key to 0 keeps the key out
  // of the text, so only "a" lands.
  edit->OnKeyDown = [&](TComponent* sender, int& key, TShiftState) {
    EXPECT_EQ(sender, edit);
    keys.push_back(key);
    if (key == 'X') key = 0;  // swallowed: never reaches the text
  };
  QTest::keyClick(edit->widget(), Qt::Key_Return);
  // Keypad Enter reaches the handler as 13, the same as Return.
  QTest::keyClick(edit->widget(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClicks(edit->widget(), "aX");
  EXPECT_EQ(keys, (std::vector<int>{13, 13, 'A', 'X'}));
  EXPECT_EQ(edit->text(), "a");
}

TEST_F(ControlsTest, RadioCheckedInCodeRunsItsClickAndAGroupCanHaveNoneChecked) {
  TForm* form = makeForm();
  auto* a = place<TRadioButton>(form, 10, 10, 100, 17);
  auto* b = place<TRadioButton>(form, 10, 30, 100, 17);
  std::vector<std::string> clicks;
  a->OnClick = [&](TComponent*) { clicks.push_back("a"); };
  b->OnClick = [&](TComponent*) { clicks.push_back("b"); };
  // Checking in code runs OnClick. The repeat changes nothing and runs none.
  a->setChecked(true);
  a->setChecked(true);  // no change, no click
  // The mouse click on b unchecks a and runs b's click.
  QTest::mouseClick(b->widget(), Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_FALSE(a->checked());
  // Unchecking b in code leaves the group with none checked and runs no click; clicks is still {a,
  // b}.
  b->setChecked(false);
  EXPECT_FALSE(a->checked());
  EXPECT_FALSE(b->checked());
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
  a->setChecked(true);  // the group still works after the uncheck
  EXPECT_EQ(clicks.back(), "a");
}

TEST_F(ControlsTest, CheckBoxRunsOnClickOnEveryChange) {
  TForm* form = makeForm();
  auto* chk = place<TCheckBox>(form, 10, 10, 97, 17);
  // Clicks are counted only on real changes: true, then false, gives 2, and the second false adds
  // none.
  int clicks = 0;
  chk->OnClick = [&](TComponent*) { ++clicks; };
  chk->setChecked(true);
  chk->setChecked(false);
  chk->setChecked(false);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(std::get<int64_t>(getProperty(*chk, "State")), cbUnchecked);
}

TEST_F(ControlsTest, RadioGroupItemIndexMinusOneShowsNoneChecked) {
  TForm* form = makeForm();
  auto* group = place<TRadioGroup>(form, 10, 10, 150, 100);
  group->items()->setCommaText("Linear,Log");
  int clicks = 0;
  group->OnClick = [&](TComponent*) { ++clicks; };
  // A new group has no item chosen.
  EXPECT_EQ(group->itemIndex(), -1);
  group->setItemIndex(1);
  EXPECT_EQ(clicks, 1);
  // Setting -1 in code runs no click. The count is still 1 until the mouse click below makes it 2.
  group->setItemIndex(-1);
  auto radios = group->widget()->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  EXPECT_FALSE(radios[0]->isChecked() || radios[1]->isChecked());
  QTest::mouseClick(radios[0], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(group->itemIndex(), 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ComboIndexInCodeIsSilentAndAUserChoiceRunsOnChange) {
  TForm* form = makeForm();
  auto* combo = place<TComboBox>(form, 10, 10, 100, 21);
  combo->setStyle(csDropDownList);
  for (const char* d : {"TOP", "BOTTOM", "VERTICAL", "LEFT", "RIGHT"}) combo->items()->add(d);
  std::vector<int> changes;
  combo->OnChange = [&](TComponent*) { changes.push_back(combo->itemIndex()); };
  combo->setItemIndex(4);
  EXPECT_EQ(combo->text(), "RIGHT");
  combo->setItemIndex(-1);
  EXPECT_EQ(combo->itemIndex(), -1);
  EXPECT_EQ(combo->text(), "");
  // The lower-case property name still finds ItemIndex, and this change in code is also silent.
  setProperty(*combo, "itemindex", int64_t{2});
  EXPECT_TRUE(changes.empty());
  // From index 2, Down picks 3, and only this user choice runs OnChange.
  QTest::keyClick(combo->widget(), Qt::Key_Down);  // the user picks the next item
  EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(ControlsTest, ScrollBarRunsOnChangeOnAnyChange) {
  TForm* form = makeForm();
  auto* bar = place<TScrollBar>(form, 10, 10, 200, 17);
  bar->setParams(0, 0, 1000);
  // The large change of 600 makes the trough click step from 100 to 700; the arrow then steps by
  // 1, to 701.
  bar->setLargeChange(600);
  std::vector<int> positions;
  bar->OnChange = [&](TComponent*) { positions.push_back(bar->position()); };
  bar->setPosition(100);
  // An unchanged position adds no entry, so 100 appears once.
  bar->setPosition(100);
  auto* qbar = static_cast<QScrollBar*>(bar->widget());
  qbar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a click in the trough
  qbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // a click on the arrow
  EXPECT_EQ(positions, (std::vector<int>{100, 700, 701}));
}

TEST_F(ControlsTest, MemoLinesFollowTheText) {
  TForm* form = makeForm();
  auto* memo = place<TMemo>(form, 0, 0, 200, 100);
  TStrings& lines = *memo->lines();
  EXPECT_EQ(lines.count(), 0);
  lines.add(" load_img_proc() : No file selected. ");
  lines.add("second");
  lines.insert(1, "middle");
  EXPECT_EQ(lines.toVector(), (std::vector<std::string>{" load_img_proc() : No file selected. ",
                                                        "middle", "second"}));
  lines.put(2, "last");
  lines.remove(0);
  // The text joins lines with CR LF and ends with a CR LF after the last line.
  EXPECT_EQ(memo->text(), "middle\r\nlast\r\n");
  lines.remove(1);
  EXPECT_EQ(lines.toVector(), std::vector<std::string>{"middle"});
  memo->clear();
  EXPECT_EQ(lines.count(), 0);
  lines.add("again first");
  EXPECT_EQ(lines.get(0), "again first");

  // Empty lines count like any other, also as the first line.
  memo->clear();
  // An empty first line still counts as a line.
  lines.add("");
  EXPECT_EQ(lines.count(), 1);
  lines.add("");
  lines.add("x");
  EXPECT_EQ(lines.toVector(), (std::vector<std::string>{"", "", "x"}));
  lines.remove(2);
  lines.remove(1);
  lines.remove(0);
  EXPECT_EQ(lines.count(), 0);
}

// Modified tells what the user did: typing sets it, changes by code through Lines keep it,
// setting the whole text or clearing clears it.
TEST_F(ControlsTest, MemoModifiedFollowsTheUsersEdits) {
  TForm* form = makeForm();
  auto* memo = place<TMemo>(form, 0, 0, 200, 100);
  memo->lines()->add("Kestrin = new Kestrin;");
  // Lines added by code leave Modified false; only the keystroke below sets it.
  EXPECT_FALSE(memo->modified());
  QTest::keyClicks(memo->widget(), "x");
  EXPECT_TRUE(memo->modified());
  memo->lines()->add("by code");
  memo->lines()->remove(0);
  EXPECT_TRUE(memo->modified());
  memo->setText("whole");
  EXPECT_FALSE(memo->modified());
  memo->lines()->put(0, "put");
  memo->lines()->insert(0, "inserted");
  EXPECT_FALSE(memo->modified());
  memo->setModified(true);
  memo->clear();
  EXPECT_FALSE(memo->modified());
}

// The caret goes to a line and column, kept inside the text, and typing lands there.
TEST_F(ControlsTest, MemoCaretPosPutsTheCaretOnALine) {
  TForm* form = makeForm();
  auto* memo = place<TMemo>(form, 0, 0, 200, 60);
  for (int i = 1; i <= 40; ++i) memo->lines()->add("line " + std::to_string(i));
  struct Case {
    TPoint to, at;
  };
  const Case cases[] = {{{0, 29}, {0, 29}}, {{3, 2}, {3, 2}}, {{99, 5}, {6, 5}}, {{0, 99}, {0, 39}}, {{-4, -1}, {0, 0}}};
  for (const Case& c : cases) {
    memo->setCaretPos(c.to);
    EXPECT_EQ(memo->caretPos(), c.at) << c.to.x << "," << c.to.y;
  }
  memo->setCaretPos({0, 29});
  QTest::keyClicks(memo->widget(), ">");
  EXPECT_EQ(memo->lines()->get(29), ">line 30");
  const auto* edit = static_cast<QPlainTextEdit*>(memo->widget());
  // The memo is 60 pixels high, so row 29 is visible only if setting the caret scrolled it into
  // view.
  EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect()));  // scrolled into view
}

// Line numbers take a column at the left, as wide as the largest number needs.
TEST_F(ControlsTest, MemoLineNumbersTakeAColumnAsWideAsTheLargestNumber) {
  TForm* form = makeForm();
  auto* memo = place<TMemo>(form, 0, 0, 300, 120);
  auto* edit = static_cast<QPlainTextEdit*>(memo->widget());
  memo->lines()->add("a");
  const int plain = edit->viewport()->geometry().left();
  memo->setLineNumbers(true);
  EXPECT_TRUE(memo->lineNumbers());
  const int one_digit = edit->viewport()->geometry().left();
  EXPECT_GT(one_digit, plain);
  // With 121 lines the largest number has three digits, so the column must widen again.
  for (int i = 0; i < 120; ++i) memo->lines()->add("more");
  const int three_digits = edit->viewport()->geometry().left();
  EXPECT_GT(three_digits, one_digit);
  EXPECT_GE(three_digits - plain, edit->fontMetrics().horizontalAdvance("999"));
  memo->setLineNumbers(false);
  EXPECT_EQ(edit->viewport()->geometry().left(), plain);
}

TEST_F(ControlsTest, ListBoxItemsAndSelection) {
  TForm* form = makeForm();
  auto* list = place<TListBox>(form, 0, 0, 120, 97);
  list->items()->setCommaText("a,b,c");
  list->setMultiSelect(true);
  list->setSelected(0, true);
  list->setSelected(2, true);
  EXPECT_EQ(list->selCount(), 2);
  EXPECT_TRUE(list->selected(2));
  // Index 3 is past the three items.
  EXPECT_THROW(list->selected(3), EPropertyError);
  list->setItemIndex(1);
  EXPECT_EQ(list->itemIndex(), 1);
}

TEST_F(ControlsTest, GridRowZeroIsTheHeadingAndOnlyUserMovesRunOnSelectCell) {
  TForm* form = makeForm();
  auto* grid = place<TStringGrid>(form, 0, 0, 280, 150);
  grid->setColCount(3);
  grid->setRowCount(4);
  // Column 0 and row 0 are fixed headings. Cell (1,0) becomes the header of table column 0, and
  // cell (0,1) the header of table row 0.
  grid->setCell(1, 0, "2theta");
  grid->setCell(0, 1, "1");
  grid->setCell(1, 1, "10.5");
  auto* t = static_cast<QTableWidget*>(grid->widget());
  // Four grid rows, one of them the heading, give three table rows. Cell (1,1) is table item
  // (0,0).
  EXPECT_EQ(t->rowCount(), 3);
  EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "2theta");
  EXPECT_EQ(t->verticalHeaderItem(0)->text(), "1");
  EXPECT_EQ(t->item(0, 0)->text(), "10.5");
  EXPECT_EQ(grid->cell(1, 1), "10.5");
  // Cells are addressed as (col, row), and column 3 is past the three columns.
  EXPECT_THROW(grid->cell(3, 0), EPropertyError);
  // The fixed corner cell shows its text too, and long texts are clipped, not elided.
  grid->setCell(0, 0, "No.");
  EXPECT_EQ(grid->cell(0, 0), "No.");
  // The corner is the table's direct child button. Its text is shown by a QLabel inside it.
  auto* corner = t->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(corner->findChild<QLabel*>(), nullptr);
  EXPECT_EQ(corner->findChild<QLabel*>()->text(), "No.");
  EXPECT_EQ(t->textElideMode(), Qt::ElideNone);
  std::vector<int> selected;
  grid->OnSelectCell = [&](TComponent*, int col, int row, bool& can) {
    // Each entry encodes col * 10 + row; 12 is column 1, row 2. Row 3 is refused.
    selected.push_back(col * 10 + row);
    can = row != 3;
  };
  // Moves made in code run no OnSelectCell.
  grid->setRow(1);
  grid->setCol(1);
  EXPECT_TRUE(selected.empty());
  t->setFocus();
  QTest::keyClick(t, Qt::Key_Down);
  // The second Down asks for row 3. The handler refuses it, so the grid stays on row 2.
  QTest::keyClick(t, Qt::Key_Down);  // refused: the row stays
  EXPECT_EQ(selected, (std::vector<int>{12, 13}));
  EXPECT_EQ(grid->row(), 2);
  grid->setSelection({1, 1, 2, 3});
  EXPECT_EQ(grid->selection(), (TGridRect{1, 1, 2, 3}));
}

TEST_F(ControlsTest, GridEditsByTheUserRunOnSetEditText) {
  TForm* form = makeForm();
  auto* grid = place<TStringGrid>(form, 0, 0, 280, 150);
  grid->setColCount(3);
  grid->setRowCount(3);
  grid->setOptions(grid->options() | (1u << goEditing));
  std::vector<std::string> edits;
  grid->OnSetEditText = [&](TComponent*, int col, int row, const std::string& v) {
    edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + v);
  };
  grid->setCell(1, 1, "code");  // set in code: no event
  EXPECT_TRUE(edits.empty());
  auto* t = static_cast<QTableWidget*>(grid->widget());
  // Table item (0,0) is grid cell (1,1), so the committed text reports "1,1=typed".
  t->item(0, 0)->setText("typed");  // what an editor commits
  EXPECT_EQ(edits, std::vector<std::string>{"1,1=typed"});
  EXPECT_EQ(grid->cell(1, 1), "typed");
}

// Destroying a form whose focused grid hands the focus on moves the table's current cell;
// the grid being destroyed must not hear of it.
TEST_F(ControlsTest, AFocusedGridGoesAwayQuietly) {
  // The form is built by hand and owned here, so the test can destroy it while the grid still has
  // focus.
  auto form = std::make_unique<TForm>(nullptr);
  form->setClientWidth(300);
  form->setClientHeight(200);
  auto* grid = new TStringGrid(form.get());
  grid->setParent(form.get());
  grid->setBounds(0, 0, 280, 150);
  auto* edit = new TEdit(form.get());
  edit->setParent(form.get());
  edit->setBounds(0, 160, 100, 21);
  int moves = 0;
  grid->OnSelectCell = [&](TComponent*, int, int, bool&) { ++moves; };
  form->showForm();
  QApplication::setActiveWindow(form->widget());
  grid->widget()->setFocus();
  QCoreApplication::processEvents();
  const int before = moves;
  // Destroying the form moves the focus on; the count must not grow during it.
  form.reset();
  EXPECT_EQ(moves, before);
}

TEST_F(ControlsTest, MenuCaptionsKeepAmpersandsAndItemsClick) {
  TForm* form = makeForm(200, 150);
  auto* menu = new TMainMenu(form);
  auto* file = new TMenuItem(form);
  file->setCaption("&File");
  auto* exit_item = new TMenuItem(form);
  exit_item->setCaption("Exit(&X)");
  menu->items()->add(file);
  file->add(exit_item);
  int clicked = 0;
  exit_item->OnClick = [&](TComponent*) { ++clicked; };
  int outer_h = form->height();
  form->setMenu(menu);
  // Adding the menu keeps the outer height, so the bar's room comes out of the client height.
  EXPECT_EQ(form->height(), outer_h);
  EXPECT_LT(form->clientHeight(), 150);  // the bar takes its room from the client area
  // The caption goes to the action as written, with its ampersand.
  EXPECT_EQ(exit_item->action()->text(), "Exit(&X)");
  exit_item->action()->trigger();
  EXPECT_EQ(clicked, 1);
  // Deleting the item removes it from its parent menu.
  delete exit_item;
  EXPECT_EQ(file->count(), 0);
}

// The bar's entries as captions, in order.
// The bar's titles as they read, without the accelerator marks the bar gives them.
static std::string barCaptions(TForm* form) {
  std::string out;
  // Ampersands are removed so the captions compare as plain words, joined by single spaces.
  for (QAction* a : form->widget()->findChild<QMenuBar*>()->actions())
    out += (out.empty() ? "" : " ") + QString(a->text()).remove('&').toStdString();
  return out;
}

// Merging goes by GroupIndex: the merged menu's groups replace ours of the same index and
// the others go in group order; unmerging shows ours again, and neither menu's items move.
TEST_F(ControlsTest, MergedMenusShareTheBarByGroupAndUnmergeRestoresIt) {
  TForm* form = makeForm(300, 150);
  auto add = [&](TMainMenu* menu, const char* caption, int group) {
    auto* item = new TMenuItem(form);
    item->setCaption(caption);
    item->setGroupIndex(group);
    menu->items()->add(item);
    return item;
  };
  auto* mine = new TMainMenu(form);
  add(mine, "File", 0);
  add(mine, "Edit", 1);
  add(mine, "Help", 9);
  auto* theirs = new TMainMenu(form);
  add(theirs, "Image", 1);
  add(theirs, "Tools", 5);
  add(theirs, "Draw", 1);
  TMenuItem* window = add(theirs, "Window", 7);
  form->setMenu(mine);
  EXPECT_EQ(barCaptions(form), "File Edit Help");
  // Trace: ours is File 0, Edit 1, Help 9; theirs is Image 1, Tools 5, Draw 1, Window 7. Group 1
  // gives Image and Draw, in their order, in place of Edit. Tools 5 and Window 7 go before Help 9.
  // The result is "File Image Draw Tools Window Help".
  mine->merge(theirs);
  EXPECT_EQ(barCaptions(form), "File Image Draw Tools Window Help");
  EXPECT_EQ(mine->items()->count(), 3);
  EXPECT_EQ(theirs->items()->count(), 4);
  // While merged, findItem also reaches the merged menu's items by command. After unmerge it
  // returns nullptr.
  EXPECT_EQ(mine->findItem(window->command(), fkCommand), window);
  // Window now holds group 0, so it replaces File at the front.
  window->setGroupIndex(0);
  EXPECT_EQ(barCaptions(form), "Window Image Draw Tools Help") << "a changed group moves the merged item";
  mine->unmerge(mine);  // not the merged menu: nothing changes
  EXPECT_EQ(barCaptions(form), "Window Image Draw Tools Help");
  mine->unmerge(theirs);
  EXPECT_EQ(barCaptions(form), "File Edit Help");
  EXPECT_EQ(mine->findItem(window->command(), fkCommand), nullptr);
  mine->merge(theirs);
  delete theirs;  // a merged menu that goes leaves ours alone
  EXPECT_EQ(barCaptions(form), "File Edit Help");
  EXPECT_EQ(mine->merged(), nullptr);
}

TEST_F(ControlsTest, TimerFiresWhileEnabled) {
  TForm* form = makeForm();
  auto* timer = new TTimer(form);
  timer->setInterval(10);
  int ticks = 0;
  timer->setOnTimer([&](TComponent*) {
    // The handler turns the timer off on its second tick, so it ticks twice.
    if (++ticks == 2) timer->setEnabled(false);
  });
  // waitUntil gives up after 5000, so a timer that never fires fails the test instead of hanging
  // it.
  EXPECT_TRUE(testApp().waitUntil([&] { return ticks >= 2; }, 5000));
}

TEST_F(ControlsTest, PublishedPropertiesReachTheWidgets) {
  TForm* form = makeForm();
  auto* edit = place<TEdit>(form, 0, 0, 121, 21);
  // Property names are matched without case. Name also sets the widget's object name, which
  // findChild uses.
  setProperty(*edit, "name", std::string("Edit1"));
  EXPECT_EQ(form->widget()->findChild<QWidget*>("Edit1"), edit->widget());
  setProperty(*edit, "TEXT", std::string("500"));
  setProperty(*edit, "color", int64_t{0xECFFFE});
  EXPECT_EQ(edit->text(), "500");
  // The colour value keeps red in its lowest byte: 0xECFFFE shows as red FE, green FF, blue EC.
  EXPECT_EQ(edit->widget()->palette().color(QPalette::Base), QColor(0xFE, 0xFF, 0xEC));
  EXPECT_EQ(std::get<int64_t>(getProperty(*form, "Color")), -2147483633);
  // The form's Color value is written as the identifier clBtnFace.
  EXPECT_EQ(propertyText(*form, *form->classInfo().findProperty("color")), "clBtnFace");
  EXPECT_EQ(edit->className(), "TEdit");
  EXPECT_TRUE(edit->inheritsFrom("TWinControl"));
}

// A panel that acts on its mouse methods and then calls the inherited ones, as the
// program's flat push button does.
class PressPanel : public TPanel {
public:
  using TPanel::TPanel;
  std::vector<std::string> log;

protected:
  void mouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    // The panel changes its bevel and logs before calling the inherited method. After each
    // press-and-release it ends raised.
    setBevelOuter(bvLowered);
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    TPanel::mouseDown(b, s, x, y);
  }
  void mouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    setBevelOuter(bvRaised);
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    TPanel::mouseUp(b, s, x, y);
  }
};

TEST_F(ControlsTest, PanelClicksOnlyWhenReleasedInsideAndSubclassesSeeTheMouseFirst) {
  TForm* form = makeForm();
  auto* panel = place<PressPanel>(form, 10, 10, 80, 25);
  std::vector<std::string> events;
  panel->OnMouseDown = [&](TComponent*, TMouseButton b, TShiftState s, int x, int y) {
    events.push_back(enumToText(mouseButtonType(), b) + " " + setToNames(shiftStateType(), s) +
                     " " + std::to_string(x) + "," + std::to_string(y));
  };
  panel->OnClick = [&](TComponent*) { events.push_back("click"); };
  // The shift state holds both the held key and the pressed button: ssShift,ssLeft.
  QTest::mouseClick(panel->widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::mousePress(panel->widget(), Qt::LeftButton, {}, QPoint(5, 6));
  // 120 is past the panel's width of 80. This release is outside, so no click follows this press.
  QTest::mouseRelease(panel->widget(), Qt::LeftButton, {}, QPoint(120, 6));  // outside
  // The right button reaches OnMouseDown, but no click follows it.
  QTest::mouseClick(panel->widget(), Qt::RightButton, {}, QPoint(1, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"mbLeft ssShift,ssLeft 5,6", "click",
                                              "mbLeft ssLeft 5,6", "mbRight ssRight 1,1"}));
  EXPECT_EQ(panel->log.front(), "down 5,6");
  EXPECT_EQ(panel->bevelOuter(), bvRaised);
}

TEST_F(ControlsTest, KeyPressGetsThePlatformCharacters) {
  TForm* form = makeForm();
  auto* edit = place<TEdit>(form, 0, 0, 121, 21);
  std::vector<int> chars;
  edit->OnKeyPress = [&](TComponent*, char& c) {
    chars.push_back(c);
    if (c == 'q') c = 0;  // swallowed
  };
  // Ctrl+A arrives as character 1 and Return as 13. A q set to 0 is kept out of the text.
  QTest::keyClick(edit->widget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit->widget(), Qt::Key_Return);
  QTest::keyClicks(edit->widget(), "Bq");
  EXPECT_EQ(chars, (std::vector<int>{1, 13, 'B', 'q'}));
  EXPECT_EQ(edit->text(), "B");
}

// A handler's character goes to the control in place of the typed one, past the handlers;
// a form that previews the keys puts its character first.
TEST_F(ControlsTest, KeyPressHandlerMayPutAnotherCharacterInPlace) {
  TForm* form = makeForm();
  auto* edit = place<TEdit>(form, 0, 0, 121, 21);
  std::vector<int> chars;
  edit->OnKeyPress = [&](TComponent*, char& c) {
    chars.push_back(c);
    if (c == 'b') c = 'X';
    // A replacement of 13 types nothing, so c adds no character and the text is "aXd".
    if (c == 'c') c = 13;  // Return types nothing into an edit
  };
  QTest::keyClicks(edit->widget(), "abcd");
  EXPECT_EQ(chars, (std::vector<int>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(edit->text(), "aXd");
  // With KeyPreview on, the form's handler runs first. The edit's handler then sees its f in place
  // of the typed e.
  setProperty(*form, "KeyPreview", PropValue(int64_t{1}));
  form->OnKeyPress = [](TComponent*, char& c) {
    if (c == 'e') c = 'f';
  };
  chars.clear();
  QTest::keyClicks(edit->widget(), "ea");
  EXPECT_EQ(chars, (std::vector<int>{'f', 'a'}));
  EXPECT_EQ(edit->text(), "aXdfa");
}

TEST_F(ControlsTest, MenuIndexMovesAnItemAmongItsSiblings) {
  TForm* form = makeForm();
  auto* menu = new TMainMenu(form);
  std::vector<TMenuItem*> items;
  for (const char* caption : {"A", "B", "C"}) {
    items.push_back(new TMenuItem(form));
    items.back()->setCaption(caption);
    menu->items()->add(items.back());
  }
  auto captions = [&] {
    std::string out;
    for (int i = 0; i < menu->items()->count(); ++i) out += menu->items()->items(i)->caption();
    return out;
  };
  const struct {
    int item, index;
    const char* order;
    int at;
  } cases[] = {{0, 2, "BCA", 2}, {0, -3, "ABC", 0}, {2, 99, "ABC", 2}, {1, 0, "BAC", 0}};
  for (const auto& c : cases) {
    items[static_cast<size_t>(c.item)]->setMenuIndex(c.index);
    EXPECT_EQ(captions(), c.order) << c.item << " to " << c.index;
    EXPECT_EQ(items[static_cast<size_t>(c.item)]->menuIndex(), c.at);
  }
  TMenuItem loose(nullptr);
  // An item in no menu ignores the move and reports -1.
  loose.setMenuIndex(1);
  EXPECT_EQ(loose.menuIndex(), -1);
}

TEST_F(ControlsTest, TabsAskForTheirImagesWhenTheyComeIntoTheRow) {
  TForm* form = makeForm();
  auto* tabs = place<TTabControl>(form, 0, 0, 200, 100);
  std::vector<std::string> asked;
  // Each request passes the tab's number as the starting image. The handler adds 10, so tab 2 gets
  // 12.
  tabs->OnGetImageIndex = [&](TComponent* sender, int tab, int& image) {
    EXPECT_EQ(sender, tabs);
    asked.push_back(std::to_string(tab) + ":" + std::to_string(image));
    image += 10;
  };
  tabs->tabs()->add("a");
  tabs->tabs()->add("b");
  // Adding a tab asks only for that tab. Inserting at 0 asks for it and for every renumbered tab
  // after it, giving 0:0, 1:1, 2:2.
  tabs->tabs()->insert(0, "c");  // the tabs after it have new numbers
  EXPECT_EQ(asked, (std::vector<std::string>{"0:0", "1:1", "0:0", "1:1", "2:2"}));
  EXPECT_EQ(tabs->tabImageIndex(2), 12);
  // Tab 3 does not exist, so -1 is returned.
  EXPECT_EQ(tabs->tabImageIndex(3), -1);

  auto* pages = place<TPageControl>(form, 0, 100, 200, 100);
  asked.clear();
  pages->OnGetImageIndex = [&](TComponent*, int tab, int& image) {
    asked.push_back(std::to_string(tab) + ":" + std::to_string(image));
  };
  auto* one = new TTabSheet(form);
  one->setPageControl(pages);
  auto* two = new TTabSheet(form);
  setProperty(*two, "ImageIndex", PropValue(int64_t{5}));  // no page control yet: asks nothing
  // Joining asks for the row's tabs: 0:0, then the second sheet with its own index 5, as 1:5.
  two->setPageControl(pages);
  one->setCaption("One");
  pages->setActivePage(two);  // a new caption or active page keeps the row
  EXPECT_EQ(asked, (std::vector<std::string>{"0:0", "0:0", "1:5"}));
  // A new ImageIndex asks again for every tab: 0:3, then 1:5. This handler keeps the given value,
  // so tab 0 reports 3.
  setProperty(*one, "ImageIndex", PropValue(int64_t{3}));
  EXPECT_EQ(asked.back(), "1:5");
  EXPECT_EQ(asked[asked.size() - 2], "0:3");
  EXPECT_EQ(pages->tabImageIndex(0), 3);
}

TEST_F(ControlsTest, AHandlerMayFreeItsOwnControl) {
  TForm* form = makeForm();
  auto* button = place<TButton>(form, 0, 0, 75, 25);
  // The handler deletes the control whose click is still being delivered.
  button->OnClick = [&](TComponent*) { delete button; };
  QTest::mouseClick(button->widget(), Qt::LeftButton);
  // The counts are checked after processMessages has run, following each deletion.
  testApp().processMessages();
  EXPECT_EQ(form->controlCount(), 0);
  auto* panel = place<TPanel>(form, 0, 0, 75, 25);
  panel->OnMouseUp = [&](TComponent*, TMouseButton, TShiftState, int, int) { delete panel; };
  QTest::mouseClick(panel->widget(), Qt::LeftButton);
  testApp().processMessages();
  EXPECT_EQ(form->componentCount(), 0);
}

}  // namespace
}  // namespace kgui
