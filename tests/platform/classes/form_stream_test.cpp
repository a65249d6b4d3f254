// Reading form descriptions into components and writing them back, over small component
// classes of the test's own: kinds and references, the loading state, the errors (and
// that a failed read changes nothing), and the written text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/form_stream.h"
#include "platform/classes/graphics.h"
#include "platform/classes/property_builders.h"
#include "platform/classes/strings.h"

namespace kgui {
namespace {

// Collects, in call order, the name of each TThing whose loaded() runs, or its class name when it
// has none. The vector is static, so it outlives each test; a test that checks it clears it first.
std::vector<std::string>& loadedLog() {
  static std::vector<std::string> log;
  return log;
}

// A component with a property of each kind; Index waits for its Items while loading.
class TThing : public TComponent {
public:
  // Items is a TStringList owned through items_. The font is a plain member, so each TThing has
  // its own.
  explicit TThing(TComponent* owner) : TComponent(owner), items_(std::make_unique<TStringList>()) {}
  static const ClassInfo& staticClassInfo() {
    using T = TThing;
    // The writer emits properties in this table's order, not in the order the text gave them. In
    // the write test, Box1's Index comes after Items.Strings although kSample reads it first, so
    // reordering entries changes that expected text.
    static const ClassInfo info(
        "TThing", &TComponent::staticClassInfo(),
        {ordProp<T, int>("Count", PropKind::Integer, &T::count, &T::setCount, nullptr, 0),
         ordProp<T, int>("Mode", PropKind::Enumeration, &T::mode, &T::setMode, &alignType(), alNone),
         strProp<T>("Label", &T::label, &T::setLabel),
         floatProp<T>("Ratio", &T::ratio, &T::setRatio),
         ordProp<T, uint32_t>("Flags", PropKind::Set, &T::flags, &T::setFlags, &anchorKindType(), 0),
         [] {
           // The identifier map lets the text name a colour where a number would go. Reading clRed
           // gives 0x0000FF, and writing that value gives clRed back.
           auto p = ordProp<T, int>("Color", PropKind::Integer, &T::color, &T::setColor, nullptr, 0);
           p.ident_map = &colorIdents();
           return p;
         }(),
         ordProp<T, int>("Key", PropKind::Char, &T::key, &T::setKey, nullptr, 0),
         [] {
           // Link is built by hand as a Class property. The getter hands out the linked component
           // as a TPersistent pointer.
           PropertyInfo p;
           p.name = "Link";
           p.kind = PropKind::Class;
           p.get = [](const TPersistent& o) { return PropValue(static_cast<TPersistent*>(static_cast<const T&>(o).link)); };
           // If the value holds no TPersistent pointer, or the object is not a TComponent, the
           // setter clears the link rather than failing. Reading "Link = nil" into Thing1
           // therefore leaves link null.
           p.set = [](TPersistent& o, const PropValue& v) {
             auto* const* c = std::get_if<TPersistent*>(&v);
             static_cast<T&>(o).link = c ? dynamic_cast<TComponent*>(*c) : nullptr;
           };
           return p;
         }(),
         classProp<T, TStrings>("Items", &T::items),
         ordProp<T, int>("Index", PropKind::Integer, &T::index, &T::setIndex, nullptr, -1),
         [] {
           // Font is written only while its name is Courier. Inner, read with Font.Name =
           // 'Courier', writes every font value (Charset, Color, Height, Name, Style); Box1 and
           // the root write none.
           auto p = classProp<T, TFont>("Font", &T::font);
           p.stored = [](const TPersistent& o) { return static_cast<const T&>(o).font()->name() == "Courier"; };
           return p;
         }(),
         eventProp<T>("OnClick", &T::OnClick)});
    return info;
  }
  const ClassInfo& classInfo() const override { return staticClassInfo(); }

