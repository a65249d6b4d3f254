// The settings the platform's designer writes into form descriptions, class by class: each
// line loads, reads back as it was written, is written back by the writer, and where Qt has
// the behaviour it acts on the control. Names no class of the designer has stay refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <string>

#include "platform/classes/form_stream.h"
#include "platform/classes/kept_props.h"
#include "platform/gui/actions.h"
#include "platform/gui/gui_fixture.h"
#include "platform/gui/list_controls.h"
#include "platform/gui/list_view.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/stream_classes.h"
#include "platform/gui/tab_controls.h"
#include "platform/gui/tool_bars.h"
#include "platform/gui/tree_view.h"

namespace kgui {
namespace {

// Fixture for every test below: it runs the shared GUI setup and then registers the stream
// classes, so that the class names used in the descriptions can be built by readComponentText.
class DesignerSettings : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Registration happens in each test's SetUp, before any description is read, so no test
    // depends on another having run first.
    RegisterVCLStreamClasses();
  }
};

// The value of a property path ("HorzScrollBar.Range") as the description writes it; a
// component reference as its name.
std::string readBack(const TPersistent& obj, const std::string& path) {
  // Walks a dotted path one object at a time. For "HorzScrollBar.Range", the single pass of the
  // loop replaces cur with the form's HorzScrollBar object and leaves rest as "Range", which is
  // then looked up on that object.
  const TPersistent* cur = &obj;
  std::string rest = path;
  // Each pass strips the part before the first dot. "IconOptions.AutoArrange" takes one pass and a
  // plain name such as "Sorted" takes none.
  for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1)) {
    PropValue sub = getProperty(*cur, rest.substr(0, dot));
    // Each part before a dot must name a property that holds an object; otherwise std::get throws
    // std::bad_variant_access and the test fails with that exception instead of a comparison.
    cur = std::get<TPersistent*>(sub);
  }
  // Only the last part of the path is looked up by name, in the class info of the object the walk
  // ended on.
  const PropertyInfo* prop = cur->classInfo().findProperty(rest);
  // For an unknown name the result says which property is missing, so the failing EXPECT_EQ in the
  // caller shows it.
  if (!prop) return "(no property " + rest + ")";
  // An object property is written as the name of the component it points to, e.g. "FocusControl =
  // E" reads back "E". No object, or an object that is not a TComponent, reads back as "nil".
  if (prop->kind == PropKind::Class) {
    auto* c = dynamic_cast<TComponent*>(std::get<TPersistent*>(prop->get(*cur)));
    return c ? c->name() : "nil";
  }
  // Every other kind is formatted by propertyText, so strings keep their quotes ("'ComboBox1'")
  // and enums keep their identifiers ("ssFlat").
  return propertyText(*cur, *prop);
}

// What the setting does to the control (X, or the form itself); nil for a setting that is kept only.
using Acts = std::function<void(TForm& form, TControl& x)>;

// One row of the table. A null acts means the row is only checked for loading, reading back and
// writing back.
struct Setting {
  const char* cls;   // the control's class; nil for the form itself
  const char* line;  // as the designer writes it
  // Called after the round trip, on the form that was read first. The second argument is X, or the
  // form itself when the row is for the form or X is no control.
  Acts acts;
};

template <class W>
W* widgetOf(TControl& c) {
  // The cast is unchecked, so the caller must pick a W that matches the class's widget, e.g.
  // QPlainTextEdit for TMemo or QListWidget for TListBox.
  return static_cast<W*>(c.widget());
}

// The tree's node texts in tree order, one blank between them.
std::string treeText(const TTreeView& tree) {
  std::string out;
  // No blank is put before the first text because out is still empty then. Nodes are listed depth
  // first, so children follow their parent: "pear kiwi lime".
  for (const TreeTextLine& line : tree.items()->lines()) out += (out.empty() ? "" : " ") + line.text;
  return out;
}

