// The settings the platform's designer writes into form descriptions, class by class: each
// line loads, reads back as it was written, is written back by the writer, and where Qt has
// the behaviour it acts on the control. Names no class of the designer has stay refused.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include "platform/gui/gui_fixture.h"
#include "platform/gui/list_controls.h"
#include "platform/gui/list_view.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/stream_classes.h"
#include "platform/gui/tab_controls.h"

namespace kgui {
namespace {

class DesignerSettings : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    RegisterVCLStreamClasses();
  }
};

// The value of a property path ("HorzScrollBar.Range") as the description writes it; a
// component reference as its name.
std::string readBack(const TPersistent& obj, const std::string& path) {
  const TPersistent* cur = &obj;
  std::string rest = path;
  for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1)) {
    PropValue sub = getProperty(*cur, rest.substr(0, dot));
    cur = std::get<TPersistent*>(sub);
  }
  const PropertyInfo* prop = cur->classInfo().findProperty(rest);
  if (!prop) return "(no property " + rest + ")";
  if (prop->kind == PropKind::Class) {
    auto* c = dynamic_cast<TComponent*>(std::get<TPersistent*>(prop->get(*cur)));
    return c ? c->name() : "nil";
  }
  return propertyText(*cur, *prop);
}

// What the setting does to the control (X, or the form itself); nil for a setting that is kept only.
using Acts = std::function<void(TForm& form, TControl& x)>;

struct Setting {
  const char* cls;   // the control's class; nil for the form itself
  const char* line;  // as the designer writes it
  Acts acts;
};

template <class W>
W* widgetOf(TControl& c) {
  return static_cast<W*>(c.widget());
}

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
       EXPECT_DOUBLE_EQ(form.widget()->windowOpacity(), 1.0);
       setProperty(form, "AlphaBlendValue", PropValue(int64_t{51}));
       EXPECT_NEAR(form.widget()->windowOpacity(), 0.2, 0.01);
     }},
    {nullptr, "KeyPreview = True",
     [](TForm& form, TControl&) {
       // The form sees the edit's keys first and may swallow them.
       auto* edit = place<TEdit>(&form, 0, 0, 80, 20);
       std::string seen;
       form.OnKeyPress = [&](TComponent* sender, char& key) {
         seen += sender == &form ? "form " : "other ";
         if (key == 'b') key = 0;
       };
       edit->OnKeyPress = [&](TComponent*, char&) { seen += "edit "; };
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
       QTest::keyClicks(x.widget(), "ab");
       EXPECT_EQ(static_cast<TEdit&>(x).text(), "AB");
     }},
    {"TMemo", "ImeName = 'Microsoft IME 2002'", nullptr},
    {"TMemo", "Alignment = taCenter",
     [](TForm&, TControl& x) {
       EXPECT_TRUE(widgetOf<QPlainTextEdit>(x)->document()->defaultTextOption().alignment() & Qt::AlignHCenter);
     }},
    {"TMemo", "MaxLength = 5",
     [](TForm&, TControl& x) {
       QTest::keyClicks(x.widget(), "abcdefg");
       EXPECT_EQ(static_cast<TMemo&>(x).text(), "abcde\r\n");
     }},
    {"TMemo", "WantTabs = True",
     [](TForm&, TControl& x) {
       EXPECT_FALSE(widgetOf<QPlainTextEdit>(x)->tabChangesFocus());
       TMemo plain(nullptr);
       EXPECT_TRUE(widgetOf<QPlainTextEdit>(plain)->tabChangesFocus()) << "a memo starts without tabs";
     }},
    {"TMemo", "WantReturns = False",
     [](TForm& form, TControl& x) {
       // Return goes to the form's default button; Ctrl+Return still breaks the line.
       auto* ok = place<TButton>(&form, 100, 0, 75, 25);
       ok->setDefault(true);
       int clicks = 0;
       ok->OnClick = [&](TComponent*) { ++clicks; };
       QTest::keyClicks(x.widget(), "a");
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
       EXPECT_EQ(items.add("fig"), 1);
       EXPECT_EQ(items.commaText(), "Apple,fig,pear");
     }},
    {"TListBox", "Columns = 2",
     [](TForm&, TControl& x) {
       auto* list = widgetOf<QListWidget>(x);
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
       x.setCaption("R&D");
       EXPECT_EQ(widgetOf<QLabel>(x)->text(), "R&D");
     }},
    {"TLabel", "FocusControl = E",
     [](TForm& form, TControl& x) {
       // The accelerator mark shows and leads to the edit.
       auto* edit = dynamic_cast<TEdit*>(form.findComponent("E"));
       ASSERT_NE(edit, nullptr);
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
       auto* up = x.widget()->findChild<QToolButton*>("up");
       auto* down = x.widget()->findChild<QToolButton*>("down");
       EXPECT_EQ(up->arrowType(), Qt::RightArrow);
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
       auto& tabs = static_cast<TTabControl&>(x);
       tabs.tabs()->add("One");
       form.show();  // the bar takes its size
       const TRect tab = tabs.tabRect(0);
       EXPECT_EQ(tab.bottom, x.height());
       EXPECT_LE(tabs.displayRect().bottom, tab.top);
     }},
    {"TPageControl", "TabPosition = tpLeft",
     [](TForm& form, TControl& x) {
       auto& pages = static_cast<TPageControl&>(x);
       auto* sheet = new TTabSheet(&pages);
       sheet->setPageControl(&pages);
       sheet->setCaption("One");
       form.show();
       const TRect tab = pages.tabRect(0);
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
       list.items()->add()->setCaption("b");
       list.items()->add()->setCaption("a");
       EXPECT_EQ(list.items()->item(0)->caption(), "a");
     }},
    {"TListView", "RowSelect = True", nullptr},
    {"TTabSheet", "ImageIndex = 2", nullptr},
    // Components that are no controls.
    {"TFontDialog", "Options = [fdEffects, fdApplyButton]", nullptr},
    {"TFontDialog", "MinFontSize = 8", nullptr},
};