  int count() const { return count_; }
  // Throws EPropertyError on a negative value. The refusing-setter test reads "Count = -1" and
  // gets this message back as the read's result.
  void setCount(int v) {
    if (v < 0) throw EPropertyError("Count must not be negative");
    count_ = v;
  }
  int mode() const { return mode_; }
  void setMode(int v) { mode_ = v; }
  std::string label() const { return label_; }
  void setLabel(const std::string& v) { label_ = v; }
  double ratio() const { return ratio_; }
  void setRatio(double v) { ratio_ = v; }
  uint32_t flags() const { return flags_; }
  void setFlags(uint32_t v) { flags_ = v; }
  int color() const { return color_; }
  void setColor(int v) { color_ = v; }
  int key() const { return key_; }
  void setKey(int v) { key_ = v; }
  TStrings* items() const { return items_.get(); }
  TFont* font() const { return &font_; }
  int index() const { return index_; }
  // While loading, the value only goes into pending_, because Index may be read before Items
  // (kSample has it that way). Otherwise any value at or past the item count becomes -1: with
  // items {a, b}, 1 stays 1 and 2 becomes -1.
  void setIndex(int v) {
    if (loading()) pending_ = v;
    else index_ = v < items_->count() ? v : -1;
  }
  // The base loaded() runs first. setIndex below applies a value only once loading() is false, and
  // the read test's expected index of 1 depends on that.
  void loaded() override {
    TComponent::loaded();
    loadedLog().push_back(name().empty() ? className() : name());
    // pending_ of -2 means no Index was read; -1 is a real value meaning no item, so the test is
    // >= -1.
    if (pending_ >= -1) setIndex(pending_);
  }