// The first test runs the rows in table order, each on a fresh form. A class may appear in several
// rows because each row describes one setting alone.
const Setting kSettings[] = {
    // The form.
    {nullptr, "Ctl3D = False", nullptr},
    {nullptr, "AutoSize = True", nullptr},
    {nullptr, "BorderWidth = 4", nullptr},
    {nullptr, "HelpFile = 'kestrin.hlp'", nullptr},
    {nullptr, "DefaultMonitor = dmDesktop", nullptr},
    {nullptr, "HorzScrollBar.Range = 600", nullptr},
    {nullptr, "HorzScrollBar.Visible = False", nullptr},
    {nullptr, "VertScrollBar.Increment = 16", nullptr},
    {nullptr, "VertScrollBar.Style = ssFlat", nullptr},
    {nullptr, "Cursor = crHandPoint",
     [](TForm& form, TControl&) { EXPECT_EQ(form.container()->cursor().shape(), Qt::PointingHandCursor); }},
    {nullptr, "FormStyle = fsStayOnTop",
     [](TForm& form, TControl&) { EXPECT_TRUE(form.widget()->windowFlags() & Qt::WindowStaysOnTopHint); }},
    {nullptr, "AlphaBlend = True",
     [](TForm& form, TControl&) {
       // With AlphaBlend on and AlphaBlendValue not set, the window stays fully opaque.
       EXPECT_DOUBLE_EQ(form.widget()->windowOpacity(), 1.0);
       setProperty(form, "AlphaBlendValue", PropValue(int64_t{51}));
       // 51 out of 255 is 0.2 (51 / 255 = 0.2), so the opacity follows the value scaled to the
       // range 0..1.
       EXPECT_NEAR(form.widget()->windowOpacity(), 0.2, 0.01);
     }},
    {nullptr, "KeyPreview = True",
     [](TForm& form, TControl&) {
       // The form sees the edit's keys first and may swallow them.
       auto* edit = place<TEdit>(&form, 0, 0, 80, 20);
       std::string seen;
       // Records who sees each key, in order, and sets 'b' to 0 so that the edit never receives
       // it.
       form.OnKeyPress = [&](TComponent* sender, char& key) {
         seen += sender == &form ? "form " : "other ";
         if (key == 'b') key = 0;
       };
       edit->OnKeyPress = [&](TComponent*, char&) { seen += "edit "; };
       // Trace: 'a' reaches the form first and then the edit ("form edit "). 'b' reaches the form,
       // is zeroed and stops there ("form "). So seen is "form edit form " and the text is "a".
       QTest::keyClicks(edit->widget(), "ab");
       EXPECT_EQ(seen, "form edit form ");
       EXPECT_EQ(edit->text(), "a");
     }},
    // Every control.
    {"TButton", "Cursor = crHourGlass",
     [](TForm&, TControl& x) { EXPECT_EQ(x.widget()->cursor().shape(), Qt::WaitCursor); }},
    {"TButton", "BiDiMode = bdRightToLeft", nullptr},
    {"TButton", "ParentBiDiMode = False", nullptr},
    {"TPanel", "Ctl3D = False", nullptr},
    {"TPanel", "ParentCtl3D = False", nullptr},
    // Edits, memos, combo boxes and lists.
    {"TEdit", "ImeName = 'Microsoft IME 2002'", nullptr},
    {"TEdit", "ImeMode = imOpen", nullptr},
    {"TEdit", "HideSelection = False", nullptr},
    {"TEdit", "OEMConvert = True", nullptr},
    {"TEdit", "CharCase = ecUpperCase",
     [](TForm&, TControl& x) {
       // With ecUpperCase the typed "ab" is stored as "AB", so the case changes on input rather
       // than only on display.
       QTest::keyClicks(x.widget(), "ab");
       EXPECT_EQ(static_cast<TEdit&>(x).text(), "AB");
     }},
    {"TMemo", "ImeName = 'Microsoft IME 2002'", nullptr},
    {"TMemo", "Alignment = taCenter",
     [](TForm&, TControl& x) {
       // Tested with & because the alignment may also carry a vertical flag next to AlignHCenter.
       EXPECT_TRUE(widgetOf<QPlainTextEdit>(x)->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
     }},
    {"TMemo", "MaxLength = 5",
     [](TForm&, TControl& x) {
       // Only the first five of the seven typed characters are kept. text() ends each line with CR
       // LF, so a one-line memo reads "abcde\r\n".
       QTest::keyClicks(x.widget(), "abcdefg");
       EXPECT_EQ(static_cast<TMemo&>(x).text(), "abcde\r\n");
     }},
    {"TMemo", "WantTabs = True",
     [](TForm&, TControl& x) {
       // With WantTabs the Tab key stays in the memo instead of moving the focus.
       EXPECT_FALSE(widgetOf<QPlainTextEdit>(x)->tabChangesFocus());
       // A memo with no owner and default settings, so the check shows that the setting changed
       // something.
       TMemo plain(nullptr);
       EXPECT_TRUE(widgetOf<QPlainTextEdit>(plain)->tabChangesFocus()) << "a memo starts without tabs";
     }},
    {"TMemo", "WantReturns = False",
     [](TForm& form, TControl& x) {
       // Return goes to the form's default button; Ctrl+Return still breaks the line.
       auto* ok = place<TButton>(&form, 100, 0, 75, 25);
       // Makes the button the one the form's Return goes to.
       ok->setDefault(true);
       int clicks = 0;
       ok->OnClick = [&](TComponent*) { ++clicks; };
       QTest::keyClicks(x.widget(), "a");
       // Trace: 'a' gives one line. Plain Return clicks the button (clicks becomes 1) and adds no
       // line. Ctrl+Return adds the second line without a second click.
       QTest::keyClick(x.widget(), Qt::Key_Return);
       EXPECT_EQ(clicks, 1);
       EXPECT_EQ(static_cast<TMemo&>(x).lines()->count(), 1);
       QTest::keyClick(x.widget(), Qt::Key_Return, Qt::ControlModifier);
       EXPECT_EQ(static_cast<TMemo&>(x).lines()->count(), 2);
       EXPECT_EQ(clicks, 1);
     }},
    {"TComboBox", "ImeMode = imClose", nullptr},
    {"TComboBox", "ItemHeight = 16", nullptr},
    {"TComboBox", "Text = 'ComboBox1'",
     [](TForm&, TControl& x) { EXPECT_EQ(widgetOf<QComboBox>(x)->lineEdit()->text(), "ComboBox1"); }},
    {"TComboBox", "MaxLength = 3",
     [](TForm&, TControl& x) { EXPECT_EQ(widgetOf<QComboBox>(x)->lineEdit()->maxLength(), 3); }},
    {"TComboBox", "Sorted = True",
     [](TForm&, TControl& x) {
       TStrings& items = *static_cast<TComboBox&>(x).items();
       // The sorted list returns the index where each string lands: "b" goes to 0, then "a" goes
       // in before it at 0, then "C" goes to 2 after "b". "C" following "b" shows that the order
       // ignores case, since 'C' sorts before 'a' in ASCII.
       items.add("b");
       EXPECT_EQ(items.add("a"), 0);
       EXPECT_EQ(items.add("C"), 2);
       EXPECT_EQ(items.commaText(), "a,b,C");
     }},
    {"TListBox", "Sorted = True",
     [](TForm&, TControl& x) {
       TStrings& items = *static_cast<TListBox&>(x).items();
       items.add("pear");
       items.add("Apple");
       // "fig" lands between "Apple" and "pear" at index 1, whatever order the strings were added
       // in.
       EXPECT_EQ(items.add("fig"), 1);
       EXPECT_EQ(items.commaText(), "Apple,fig,pear");
     }},
    {"TListBox", "Columns = 2",
     [](TForm&, TControl& x) {
       auto* list = widgetOf<QListWidget>(x);
       // Two columns are shown as wrapped top-to-bottom flow with each grid cell half the viewport
       // wide. The width uses integer division, so a viewport 201 wide gives cells 100 wide.
       EXPECT_TRUE(list->isWrapping());
       EXPECT_EQ(list->flow(), QListView::TopToBottom);
       EXPECT_EQ(list->gridSize().width(), list->viewport()->width() / 2);
     }},
    {"TListBox", "BorderStyle = bsNone",
     [](TForm&, TControl& x) { EXPECT_EQ(widgetOf<QListWidget>(x)->frameShape(), QFrame::NoFrame); }},
    {"TListBox", "Style = lbOwnerDrawFixed", nullptr},
    {"TListBox", "IntegralHeight = True", nullptr},
    {"TListBox", "TabWidth = 8", nullptr},
    {"TListBox", "ImeName = 'Microsoft IME 2002'", nullptr},
    // Labels and buttons.
    {"TLabel", "Layout = tlCenter",
     [](TForm&, TControl& x) { EXPECT_TRUE(widgetOf<QLabel>(x)->alignment() & Qt::AlignVCenter); }},
    {"TLabel", "Transparent = True", nullptr},
    {"TLabel", "ShowAccelChar = False",
     [](TForm&, TControl& x) {
       // With ShowAccelChar off the caption reaches the QLabel unchanged, so the ampersand is
       // shown as a character.
       x.setCaption("R&D");
       EXPECT_EQ(widgetOf<QLabel>(x)->text(), "R&D");
     }},
    {"TLabel", "FocusControl = E",
     [](TForm& form, TControl& x) {
       // The accelerator mark shows and leads to the edit.
       auto* edit = dynamic_cast<TEdit*>(form.findComponent("E"));
       // E is found because describe puts an edit named E beside every control.
       ASSERT_NE(edit, nullptr);
       // FocusControl becomes the QLabel buddy, and Qt gives a label with a buddy a mnemonic from
       // its "&".
       EXPECT_EQ(widgetOf<QLabel>(x)->buddy(), edit->widget());
       x.setCaption("&Name");
       EXPECT_EQ(widgetOf<QLabel>(x)->text(), "&Name");
     }},
    {"TCheckBox", "Alignment = taLeftJustify",
     [](TForm&, TControl& x) { EXPECT_EQ(x.widget()->layoutDirection(), Qt::RightToLeft); }},
    {"TRadioButton", "Alignment = taLeftJustify",
     [](TForm&, TControl& x) { EXPECT_EQ(x.widget()->layoutDirection(), Qt::RightToLeft); }},
    // Panels and bars.
    {"TPanel", "BorderStyle = bsSingle", nullptr},
    {"TPanel", "BorderWidth = 2", nullptr},
    {"TPanel", "FullRepaint = False", nullptr},
    {"TPanel", "ParentBackground = False", nullptr},
    {"TStatusBar", "SizeGrip = False", nullptr},
    {"TStatusBar", "AutoHint = True", nullptr},
    {"TToolBar", "Caption = 'ToolBar1'", nullptr},
    {"TToolBar", "Images = ImageList1", nullptr},
    {"TProgressBar", "Smooth = True", nullptr},
    {"TProgressBar", "Orientation = pbVertical",
     [](TForm&, TControl& x) { EXPECT_EQ(widgetOf<QProgressBar>(x)->orientation(), Qt::Vertical); }},
    {"TUpDown", "Orientation = udHorizontal",
     [](TForm&, TControl& x) {
       // The up-down's two arrow buttons are children named "up" and "down". A null result here
       // would crash the row rather than fail it.
       auto* up = x.widget()->findChild<QToolButton*>("up");
       auto* down = x.widget()->findChild<QToolButton*>("down");
       EXPECT_EQ(up->arrowType(), Qt::RightArrow);
       // Horizontal orientation puts "down" to the left of "up" and gives both the control's full
       // height.
       EXPECT_LT(down->x(), up->x());
       EXPECT_EQ(up->height(), x.height());
     }},
    {"TSplitter", "ResizeStyle = rsUpdate", nullptr},
    {"TSplitter", "Beveled = True", nullptr},
    // Tabs and pages.
    {"TPageControl", "MultiLine = True", nullptr},
    {"TPageControl", "Style = tsButtons", nullptr},
    {"TTabControl", "TabPosition = tpBottom",
     [](TForm& form, TControl& x) {
       // The tab control starts with no tabs, so one is added to have a rectangle to measure.
       auto& tabs = static_cast<TTabControl&>(x);
       tabs.tabs()->add("One");
       form.show();  // the bar takes its size
       const TRect tab = tabs.tabRect(0);
       // The tab sits on the bottom edge, and the display area ends at or above the tab's top.
       EXPECT_EQ(tab.bottom, x.height());
       EXPECT_LE(tabs.displayRect().bottom, tab.top);
     }},
    {"TPageControl", "TabPosition = tpLeft",
     [](TForm& form, TControl& x) {
       auto& pages = static_cast<TPageControl&>(x);
       // The sheet is owned by the page control and is put on it with setPageControl, which gives
       // the page control its first and only tab.
       auto* sheet = new TTabSheet(&pages);
       sheet->setPageControl(&pages);
       sheet->setCaption("One");
       form.show();
       const TRect tab = pages.tabRect(0);
       // With the tabs on the left, the tab starts at x 0 and the sheet starts at or right of the
       // tab's right edge.
       EXPECT_EQ(tab.left, 0);
       EXPECT_GE(sheet->left(), tab.right);
     }},
    // Trees and lists.
    {"TTreeView", "HideSelection = False", nullptr},
    {"TTreeView", "ShowRoot = False",
     [](TForm&, TControl& x) { EXPECT_FALSE(widgetOf<QTreeView>(x)->rootIsDecorated()); }},
    {"TTreeView", "RowSelect = True",
     [](TForm&, TControl& x) { EXPECT_TRUE(x.widget()->styleSheet().contains("show-decoration-selected: 1")); }},
    {"TListView", "SortType = stText",
     [](TForm&, TControl& x) {
       auto& list = static_cast<TListView&>(x);
       // Adding "b" then "a" leaves "a" first, so the list sorts on each add.
       list.items()->add()->setCaption("b");
       list.items()->add()->setCaption("a");
       EXPECT_EQ(list.items()->item(0)->caption(), "a");
     }},
    {"TListView", "RowSelect = True", nullptr},
    {"TTabSheet", "ImageIndex = 2", nullptr},
    // Components that are no controls.
    {"TFontDialog", "Options = [fdEffects, fdApplyButton]", nullptr},
    {"TFontDialog", "MinFontSize = 8", nullptr},
    // More of the designer's settings, kept only.
    {"TButton", "WordWrap = True", nullptr},
    {"TComboBox", "AutoComplete = False", nullptr},
    {"TUpDown", "ArrowKeys = False", nullptr},
    {"TUpDown", "Thousands = False", nullptr},
    {"TTabControl", "TabWidth = 60", nullptr},
    {"TTabControl", "HotTrack = True", nullptr},
    {"TPageControl", "HotTrack = True", nullptr},
    {"TTabSheet", "Highlighted = True", nullptr},
    {"TToolBar", "List = True", nullptr},
    {"TToolButton", "MenuItem = N1", nullptr},
    {"TCheckListBox", "Flat = False", nullptr},
    {"TListView", "HideSelection = False", nullptr},
    {"TListView", "HotTrack = True", nullptr},
    {"TListView", "FlatScrollBars = True", nullptr},
    {"TListView", "IconOptions.AutoArrange = True", nullptr},
    {"TTreeView", "ShowLines = False", nullptr},
    {"TTreeView", "AutoExpand = True", nullptr},
    {"TOpenDialog", "HelpContext = 12", nullptr},
    {"TSaveDialog", "HelpContext = 12", nullptr},
    {"TFontDialog", "HelpContext = 12", nullptr},
    {"TReplaceDialog", "HelpContext = 12", nullptr},
    // ... and those that act.
    {"TSpinEdit", "EditorEnabled = False",
     [](TForm&, TControl& x) {
       // Typing changes nothing; the arrow keys still step.
       auto& spin = static_cast<TSpinEdit&>(x);
       // With the editor disabled the typed "7" is dropped and the value stays at 0. Key_Up still
       // steps it to 1.
       QTest::keyClicks(x.widget(), "7");
       EXPECT_EQ(spin.value(), 0);
       QTest::keyClick(x.widget(), Qt::Key_Up);
       EXPECT_EQ(spin.value(), 1);
       // A spin edit without the setting accepts typing, which shows the row's effect.
       TSpinEdit typed(nullptr);
       QTest::keyClicks(typed.widget(), "7");
       EXPECT_EQ(typed.value(), 7) << "a spin edit starts with its editor enabled";
     }},
    {"TListView", "ColumnClick = False",
     [](TForm& form, TControl& x) {
       // A click on a column's header is no column click until ColumnClick is set again.
       auto& list = static_cast<TListView&>(x);
       // Only the report style shows a header, so it is set before the column is added and the
       // form is shown.
       list.setViewStyle(vsReport);
       list.columns()->add()->setCaption("Name");
       int clicks = 0;
       list.OnColumnClick = [&](TComponent*, TListColumn*) { ++clicks; };
       form.show();
       QHeaderView* header = x.widget()->findChild<QHeaderView*>();
       ASSERT_NE(header, nullptr);
       // The point (5, 5) lies inside the first header section, which is the only column here.
       QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
       EXPECT_EQ(clicks, 0);
       // ColumnClick is a boolean set through the integer 1, the way the property system takes it.
       // From then on the same click counts.
       setProperty(list, "ColumnClick", PropValue(int64_t{1}));
       QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
       EXPECT_EQ(clicks, 1);
     }},
    {"TTreeView", "SortType = stText",
     [](TForm&, TControl& x) {
       // The nodes stay in text order as they come and as their texts change; inside an
       // update block they are sorted once, at its end.
       auto& tree = static_cast<TTreeView&>(x);
       TTreeNodes& nodes = *tree.items();
       // Trace of the sorted tree. Adding "pear" and then "apple" gives "apple pear". "kiwi" is
       // added last and "lime" first under pear, yet the children read "kiwi lime". Renaming apple
       // to "quince" moves it after pear.
       TTreeNode* pear = nodes.add(nullptr, "pear");
       TTreeNode* apple = nodes.add(nullptr, "apple");
       nodes.addChild(pear, "kiwi");
       nodes.addChildFirst(pear, "lime");
       EXPECT_EQ(treeText(tree), "apple pear kiwi lime");
       apple->setText("quince");
       EXPECT_EQ(treeText(tree), "pear kiwi lime quince");
       // Inside the update block "fig" stays where it was appended, at the end. endUpdate sorts
       // once and moves it first.
       nodes.beginUpdate();
       nodes.add(nullptr, "fig");
       EXPECT_EQ(treeText(tree), "pear kiwi lime quince fig");
       nodes.endUpdate();
       EXPECT_EQ(treeText(tree), "fig pear kiwi lime quince");
       // SortType is turned off through its integer value, after which "date" is left at the end.
       setProperty(tree, "SortType", PropValue(int64_t{stNone}));
       nodes.add(nullptr, "date");
       EXPECT_EQ(treeText(tree), "fig pear kiwi lime quince date");
     }},
};

// The description of one setting: on the form itself, or on a control X beside an edit E.
std::string describe(const Setting& s) {
  // A form row puts its line straight inside object F, indented two blanks.
  if (!s.cls) return std::string("object F: TForm\r\n  ") + s.line + "\r\nend\r\n";
  // A control row nests X inside the form with its setting four blanks in.
  std::string x = std::string("  object X: ") + s.cls + "\r\n    " + s.line + "\r\n  end\r\n";
  // A tab sheet lies on a page control, a tool button on a tool bar.
  const std::string cls = s.cls;
  // Only TTabSheet and TToolButton get an extra parent, P. Every other class sits directly on the
  // form.
  const char* holder = cls == "TTabSheet" ? "TPageControl" : cls == "TToolButton" ? "TToolBar" : nullptr;
  // The last seven characters cut off are X's closing "  end\r\n" (two blanks, "end", CR, LF). X's
  // first line gains two blanks and is closed again at the deeper level, and P is then closed. For
  // "ImageIndex = 2" the setting stays four blanks in, which is why the caller searches for the
  // line behind a single blank rather than at a fixed indent.
  if (holder) x = std::string("  object P: ") + holder + "\r\n  " + x.substr(0, x.size() - 7) + "    end\r\n  end\r\n";
  // E comes before X in every control description, so a reference such as FocusControl = E names a
  // sibling that exists.
  return "object F: TForm\r\n  object E: TEdit\r\n  end\r\n" + x + "end\r\n";
}

TEST_F(DesignerSettings, EachLoadsReadsBackIsWrittenBackAndActs) {
  for (const Setting& s : kSettings) {
    // The label gives each row's class and line, so a failure names the row it came from.
    SCOPED_TRACE(std::string(s.cls ? s.cls : "TForm") + " " + s.line);
    TForm form(nullptr);
    const std::string text = describe(s);
    // readComponentText returns an empty string on success and the error message otherwise, which
    // the refusal test compares against.
    ASSERT_EQ(readComponentText(form, text), "") << text;
    TComponent* x = s.cls ? form.findComponent("X") : &form;
    ASSERT_NE(x, nullptr);
    const std::string line = s.line;
    // The line is split at " = ". For "HorzScrollBar.Range = 600" the path is
    // "HorzScrollBar.Range" and the expected text is "600". Quoted values keep their quotes on
    // both sides.
    const size_t eq = line.find(" = ");
    EXPECT_EQ(readBack(*x, line.substr(0, eq)), line.substr(eq + 3));
    const std::string saved = writeComponentText(form);
    // The single blank before the line lets the search match at any indent, which matters for rows
    // nested under P.
    EXPECT_NE(saved.find(" " + line + "\r\n"), std::string::npos) << saved;
    TForm again(nullptr);
    ASSERT_EQ(readComponentText(again, saved), "") << saved;
    // Reading the saved text into a second form and writing it again must give the same text, so
    // the writer's output reads back to itself.
    EXPECT_EQ(writeComponentText(again), saved);
    // A dialog such as TFontDialog is no TControl. For such rows acts is null, and the form is
    // passed in X's place.
    auto* control = dynamic_cast<TControl*>(x);  // a dialog is no control
    if (s.acts) s.acts(form, control ? *control : form);
  }
}

// Names no class of the designer has: the whole description is refused.
TEST_F(DesignerSettings, NamesOutsideTheDesignersClassesAreRefused) {
  // Each case pairs the inner part of a form description with the exact message it must fail with.
  // The cases cover unknown names, properties put on a class that lacks them, unknown
  // sub-properties, a quoted string where an event, reference or integer belongs, a list mixing
  // kinds, and a label pointing at itself.
  const std::pair<const char*, const char*> cases[] = {
      {"  object X: TEdit\r\n    ImeNames = 'x'\r\n  end\r\n", "Property ImeNames does not exist"},
      {"  object X: TEdit\r\n    Sorted = True\r\n  end\r\n", "Property Sorted does not exist"},
      {"  object X: TLabel\r\n    Ctl3D = False\r\n  end\r\n", "Property Ctl3D does not exist"},
      {"  object X: TButton\r\n    WantTabs = True\r\n  end\r\n", "Property WantTabs does not exist"},
      {"  HorzScrollBar.Bogus = 1\r\n", "Property HorzScrollBar.Bogus does not exist"},
      {"  Icon.Bogus = {00}\r\n", "Property Icon.Bogus does not exist"},
      {"  object X: TButton\r\n    OnClick = 'Button1Click'\r\n  end\r\n", "Invalid property value"},
      {"  object X: TToolBar\r\n    Images = 'ImageList1'\r\n  end\r\n", "Invalid property value"},
      {"  object X: TTimer\r\n    Left = '8'\r\n  end\r\n", "Invalid property value"},
      {"  object X: TPanel\r\n    DesignSize = (\r\n      1\r\n      'x')\r\n  end\r\n", "Invalid property value"},
      {"  object X: TLabel\r\n    FocusControl = X\r\n  end\r\n", "Invalid property value"},
  };
  for (const auto& [inner, message] : cases) {
    TForm form(nullptr);
    // Each case is wrapped in "object F: TForm" and "end" the same way describe builds its text.
    EXPECT_EQ(readComponentText(form, std::string("object F: TForm\r\n") + inner + "end\r\n"), message) << inner;
    // A refused description leaves no component on the form, not even one read before the bad
    // line.
    EXPECT_EQ(form.componentCount(), 0);
  }
}

// The designer's icon (an icon file's bytes) becomes the window's icon and is written back
// as it was read.
TEST_F(DesignerSettings, TheFormsIconIsShownAndWrittenBack) {
  // The braces hold the icon's bytes over several lines. The write-back check looks for the whole
  // block, line breaks and indentation included.
  const std::string data =
      "  Icon.Data = {\r\n"
      "    0000010001000202000001002000400000001600000028000000020000000400\r\n"
      "    000001002000000000001800000000000000000000000000000000000000FF00\r\n"
      "    00FFFF0000FFFF0000FFFF0000FF0000000000000000}\r\n";
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, "object F: TForm\r\n" + data + "end\r\n"), "");
  // A non-null window icon shows that the bytes were turned into an icon rather than only kept.
  EXPECT_FALSE(form.widget()->windowIcon().isNull());
  // The form is written twice, once for the check and once for the failure message.
  EXPECT_NE(writeComponentText(form).find(data), std::string::npos) << writeComponentText(form);
}