// The description of one setting: on the form itself, or on a control X beside an edit E.
std::string describe(const Setting& s) {
  if (!s.cls) return std::string("object F: TForm\r\n  ") + s.line + "\r\nend\r\n";
  std::string x = std::string("  object X: ") + s.cls + "\r\n    " + s.line + "\r\n  end\r\n";
  if (std::string(s.cls) == "TTabSheet")
    x = "  object P: TPageControl\r\n  " + x.substr(0, x.size() - 7) + "    end\r\n  end\r\n";
  return "object F: TForm\r\n  object E: TEdit\r\n  end\r\n" + x + "end\r\n";
}

TEST_F(DesignerSettings, EachLoadsReadsBackIsWrittenBackAndActs) {
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(std::string(s.cls ? s.cls : "TForm") + " " + s.line);
    TForm form(nullptr);
    const std::string text = describe(s);
    ASSERT_EQ(readComponentText(form, text), "") << text;
    TComponent* x = s.cls ? form.findComponent("X") : &form;
    ASSERT_NE(x, nullptr);
    const std::string line = s.line;
    const size_t eq = line.find(" = ");
    EXPECT_EQ(readBack(*x, line.substr(0, eq)), line.substr(eq + 3));
    const std::string saved = writeComponentText(form);
    EXPECT_NE(saved.find(" " + line + "\r\n"), std::string::npos) << saved;
    TForm again(nullptr);
    ASSERT_EQ(readComponentText(again, saved), "") << saved;
    EXPECT_EQ(writeComponentText(again), saved);
    auto* control = dynamic_cast<TControl*>(x);  // a dialog is no control
    if (s.acts) s.acts(form, control ? *control : form);
  }
}

// Names no class of the designer has: the whole description is refused.
TEST_F(DesignerSettings, NamesOutsideTheDesignersClassesAreRefused) {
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
    EXPECT_EQ(readComponentText(form, std::string("object F: TForm\r\n") + inner + "end\r\n"), message) << inner;
    EXPECT_EQ(form.componentCount(), 0);
  }
}

// The designer's icon (an icon file's bytes) becomes the window's icon and is written back
// as it was read.
TEST_F(DesignerSettings, TheFormsIconIsShownAndWrittenBack) {
  const std::string data =
      "  Icon.Data = {\r\n"
      "    0000010001000202000001002000400000001600000028000000020000000400\r\n"
      "    000001002000000000001800000000000000000000000000000000000000FF00\r\n"
      "    00FFFF0000FFFF0000FFFF0000FF0000000000000000}\r\n";
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, "object F: TForm\r\n" + data + "end\r\n"), "");
  EXPECT_FALSE(form.widget()->windowIcon().isNull());
  EXPECT_NE(writeComponentText(form).find(data), std::string::npos) << writeComponentText(form);
}

// A page control's TabIndex, read before its pages, shows the page of that tab once they are read.
TEST_F(DesignerSettings, APageControlsTabIndexWaitsForItsPages) {
  TForm form(nullptr);
  ASSERT_EQ(readComponentText(form, "object F: TForm\r\n  object P: TPageControl\r\n    TabIndex = 1\r\n"
                                    "    object A: TTabSheet\r\n    end\r\n    object B: TTabSheet\r\n    end\r\n"
                                    "  end\r\nend\r\n"),
            "");
  auto* pages = dynamic_cast<TPageControl*>(form.findComponent("P"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->activePage(), form.findComponent("B"));
  EXPECT_NE(writeComponentText(form).find("    TabIndex = 1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kgui