  TComponent* link = nullptr;
  // Stays empty after a read of "OnClick = Box1Click". The written text still carries Box1Click,
  // so the handler name is kept outside this member.
  std::function<void()> OnClick;

private:
  // pending_ starts at -2 so that a read Index of -1 can still be told from no Index at all.
  int count_ = 0, mode_ = alNone, color_ = 0, key_ = 0, index_ = -1, pending_ = -2;
  std::string label_;
  double ratio_ = 0;
  uint32_t flags_ = 0;
  std::unique_ptr<TStringList> items_;
  // mutable lets the const font() return a writable pointer, which the Font.* subproperties are
  // set through.
  mutable TFont font_;
};

// A container: boxes read inside a box become its children.
class TBox : public TThing {
public:
  explicit TBox(TComponent* owner) : TThing(owner) {}
  // Unlinks this box both ways, so neither parent nor children keep a pointer to a freed box. The
  // refusing-setter test frees boxes made by a failed read and then expects root.kids_ to be
  // empty.
  ~TBox() override {
    if (parent_) std::erase(parent_->kids_, this);
    for (TBox* k : kids_) k->parent_ = nullptr;
  }
  static const ClassInfo& staticClassInfo() {
    static const ClassInfo info("TBox", &TThing::staticClassInfo());
    return info;
  }
  const ClassInfo& classInfo() const override { return staticClassInfo(); }
  // true makes the reader call setParentComponent with the enclosing object. It also makes
  // TRootBox::getChildren skip boxes in its component list, so each box is listed once, through
  // kids_.
  bool hasParent() const override { return true; }
  // A box whose enclosing object is not a TBox is refused with EComponentError. Otherwise it is
  // appended, so kids_ keeps read order.
  void setParentComponent(TComponent* parent) override {
    auto* box = dynamic_cast<TBox*>(parent);
    if (!box) throw EComponentError("Box " + name() + " lies outside a box");
    parent_ = box;
    box->kids_.push_back(this);
  }
  // Only children owned by root are listed, so a box owned by another root is left out.
  void getChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    for (TBox* k : kids_)
      if (k->owner() == root) proc(k);
  }
  std::vector<TBox*> kids_;
  TBox* parent_ = nullptr;
};

// The root: a box that lists its other components after its boxes.
class TRootBox : public TBox {
public:
  TRootBox() : TBox(nullptr) {}
  static const ClassInfo& staticClassInfo() {
    static const ClassInfo info("TRootBox", &TBox::staticClassInfo());
    return info;
  }
  const ClassInfo& classInfo() const override { return staticClassInfo(); }
  bool hasParent() const override { return false; }
  // Boxes come first, through kids_, then owned components without a parent. That gives the
  // written order Box1, then Thing1. Inner is owned by the root but has a parent, so it is written
  // inside Box1.
  void getChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override {
    TBox::getChildren(proc, root);
    for (int i = 0; i < componentCount(); ++i)
      if (!components(i)->hasParent()) proc(components(i));
  }
};

// Only TThing and TBox are registered. A child class outside this registry fails with "Class TFoo
// not found". The root's class name in the text is not looked up: kSample's TSomething reads into
// a TRootBox, which is written back as TRootBox.
ClassRegistry& registry() {
  static ClassRegistry r = [] {
    ClassRegistry reg;
    registerStreamClass<TThing>(reg);
    registerStreamClass<TBox>(reg);
    return reg;
  }();
  return r;
}

// Returns the read's error message, or an empty string on success; every test compares against
// that.
std::string read(TComponent& root, const std::string& text) { return readComponentText(root, text, RawText::Detect, registry()); }

// Box1's Link names Thing1 before Thing1's object appears, Index precedes Items, and Inner links
// back to Root. DesignSize, Left and Top are not in TThing's table, yet they read without error
// and come back in the written text.
const char* const kSample =
    "object Root: TSomething\r\n"
    "  Label = 'root'\r\n"
    "  object Box1: TBox\r\n"
    "    Index = 1\r\n"
    "    Link = Thing1\r\n"
    "    Items.Strings = (\r\n"
    "      'a'\r\n"
    "      'b')\r\n"
    "    OnClick = Box1Click\r\n"
    "    DesignSize = (\r\n"
    "      10\r\n"
    "      20)\r\n"
    "    object Inner: TBox\r\n"
    "      Count = 3\r\n"
    "      Mode = alClient\r\n"
    "      Flags = [akLeft, akBottom]\r\n"
    "      Color = clRed\r\n"
    "      Ratio = 0.25\r\n"
    "      Key = '*'\r\n"
    "      Font.Name = 'Courier'\r\n"
    "      Font.Style = [fsBold]\r\n"
    "      Link = Root\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Thing1: TThing\r\n"
    "    Left = 8\r\n"
    "    Top = 16\r\n"
    "    Link = nil\r\n"
    "  end\r\n"
    "end\r\n";

TEST(FormStream, ReadsEveryKindReferencesForwardAndDependentValuesAfterLoading) {
  // The log is static, so entries left by another test must go before the order check below.
  loadedLog().clear();
  TRootBox root;
  ASSERT_EQ(read(root, kSample), "");
  EXPECT_EQ(root.name(), "Root");
  EXPECT_EQ(root.label(), "root");
  // All three components are owned by the root, including Inner, which is nested in Box1.
  ASSERT_EQ(root.componentCount(), 3);
  auto* box = dynamic_cast<TBox*>(root.findComponent("Box1"));
  // "inner" finds Inner, so names are looked up without regard to case.
  auto* inner = dynamic_cast<TBox*>(root.findComponent("inner"));
  auto* thing = dynamic_cast<TThing*>(root.findComponent("Thing1"));
  ASSERT_TRUE(box && inner && thing);
  EXPECT_EQ(root.kids_, std::vector<TBox*>{box});
  EXPECT_EQ(box->kids_, std::vector<TBox*>{inner});
  EXPECT_EQ(box->link, thing);  // named before its component was read
  EXPECT_EQ(inner->link, &root);
  EXPECT_EQ(box->items()->toVector(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(box->index(), 1);  // read before the items, applied after them
  EXPECT_EQ(inner->count(), 3);
  EXPECT_EQ(inner->mode(), alClient);
  EXPECT_EQ(inner->flags(), setOf({akLeft, akBottom}));
  EXPECT_EQ(inner->color(), 0x0000FF);
  EXPECT_DOUBLE_EQ(inner->ratio(), 0.25);
  EXPECT_EQ(inner->key(), '*');
  EXPECT_EQ(inner->font()->name(), "Courier");
  EXPECT_FALSE(box->OnClick);
  // Components run loaded() in the order they were read, and the root runs it last.
  EXPECT_EQ(loadedLog(), (std::vector<std::string>{"Box1", "Inner", "Thing1", "Root"}));
  EXPECT_FALSE(root.loading() || box->loading());
}

// Each text is refused before anything is made: the root keeps its components and values.
TEST(FormStream, ErrorsChangeNothing) {
  struct Case {
    std::string text;
    const char* message;
  };
  // The root's Label line comes before the bad child. A read that applied values as it went would
  // leave 'changed', so a kept label shows nothing was applied.
  auto body = [](const std::string& inner) { return "object Root: TRootBox\r\n  Label = 'changed'\r\n" + inner + "end\r\n"; };
  const Case cases[] = {
      {body("  object X: TFoo\r\n  end\r\n"), "Class TFoo not found"},
      {body("  object X: TBox\r\n    Bogus = 1\r\n  end\r\n"), "Property Bogus does not exist"},
      {body("  object X: TBox\r\n    Font.Bogus = 1\r\n  end\r\n"), "Property Font.Bogus does not exist"},
      {body("  object X: TBox\r\n    Label.Text = 1\r\n  end\r\n"), "Property Label.Text does not exist"},
      {body("  object X: TBox\r\n    Mode = alSideways\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Count = 'three'\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Count = 4294967296\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Color = clNoSuchColour\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Flags = [akLeft, akNowhere]\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Label = 5\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Key = 'ab'\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Link = Nowhere\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Items.Strings = (\r\n      1)\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n    Font = 'x'\r\n  end\r\n"), "Invalid property value"},
      {body("  object X: TBox\r\n  end\r\n  object x: TThing\r\n  end\r\n"), "A component named x already exists"},
      {body("  object Old: TThing\r\n  end\r\n"), "A component named Old already exists"},
      {body("  object X: TBox\r\n    Name = '1x'\r\n  end\r\n"), "'1x' is not a valid component name"},
      {body("  object X: TBox\r\n    Caption = 'a' +\r\n      5\r\n  end\r\n"), "String expected on line 5"},
  };
  for (const Case& c : cases) {
    TRootBox root;
    new TThing(&root);
    // The pre-existing component is named Old so that one case can clash with it by name.
    root.components(0)->setName("Old");
    root.setLabel("kept");
    EXPECT_EQ(read(root, c.text), c.message) << c.text;
    EXPECT_EQ(root.componentCount(), 1) << c.text;
    EXPECT_EQ(root.label(), "kept") << c.text;
    // The root's name from the text is not applied either; it stays empty.
    EXPECT_EQ(root.name(), "") << c.text;
    EXPECT_FALSE(root.loading());
  }
}

// A setter refusing its value frees what the read made; root values set before it stay.
TEST(FormStream, ARefusingSetterFreesTheNewComponents) {
  TRootBox root;
  const std::string text =
      "object Root: TRootBox\r\n  Label = 'set'\r\n"
      "  object A: TBox\r\n    object B: TBox\r\n    end\r\n  end\r\n"
      "  object C: TThing\r\n    Count = -1\r\n  end\r\nend\r\n";
  // This error comes from a setter, after A, B and the root's Label were already applied. That
  // differs from the refused texts in the previous test.
  EXPECT_EQ(read(root, text), "Count must not be negative");
  // A, its child B and C are all freed. The root's earlier Label value, checked below, is not
  // undone.
  EXPECT_EQ(root.componentCount(), 0);
  EXPECT_TRUE(root.kids_.empty());
  EXPECT_EQ(root.label(), "set");
  EXPECT_FALSE(root.loading());
  // The same read again succeeds: no name is left taken.
  EXPECT_EQ(read(root, "object Root: TRootBox\r\n  object A: TBox\r\n  end\r\nend\r\n"), "");
  // Reading twice into one root meets the names of the first read.
  EXPECT_EQ(read(root, "object Root: TRootBox\r\n  object A: TBox\r\n  end\r\nend\r\n"), "A component named A already exists");
}

TEST(FormStream, WritesStoredValuesNestedChildrenAndReadsItBack) {
  TRootBox root;
  ASSERT_EQ(read(root, kSample), "");
  // Unlike kSample: Index moves after Items, Ratio moves before Flags, and "Link = nil" and the
  // empty labels are not written.
  const std::string written = writeComponentText(root);
  EXPECT_EQ(written,
            "object Root: TRootBox\r\n"
            "  Label = 'root'\r\n"
            "  object Box1: TBox\r\n"
            "    Link = Thing1\r\n"
            "    Items.Strings = (\r\n"
            "      'a'\r\n"
            "      'b')\r\n"
            "    Index = 1\r\n"
            "    OnClick = Box1Click\r\n"
            "    DesignSize = (\r\n"
            "      10\r\n"
            "      20)\r\n"
            "    object Inner: TBox\r\n"
            "      Count = 3\r\n"
            "      Mode = alClient\r\n"
            "      Ratio = 0.25\r\n"
            "      Flags = [akLeft, akBottom]\r\n"
            "      Color = clRed\r\n"
            "      Key = '*'\r\n"
            "      Link = Root\r\n"
            "      Font.Charset = DEFAULT_CHARSET\r\n"
            "      Font.Color = clWindowText\r\n"
            "      Font.Height = -11\r\n"
            "      Font.Name = 'Courier'\r\n"
            "      Font.Style = [fsBold]\r\n"
            "    end\r\n"
            "  end\r\n"
            "  object Thing1: TThing\r\n"
            "    Left = 8\r\n"
            "    Top = 16\r\n"
            "  end\r\n"
            "end\r\n");
  TRootBox again;
  ASSERT_EQ(read(again, written), "");
  // Writing a re-read copy must give the same text, so reading and writing are stable over each
  // other.
  EXPECT_EQ(writeComponentText(again), written);
  EXPECT_EQ(componentTree(again), componentTree(root));
}

}  // namespace
}  // namespace kgui