// A page control's TabIndex, read before its pages, shows the page of that tab once they are read.
TEST_F(DesignerSettings, APageControlsTabIndexWaitsForItsPages) {
  TForm form(nullptr);
  // TabIndex = 1 comes before either sheet exists, so it can only take effect once both sheets
  // have been read.
  ASSERT_EQ(readComponentText(form, "object F: TForm\r\n  object P: TPageControl\r\n    TabIndex = 1\r\n"
                                    "    object A: TTabSheet\r\n    end\r\n    object B: TTabSheet\r\n    end\r\n"
                                    "  end\r\nend\r\n"),
            "");
  auto* pages = dynamic_cast<TPageControl*>(form.findComponent("P"));
  ASSERT_NE(pages, nullptr);
  // Index 1 is the second sheet, B, which is the page shown after loading.
  EXPECT_EQ(pages->activePage(), form.findComponent("B"));
  // TabIndex is written back at its own indent inside P.
  EXPECT_NE(writeComponentText(form).find("    TabIndex = 1\r\n"), std::string::npos);
}


// Lines joined as a description is written, each ending in CR LF.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  // The last line also gets CR LF, matching the descriptions that describe builds.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// A form as the designer writes one with the linked actions, menus and docking events it
// offers: every line loads, the saved text holds each of them and reads back to itself.
const std::vector<std::string> kDesignerForm = {
    "object Form1: TForm",
    "  Caption = 'Designer'",
    "  Menu = MainMenu1",
    "  OnEndDock = FormEndDock",
    "  OnGetSiteInfo = FormGetSiteInfo",
    "  OnUnDock = FormUnDock",
    "  object Label1: TLabel",
    "    Caption = 'Name'",
    "    OnEndDock = Label1EndDock",
    "  end",
    "  object Edit1: TEdit",
    "    TabOrder = 0",
    "    Text = '0'",
    "    OnEndDock = Edit1EndDock",
    "  end",
    "  object UpDown1: TUpDown",
    "    ArrowKeys = False",
    "    Associate = Edit1",
    "    TabOrder = 1",
    "    Thousands = False",
    "  end",
    "  object Memo1: TMemo",
    "    TabOrder = 2",
    "    OnEndDock = Memo1EndDock",
    "  end",
    "  object Button1: TButton",
    "    Action = ActOpen",
    "    TabOrder = 3",
    "    WordWrap = True",
    "    OnEndDock = Button1EndDock",
    "  end",
    "  object CheckBox1: TCheckBox",
    "    Action = ActWrap",
    "    Caption = 'Wrap lines'",
    "    TabOrder = 4",
    "    OnEndDock = CheckBox1EndDock",
    "  end",
    "  object RadioButton1: TRadioButton",
    "    Action = ActOpen",
    "    Caption = 'Open it'",
    "    TabOrder = 5",
    "    OnEndDock = RadioButton1EndDock",
    "  end",
    "  object ListBox1: TListBox",
    "    TabOrder = 6",
    "    OnEndDock = ListBox1EndDock",
    "  end",
    "  object CheckListBox1: TCheckListBox",
    "    Flat = False",
    "    TabOrder = 7",
    "    OnEndDock = CheckListBox1EndDock",
    "  end",
    "  object ComboBox1: TComboBox",
    "    AutoComplete = False",
    "    TabOrder = 8",
    "    OnEndDock = ComboBox1EndDock",
    "  end",
    "  object SpinEdit1: TSpinEdit",
    "    EditorEnabled = False",
    "    MaxValue = 0",
    "    MinValue = 0",
    "    TabOrder = 9",
    "    Value = 0",
    "  end",
    "  object GroupBox1: TGroupBox",
    "    Caption = 'Group'",
    "    TabOrder = 10",
    "    OnEndDock = GroupBox1EndDock",
    "    OnGetSiteInfo = GroupBox1GetSiteInfo",
    "    OnUnDock = GroupBox1UnDock",
    "  end",
    "  object RadioGroup1: TRadioGroup",
    "    Caption = 'Radio'",
    "    TabOrder = 11",
    "    OnEndDock = RadioGroup1EndDock",
    "  end",
    "  object Panel1: TPanel",
    "    TabOrder = 12",
    "    OnEndDock = Panel1EndDock",
    "    OnGetSiteInfo = Panel1GetSiteInfo",
    "    OnUnDock = Panel1UnDock",
    "  end",
    "  object Image1: TImage",
    "    OnEndDock = Image1EndDock",
    "  end",
    "  object ProgressBar1: TProgressBar",
    "    TabOrder = 13",
    "    OnEndDock = ProgressBar1EndDock",
    "  end",
    "  object TabControl1: TTabControl",
    "    HotTrack = True",
    "    TabOrder = 14",
    "    TabWidth = 60",
    "    Tabs.Strings = (",
    "      'One'",
    "      'Two')",
    "    TabIndex = 0",
    "    OnEndDock = TabControl1EndDock",
    "    OnGetSiteInfo = TabControl1GetSiteInfo",
    "    OnUnDock = TabControl1UnDock",
    "  end",
    "  object PageControl1: TPageControl",
    "    ActivePage = TabSheet1",
    "    HotTrack = True",
    "    TabOrder = 15",
    "    OnEndDock = PageControl1EndDock",
    "    OnGetSiteInfo = PageControl1GetSiteInfo",
    "    OnUnDock = PageControl1UnDock",
    "    object TabSheet1: TTabSheet",
    "      Caption = 'Page'",
    "      Highlighted = True",
    "    end",
    "  end",
    "  object TreeView1: TTreeView",
    "    AutoExpand = True",
    "    Indent = 19",
    "    ShowLines = False",
    "    SortType = stText",
    "    TabOrder = 16",
    "    OnAdvancedCustomDraw = TreeView1AdvancedCustomDraw",
    "    OnAdvancedCustomDrawItem = TreeView1AdvancedCustomDrawItem",
    "    OnCustomDraw = TreeView1CustomDraw",
    "    OnCustomDrawItem = TreeView1CustomDrawItem",
    "    OnEndDock = TreeView1EndDock",
    "    OnGetImageIndex = TreeView1GetImageIndex",
    "    OnGetSelectedIndex = TreeView1GetSelectedIndex",
    "  end",
    "  object ListView1: TListView",
    "    Columns = <",
    "      item",
    "        Caption = 'Name'",
    "      end>",
    "    ColumnClick = False",
    "    FlatScrollBars = True",
    "    HideSelection = False",
    "    HotTrack = True",
    "    IconOptions.AutoArrange = True",
    "    TabOrder = 17",
    "    ViewStyle = vsReport",
    "    OnEndDock = ListView1EndDock",
    "  end",
    "  object CoolBar1: TCoolBar",
    "    Bands = <>",
    "    OnEndDock = CoolBar1EndDock",
    "    OnGetSiteInfo = CoolBar1GetSiteInfo",
    "    OnUnDock = CoolBar1UnDock",
    "  end",
    "  object ToolBar1: TToolBar",
    "    List = True",
    "    ShowCaptions = True",
    "    TabOrder = 18",
    "    OnEndDock = ToolBar1EndDock",
    "    OnGetSiteInfo = ToolBar1GetSiteInfo",
    "    OnUnDock = ToolBar1UnDock",
    "    object ToolButton1: TToolButton",
    "      Action = ActOpen",
    "      OnEndDock = ToolButton1EndDock",
    "    end",
    "    object ToolButton2: TToolButton",
    "      Caption = 'Large'",
    "      MenuItem = Large1",
    "    end",
    "  end",
    "  object StatusBar1: TStatusBar",
    "    Action = ActStatus",
    "    Panels = <>",
    "    SimplePanel = False",
    "    OnEndDock = StatusBar1EndDock",
    "  end",
    "  object MainMenu1: TMainMenu",
    "    object File1: TMenuItem",
    "      Caption = 'File'",
    "      object Open1: TMenuItem",
    "        Action = ActOpen",
    "        Default = True",
    "      end",
    "      object N1: TMenuItem",
    "        Break = mbBarBreak",
    "        Caption = '-'",
    "      end",
    "      object Small1: TMenuItem",
    "        AutoCheck = True",
    "        Caption = 'Small'",
    "        Checked = True",
    "        GroupIndex = 1",
    "        ImageIndex = 2",
    "        RadioItem = True",
    "      end",
    "      object Large1: TMenuItem",
    "        AutoCheck = True",
    "        Caption = 'Large'",
    "        GroupIndex = 1",
    "        ImageIndex = 3",
    "        RadioItem = True",
    "      end",
    "    end",
    "  end",
    "  object ActionList1: TActionList",
    "    object ActOpen: TAction",
    "      Caption = 'Open'",
    "      Category = 'File'",
    "      ImageIndex = 0",
    "      SecondaryShortCuts.Strings = (",
    "        'Shift+F5'",
    "        'Alt+BkSp')",
    "      ShortCut = 16463",
    "      OnExecute = ActOpenExecute",
    "    end",
    "    object ActWrap: TAction",
    "      Caption = 'Wrap'",
    "      Category = 'View'",
    "    end",
    "    object ActStatus: TAction",
    "      Caption = 'Status'",
    "    end",
    "  end",
    "  object OpenDialog1: TOpenDialog",
    "    HelpContext = 10",
    "  end",
    "  object SaveDialog1: TSaveDialog",
    "    HelpContext = 11",
    "  end",
    "  object FontDialog1: TFontDialog",
    "    HelpContext = 12",
    "  end",
    "  object FindDialog1: TFindDialog",
    "    HelpContext = 13",
    "  end",
    "  object ReplaceDialog1: TReplaceDialog",
    "    HelpContext = 14",
    "  end",
    "end"};

TEST_F(DesignerSettings, AFormWithLinkedActionsMenusAndDockingEventsLoadsAndSavesEveryLine) {
  TForm form(nullptr);
  // The whole designer form must load with no error before anything is checked.
  ASSERT_EQ(readComponentText(form, crlf(kDesignerForm)), "");
  const std::string saved = writeComponentText(form);
  for (const std::string& line : kDesignerForm)
    EXPECT_NE(saved.find(line + "\r\n"), std::string::npos) << line << "\n" << saved;
  TForm again(nullptr);
  ASSERT_EQ(readComponentText(again, saved), "");
  // The saved text reads back into a second form and is written out identically.
  EXPECT_EQ(writeComponentText(again), saved);

  // The links are made: a control without a caption of its own shows its action's, one
  // with a caption of its own keeps it.
  auto* open = dynamic_cast<TAction*>(form.findComponent("ActOpen"));
  ASSERT_NE(open, nullptr);
  // The short cut is kept as the number the description gives.
  EXPECT_EQ(open->shortCut(), 16463);
  for (const char* name : {"Button1", "RadioButton1", "ToolButton1"})
    EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent(name)).action(), open) << name;
  EXPECT_EQ(dynamic_cast<TMenuItem&>(*form.findComponent("Open1")).linkedAction(), open);
  EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent("StatusBar1")).action(), form.findComponent("ActStatus"));
  // Button1 has no caption of its own and shows ActOpen's 'Open'. RadioButton1 keeps 'Open it',
  // and CheckBox1 keeps 'Wrap lines' rather than ActWrap's 'Wrap'.
  EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent("Button1")).caption(), "Open");
  EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent("RadioButton1")).caption(), "Open it");
  EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent("CheckBox1")).caption(), "Wrap lines");
  EXPECT_EQ(dynamic_cast<TMenuItem&>(*form.findComponent("Open1")).caption(), "Open");
}

// A menu item shown in a popup menu, clicked by the mouse.
void clickMenuItem(TPopupMenu& menu, TMenuItem& item) {
  // Pops the menu up at screen point (10, 10). The open QMenu is found as the application's active
  // popup.
  menu.popup(10, 10);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // ASSERT_NE only leaves this helper; the test that called it goes on and fails on its own
  // checks.
  ASSERT_NE(shown, nullptr);
  // The click lands in the middle of the item's QAction, so the item must have visible geometry in
  // the shown menu.
  QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, shown->actionGeometry(item.action()).center());
  // A click that does not close the menu would leave the popup open for the next click, so it is
  // hidden here.
  if (shown->isVisible()) shown->hide();
}

// Controls and menu items linked in a description run their action when clicked (nothing of
// their own being assigned), and the links made later take the action's caption.
TEST_F(DesignerSettings, LinkedActionsRunWhenTheirControlsAreClicked) {
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, crlf({"object F: TForm",
                                          "  object B: TButton",
                                          "    Action = A",
                                          "  end",
                                          "  object C: TCheckBox",
                                          "    Action = A",
                                          "    Caption = 'Own'",
                                          "  end",
                                          "  object T: TToolBar",
                                          "    object TB: TToolButton",
                                          "      Action = A",
                                          "    end",
                                          "  end",
                                          "  object P: TPopupMenu",
                                          "    object M: TMenuItem",
                                          "      Action = A",
                                          "    end",
                                          "  end",
                                          "  object L: TActionList",
                                          "    object A: TAction",
                                          "      Caption = 'Open'",
                                          "    end",
                                          "  end",
                                          "end"})),
            "");
  auto& action = dynamic_cast<TAction&>(*form.findComponent("A"));
  std::string ran;
  // OnExecute is assigned after loading. No control has a click handler of its own, so only the
  // action can add "run ".
  action.OnExecute = [&](TComponent*) { ran += "run "; };
  // The form is shown so that its widgets take mouse clicks.
  form.show();
  for (const char* name : {"B", "C", "TB"}) {
    SCOPED_TRACE(name);
    auto& control = dynamic_cast<TControl&>(*form.findComponent(name));
    // (4, 4) lies inside each of B, C and TB.
    QTest::mouseClick(control.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // Each click runs the action once, and ran is cleared so the next control is counted on its
    // own.
    EXPECT_EQ(ran, "run ");
    ran.clear();
  }
  clickMenuItem(dynamic_cast<TPopupMenu&>(*form.findComponent("P")), dynamic_cast<TMenuItem&>(*form.findComponent("M")));
  EXPECT_EQ(ran, "run ");
  // C kept its own caption 'Own' after loading and after being clicked.
  EXPECT_EQ(dynamic_cast<TControl&>(*form.findComponent("C")).caption(), "Own");
  auto* later = place<TButton>(&form, 0, 100, 75, 25);
  later->setCaption("Later");
  // A link made after loading replaces the button's own "Later" with the action's caption, unlike
  // C's link made while reading.
  setProperty(*later, "Action", PropValue(static_cast<TPersistent*>(&action)));
  EXPECT_EQ(later->caption(), "Open");
}

// An action's ShortCut and SecondaryShortCuts run it when pressed in its form's window,
// while it is enabled; other keys and other windows leave it alone.
TEST_F(DesignerSettings, AnActionsShortCutsRunItInItsFormsWindow) {
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, crlf({"object F: TForm",
                                          "  object E: TEdit",
                                          "  end",
                                          "  object L: TActionList",
                                          "    object A: TAction",
                                          "      SecondaryShortCuts.Strings = (",
                                          "        'Shift+F5'",
                                          "        'Alt+PgDn')",
                                          "      ShortCut = 16467",
                                          "    end",
                                          "  end",
                                          "end"})),
            "");
  auto& action = dynamic_cast<TAction&>(*form.findComponent("A"));
  int runs = 0;
  action.OnExecute = [&](TComponent*) { ++runs; };
  auto* edit = dynamic_cast<TEdit*>(form.findComponent("E"));
  form.show();
  // The form's window must be active for its short cuts to be matched.
  QApplication::setActiveWindow(form.widget());
  edit->setFocus();
  // The primary ShortCut, pressed here as Ctrl+S, runs the action once.
  QTest::keyClick(edit->widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
  // Each secondary short cut, 'Shift+F5' and 'Alt+PgDn', runs it once more.
  QTest::keyClick(edit->widget(), Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(runs, 2);
  QTest::keyClick(edit->widget(), Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(runs, 3);
  // A plain "s" is no short cut. It goes into the edit, and runs stays 3.
  QTest::keyClicks(edit->widget(), "s");
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(edit->text(), "s");
  // While the action is disabled its short cut does nothing.
  action.setEnabled(false);
  QTest::keyClick(edit->widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(runs, 3);
  action.setEnabled(true);
  TForm other(nullptr);
  auto* other_edit = place<TEdit>(&other, 0, 0, 80, 20);
  other.show();
  // With another form's window active, the same keys in that form's edit leave F's action alone.
  QApplication::setActiveWindow(other.widget());
  QTest::keyClick(other_edit->widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(runs, 3);
}

// Radio items check one of their GroupIndex among their siblings; AutoCheck makes a click
// check the item (a radio item) or turn its check over; the default item shows in bold.
TEST_F(DesignerSettings, RadioItemsCheckOneOfTheirGroupWhenClicked) {
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, crlf({"object F: TForm",
                                          "  object P: TPopupMenu",
                                          "    object Small: TMenuItem",
                                          "      AutoCheck = True",
                                          "      Checked = True",
                                          "      GroupIndex = 1",
                                          "      RadioItem = True",
                                          "    end",
                                          "    object Large: TMenuItem",
                                          "      AutoCheck = True",
                                          "      GroupIndex = 1",
                                          "      RadioItem = True",
                                          "    end",
                                          "    object Sorted: TMenuItem",
                                          "      AutoCheck = True",
                                          "      Checked = True",
                                          "      GroupIndex = 2",
                                          "      RadioItem = True",
                                          "    end",
                                          "    object Wrap: TMenuItem",
                                          "      AutoCheck = True",
                                          "    end",
                                          "    object Plain: TMenuItem",
                                          "      Default = True",
                                          "    end",
                                          "  end",
                                          "end"})),
            "");
  auto& menu = dynamic_cast<TPopupMenu&>(*form.findComponent("P"));
  // Looks up a menu item by name. dynamic_cast to a reference throws std::bad_cast if the name is
  // not a TMenuItem.
  auto item = [&](const char* name) -> TMenuItem& { return dynamic_cast<TMenuItem&>(*form.findComponent(name)); };
  // Each item gets its own name as its caption.
  for (const char* name : {"Small", "Large", "Sorted", "Wrap", "Plain"}) item(name).setCaption(name);
  // One character per item in a fixed order: "x" for checked and "-" for not checked.
  auto checks = [&] {
    std::string out;
    for (const char* name : {"Small", "Large", "Sorted", "Wrap", "Plain"})
      out += std::string(item(name).checked() ? "x" : "-");
    return out;
  };
  // As loaded: Small and Sorted are checked and nothing else is.
  EXPECT_EQ(checks(), "x-x--");
  const std::pair<const char*, const char*> clicks[] = {
      {"Large", "-xx--"}, {"Large", "-xx--"}, {"Small", "x-x--"}, {"Wrap", "x-xx-"}, {"Wrap", "x-x--"}, {"Plain", "x-x--"}};
  for (const auto& [name, after] : clicks) {
    clickMenuItem(menu, item(name));
    EXPECT_EQ(checks(), after) << "after a click on " << name;
  }
  // Checking in code keeps the group rule too and unchecks Small.
  item("Large").setChecked(true);
  EXPECT_EQ(checks(), "-xx--");
  menu.popup(10, 10);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  // The Default item becomes the QMenu's default action.
  EXPECT_EQ(shown->defaultAction(), item("Plain").action());
  // Closes the popup that this test opened itself, since clickMenuItem was not used here.
  shown->hide();
}

}  // namespace
}  // namespace kgui
