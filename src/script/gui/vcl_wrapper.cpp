// The GUI wrappers' common machinery: binding, property conversion, the caster, the
// method guard and the errors kept from handlers that Qt ran.
#include "script/gui/vcl_wrapper.h"

#include <QTimer>
#include <algorithm>
#include <new>

#include "base/cp932.h"
#include "platform/classes/graphics.h"
#include "platform/gui/control.h"
#include "platform/gui/drag_drop.h"
#include "platform/gui/guard.h"
#include "script/builtins/array_object.h"
#include "script/core/engine_base.h"
#include "script/core/error_table.h"
#include "script/core/errors.h"
#include "script/core/factory.h"
#include "script/core/hash_table.h"
#include "script/core/value_list.h"
#include "script/objects/object_support.h"
#include "script/objects/point_rect.h"
#include "script/objects/strings_object.h"
#include "script/gui/vcl_events.h"

namespace kestrin::script {
namespace {

using kgui::PropKind;
using kgui::PropValue;

// Own-property names are matched through kgui::sameText, the same comparison that menu captions
// use.
bool SameName(std::string_view a, std::string_view b) { return kgui::sameText(a, b); }

// Locale order, not byte order, decides how names are listed. Each group is sorted on its own
// before it is appended, so native names stay ahead of own names.
void SortNames(std::vector<StrRef>& names) {
  std::sort(names.begin(), names.end(),
            [](const StrRef& a, const StrRef& b) { return LocaleCompare(a.view(), b.view()) < 0; });
}

// A native string list seen in script text: lines cross as CP932.
class Cp932Strings : public kgui::TStrings {
public:
  // Only a reference is kept, so the view must not outlive the native list; the wrapper drops its
  // kept views in ReleaseKept before it lets the native go.
  explicit Cp932Strings(kgui::TStrings& target) : target_(target) {}
  int count() const override { return target_.count(); }
  // Each read converts the native UTF-8 line to CP932 afresh; nothing is cached, so native changes
  // show at once.
  std::string get(int index) const override { return utf8_to_cp932(target_.get(index)); }
  // Writes go the other way, from CP932 to UTF-8, before they reach the native list.
  void put(int index, const std::string& s) override { target_.put(index, cp932_to_utf8(s)); }
  void insert(int index, const std::string& s) override { target_.insert(index, cp932_to_utf8(s)); }
  // The native list chooses the place: a sorted one puts the line in its order.
  int add(const std::string& s) override { return target_.add(cp932_to_utf8(s)); }
  void remove(int index) override { target_.remove(index); }
  void clear() override { target_.clear(); }

private:
  kgui::TStrings& target_;
};

// Natives freed while a handler runs wait until the handler has returned: Qt may still be
// inside the control's event and the handler's own function object belongs to it.
class DeferredFree : public kgui::TComponent {
public:
  DeferredFree() : kgui::TComponent(nullptr) {}
  // Adding the same component twice is ignored. The free notification means a component freed
  // elsewhere before the flush is dropped from the list, not deleted again. At most one zero-delay
  // timer is queued at a time.
  void add(kgui::TComponent* c) {
    if (std::find(pending_.begin(), pending_.end(), c) != pending_.end()) return;
    pending_.push_back(c);
    freeNotification(c);
    if (!scheduled_) {
      scheduled_ = true;
      // The timer fires from the event loop, after the current handler has returned.
      QTimer::singleShot(0, [this] { flush(); });
    }
  }
  void flush() {
    scheduled_ = false;
    // Still inside a handler: the list is kept, and because scheduled_ is already reset, the next
    // add, FreeNative or FlushDeferredNatives call tries again.
    if (kgui::handlerDepth() > 0) return;
    while (!pending_.empty()) {
      kgui::TComponent* c = pending_.back();
      // Each component is popped and unregistered before delete, so its own removal notice cannot
      // touch the list mid-step. Deleting one component may free others still pending, whose
      // notices remove them, which is why back() is read again on each pass.
      pending_.pop_back();
      removeFreeNotification(c);
      delete c;
    }
  }

protected:
  void notification(kgui::TComponent* c, kgui::Operation op) override {
    // This drops a component being freed by someone else, so flush never deletes it a second time.
    if (op == kgui::Operation::Remove) pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
  }

private:
  // Components waiting for deletion, each listed at most once.
  std::vector<kgui::TComponent*> pending_;
  // True while a flush timer is queued; it is reset at the start of each flush.
  bool scheduled_ = false;
};

// Process-wide: handler depth is that of the one GUI thread, whichever engine freed a native.
DeferredFree& Deferred() {
  static DeferredFree* d = new DeferredFree;  // lives for the process: flushed, never freed
  return *d;
}

void FreeNative(kgui::TPersistent* obj) {
  // Non-components, and anything freed while no handler runs, are deleted at once; the flush then
  // clears what earlier handlers left pending.
  auto* c = dynamic_cast<kgui::TComponent*>(obj);
  if (!c || kgui::handlerDepth() == 0) {
    delete obj;
    Deferred().flush();
    return;
  }
  // Inside a handler a control is hidden and unparented at once, so it leaves the window although
  // its deletion waits.
  if (auto* control = dynamic_cast<kgui::TControl*>(c)) {
    control->hide();
    control->setParent(nullptr);
  }
  Deferred().add(c);
}

// ---- property conversion ----

[[noreturn]] void InvalidValue(TJVCLPersistent& w) { w.RaiseVCLError("Invalid property value"); }

bool IntegerText(const std::string& text, int64_t& out) {
  // Accepts decimal or, after a leading "$", hexadecimal, with spaces trimmed at both ends: " 42 "
  // gives 42 and "$1F" gives 31, while "12a" or "" gives false because not every character was
  // used.
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  size_t end = text.size();
  while (end > at && text[end - 1] == ' ') --end;
  if (at == end) return false;
  std::string t = text.substr(at, end - at);
  bool hex = t[0] == '$';
  char* stop = nullptr;
  long long v = std::strtoll(t.c_str() + (hex ? 1 : 0), &stop, hex ? 16 : 10);
  if (*stop) return false;
  out = v;
  return true;
}

PropValue ToNative(TJVCLPersistent& w, const kgui::PropertyInfo& prop, const Value& v) {
  // Converts a script value into the native form of the property's kind, raising "Invalid property
  // value" for any value that kind cannot take.
  switch (prop.kind) {
    case PropKind::Integer: {
      // Numbers and booleans go straight through ValueToInteger.
      if (v.type() == vtInteger || v.type() == vtDouble || v.type() == vtBool) return PropValue(static_cast<int64_t>(ValueToInteger(v)));
      if (!ValueIsString(v)) InvalidValue(w);
      const std::string text = ValueToStdString(v);
      // For a string, a known identifier in the property's map comes first; otherwise the text is
      // parsed.
      if (prop.ident_map)
        if (auto n = kgui::identToInt(*prop.ident_map, text)) return PropValue(*n);
      int64_t n = 0;
      if (!IntegerText(text, n)) InvalidValue(w);
      // Parsed text is cut to 32 bits: "$FFFFFFFF" becomes -1.
      return PropValue(static_cast<int64_t>(static_cast<int32_t>(n)));
    }
    case PropKind::Char: {
      // A number keeps only its low byte: 321 becomes 65.
      if (v.type() == vtInteger || v.type() == vtDouble) return PropValue(static_cast<int64_t>(ValueToInteger(v) & 0xFF));
      const std::string text = ValueToStdString(v);
      // Text may be at most one byte: an empty string gives 0, and "AB" is refused. The string is
      // read before the type test, so a non-string is converted first and then refused.
      if (!ValueIsString(v) || text.size() > 1) InvalidValue(w);
      return PropValue(static_cast<int64_t>(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
    }
    case PropKind::Enumeration: {
      if (!prop.type) InvalidValue(w);
      // ValueToEnumOrd decides what counts as a valid identifier or ordinal; without type
      // information nothing is accepted.
      auto ord = ValueToEnumOrd(prop.type->idents, v);
      if (!ord) InvalidValue(w);
      return PropValue(static_cast<int64_t>(*ord));
    }
    case PropKind::Float: {
      if (!ValueIsNumeric(v) && v.type() != vtBool) InvalidValue(w);
      return PropValue(ValueToNumber(v));
    }
    case PropKind::String:
      // Any non-object value, numbers included, is taken as text, while an object is accepted only
      // if it is a string; the text is converted from CP932 to UTF-8.
      if (v.type() == vtObject && !ValueIsString(v)) InvalidValue(w);
      return PropValue(cp932_to_utf8(ValueToStdString(v)));
    case PropKind::Set: {
      if (!prop.type) InvalidValue(w);
      const auto& idents = prop.type->idents;
      // A number is taken as the raw bit pattern, cut to 32 bits.
      if (v.type() == vtInteger || v.type() == vtDouble) return PropValue(static_cast<int64_t>(static_cast<uint32_t>(ValueToInteger(v))));
      if (ValueIsString(v)) return PropValue(static_cast<int64_t>(NamesToSetOrd(idents, ValueToStdString(v), 4)));
      TJObject* obj = v.object();
      if (!obj) InvalidValue(w);
      // An object sets bit i for each of the first 32 identifiers whose member is truthy: with
      // identifiers a, b and c, the object {a: true, c: 1} gives 5.
      uint32_t bits = 0;
      for (size_t i = 0; i < idents.size() && i < 32; ++i) {
        Value member;
        if (obj->GetValueImpl(StrRef(idents[i]), member, nullptr) && ValueToBool(member)) bits |= 1u << i;
      }
      return PropValue(static_cast<int64_t>(bits));
    }
    case PropKind::Class: {
      // Null or undefined clears the reference; a wrapper is accepted only while bound, and any
      // other value is refused.
      if (ValueIsNullOrUndefined(v)) return PropValue(static_cast<kgui::TPersistent*>(nullptr));
      TJObject* obj = v.object();
      if (auto* wrapper = dynamic_cast<TJVCLPersistent*>(obj)) {
        if (!wrapper->HasVCL()) InvalidValue(w);
        return PropValue(wrapper->VCL());
      }
      InvalidValue(w);
    }
    case PropKind::Method:
      // Event properties are never written through here, so they fall through to the refusal
      // below.
      break;
  }
  InvalidValue(w);
}

// A list given to a string-list property: a private copy of its lines in native text.
bool StringsSource(const Value& v, kgui::TStringList& copy) {
  // Returns false for anything that is not a strings object with a list behind it; otherwise each
  // line is converted from CP932 to UTF-8 into copy, which the caller owns.
  auto* strings = dynamic_cast<TJBaseStringsObject*>(v.object());
  if (!strings || !strings->Strings()) return false;
  std::vector<std::string> lines = strings->Strings()->toVector();
  for (const std::string& line : lines) copy.add(cp932_to_utf8(line));
  return true;
}

// ---- pending errors ----

// Process-wide like the GUI thread's call stack: a handler's error waits for the script
// call, of whichever engine, that let the handler run.
std::exception_ptr& Pending() {
  static std::exception_ptr pending;
  return pending;
}
// Called each time an error is kept, even when an earlier one is already pending.
void (*g_pending_listener)() = nullptr;

// ---- own properties of the base classes ----

TJVCLPersistent& W(TJObject& self) { return static_cast<TJVCLPersistent&>(self); }

TJVCLComponent& C(TJObject& self) { return static_cast<TJVCLComponent&>(self); }

// Reports the class the wrapper accepts, taken from VCLClass, not the runtime class of the bound
// native.
Value GetVCLClassName(TJObject& self) { return Value::String(StrRef(W(self).VCLClass().name())); }
constexpr PropDef kPersistentProps[] = {{"VCLclassName", GetVCLClassName, nullptr}};

Value GetComponentCount(TJObject& self) {
  // Unbound wrappers read ComponentCount as 0 and ComponentIndex as -1, and writing ComponentIndex
  // to them does nothing.
  kgui::TComponent* c = C(self).Component();
  return Value::Integer(c ? c->componentCount() : 0);
}
Value GetComponentIndex(TJObject& self) {
  kgui::TComponent* c = C(self).Component();
  return Value::Integer(c ? c->componentIndex() : -1);
}
void SetComponentIndex(TJObject& self, const Value& v) {
  kgui::TComponent* c = C(self).Component();
  if (c) VCLGuard(C(self), [&] { c->setComponentIndex(ValueToInteger(v)); });
}
Value GetOwner(TJObject& self) {
  kgui::TComponent* c = C(self).Component();
  // Null both when unbound and when the component has no owner.
  if (!c || !c->owner()) return Value::Null();
  return CastVCL(c->owner(), self.Engine());
}
constexpr PropDef kComponentProps[] = {
    {"ComponentCount", GetComponentCount, nullptr},
    {"ComponentIndex", GetComponentIndex, SetComponentIndex},
    {"Owner", GetOwner, nullptr}};

kgui::TControl* ControlOf(TJObject& self) { return static_cast<TJVCLControl&>(self).Control(); }
kgui::TWinControl* WinOf(TJObject& self) { return static_cast<TJVCLWinControl&>(self).WinControl(); }

Value GetParent(TJObject& self) {
  kgui::TControl* c = ControlOf(self);
  if (!c || !c->parent()) return Value::Null();
  return CastVCL(c->parent(), self.Engine());
}
void SetParent(TJObject& self, const Value& v) {
  kgui::TControl* c = ControlOf(self);
  // Writing parent to an unbound control raises; null or undefined detaches directly, outside the
  // guard.
  if (!c) W(self).RaiseVCLError("VCL is null");
  if (ValueIsNullOrUndefined(v)) {
    c->setParent(nullptr);
    return;
  }
  auto* parent = NativeOf<kgui::TWinControl>(v);
  // Only a windowed control other than this one can become the parent.
  if (!parent || parent == c) W(self).RaiseVCLError("Invalid property value");
  VCLGuard(W(self), [&] { c->setParent(parent); });
}
constexpr PropDef kControlProps[] = {{"parent", GetParent, SetParent}};

Value GetControlCount(TJObject& self) {
  kgui::TWinControl* c = WinOf(self);
  return Value::Integer(c ? c->controlCount() : 0);
}
Value GetVisibleDockClientCount(TJObject& self) {
  kgui::TWinControl* c = WinOf(self);
  return Value::Integer(c ? c->visibleDockClientCount() : 0);
}
Value GetHandle(TJObject& self) {
  // Unlike the counts, handle raises on an unbound wrapper instead of reading 0.
  W(self).CheckVCL(TJValueList());
  return HandleValue(WinOf(self)->handle());
}
Value GetParentWindow(TJObject& self) {
  kgui::TWinControl* c = WinOf(self);
  return HandleValue(c ? c->parentWindow() : 0);
}
void SetParentWindow(TJObject& self, const Value& v) {
  W(self).CheckVCL(TJValueList());
  // A handle is 32 bits, read as signed or unsigned.
  const double d = ValueToNumber(v);
  // The range admits both readings of 32 bits, and the negated test also refuses NaN. -1 passes
  // through int64 to uint32 as 4294967295, while 4294967296 is refused.
  if (!(d >= -2147483648.0 && d <= 4294967295.0)) W(self).RaiseVCLError("Invalid property value");
  WinOf(self)->setParentWindow(static_cast<uint32_t>(static_cast<int64_t>(d)));
}
Value GetShowing(TJObject& self) {
  kgui::TWinControl* c = WinOf(self);
  return Value::Bool(c && c->showing());
}
// The drop target the control owns for acceptDrop; nil when drops are not taken.
kgui::TDragDropTarget* DropTargetOf(kgui::TControl* c) {
  // The first owned drag-drop target aimed at this very control counts; targets the control owns
  // for other controls are ignored.
  for (int i = 0; c && i < c->componentCount(); ++i)
    if (auto* t = dynamic_cast<kgui::TDragDropTarget*>(c->components(i)); t && t->target() == c) return t;
  return nullptr;
}
Value GetAcceptDrop(TJObject& self) { return Value::Bool(DropTargetOf(ControlOf(self)) != nullptr); }
// true makes the control take drops for "onDragDropFiles" and "onDragDropText"; false
// gives its drops back.
void SetAcceptDrop(TJObject& self, const Value& v) {
  W(self).CheckVCL(TJValueList());
  kgui::TControl* c = ControlOf(self);
  kgui::TDragDropTarget* target = DropTargetOf(c);
  if (!ValueToBool(v)) {
    // false deletes the target that was found, if any; deleting a null pointer does nothing, so
    // turning drops off twice is harmless.
    delete target;
    return;
  }
  // true leaves an existing target as it is, so its bridges are set only once; an unbound control
  // gets nothing.
  if (target || !c) return;
  target = new kgui::TDragDropTarget(c);
  target->OnDragDropFiles = DropFilesBridge(W(self), "onDragDropFiles");
  target->OnDragDropText = DropTextBridge(W(self), "onDragDropText");
  target->setTarget(c);
}
constexpr PropDef kWinControlProps[] = {
    {"VisibleDockClientCount", GetVisibleDockClientCount, nullptr},
    {"ControlCount", GetControlCount, nullptr},
    {"handle", GetHandle, nullptr},
    {"ParentWindow", GetParentWindow, SetParentWindow},
    {"Showing", GetShowing, nullptr},
    {"acceptDrop", GetAcceptDrop, SetAcceptDrop}};

// ---- methods ----

void MAssign(TJObject& self, TJValueList& params, Value& result) {
  TJVCLPersistent& w = W(self);
  // The result is the wrapper even when nothing is copied: a source that is no wrapper, or is
  // unbound, is ignored without error.
  w.CheckVCL(params, 1);
  result = Value::Object(&self);
  auto* source = dynamic_cast<TJVCLPersistent*>(params.GetValue(0).object());
  if (!source || !source->HasVCL()) return;
  VCLGuard(w, [&] { w.VCL()->assign(*source->VCL()); });
}

void MComponents(TJObject& self, TJValueList& params, Value& result) {
  TJVCLComponent& w = C(self);
  w.CheckVCL(params, 1);
  kgui::TComponent* child = nullptr;
  // The range check is left to the native; an exception it throws becomes a VCL error through the
  // guard.
  VCLGuard(w, [&] { child = w.Component()->components(ValueToInteger(params.GetValue(0))); });
  result = CastVCL(child, self.Engine());
}

// A point argument: any object with members x and y.
kgui::TPoint PointArg(TJVCLPersistent& w, const TJValueList& params, int32_t i) {
  // A missing argument, or one that is no object, raises an arguments error; x and y are read as
  // integers.
  TJObject* obj = params.GetCount() > i ? params.GetValue(i).object() : nullptr;
  if (!obj) w.RaiseArgumentsError();
  return {ValueToInteger(obj->GetValue("x")), ValueToInteger(obj->GetValue("y"))};
}

template <void (*Op)(kgui::TControl&)>
void ControlMethod(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params);
  VCLGuard(w, [&] { Op(*w.Control()); });
  result = Value::Object(&self);
}

void OpBringToFront(kgui::TControl& c) { c.bringToFront(); }
void OpSendToBack(kgui::TControl& c) { c.sendToBack(); }
void OpHide(kgui::TControl& c) { c.hide(); }
void OpShow(kgui::TControl& c) { c.show(); }
void OpInvalidate(kgui::TControl& c) { c.invalidate(); }
// refresh, repaint and update are all bound to this one.
void OpRepaint(kgui::TControl& c) { c.repaint(); }

void MHasParent(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params);
  // true means the control has a parent at this moment.
  result = Value::Bool(w.Control()->parent() != nullptr);
}

void MSetBounds(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params, 4);
  VCLGuard(w, [&] {
    // The four integers go to setBounds in argument order.
    w.Control()->setBounds(ValueToInteger(params.GetValue(0)), ValueToInteger(params.GetValue(1)),
                           ValueToInteger(params.GetValue(2)), ValueToInteger(params.GetValue(3)));
  });
  result = Value::Object(&self);
}

void MClientToScreen(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params, 1);
  // The point comes from any object with x and y; the answer is a new point object of this engine.
  result = NewPointValue(self.Engine(), w.Control()->clientToScreen(PointArg(w, params, 0)));
}

void MScreenToClient(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params, 1);
  result = NewPointValue(self.Engine(), w.Control()->screenToClient(PointArg(w, params, 0)));
}

// perform(message, wParam, lParam): the text messages count and take script (CP932) text;
// WM_SETTEXT takes its text from lParam, WM_GETTEXT answers the length it would copy into
// a buffer of wParam characters (a script has no buffer to fill).
void MPerform(TJObject& self, TJValueList& params, Value& result) {
  TJVCLControl& w = static_cast<TJVCLControl&>(self);
  w.CheckVCL(params, 1);
  const auto msg = static_cast<unsigned>(ValueToInteger(params.GetValue(0)));
  // wParam defaults to 0 when it is absent.
  const int32_t wparam = params.GetCount() > 1 ? ValueToInteger(params.GetValue(1)) : 0;
  kgui::TControl& c = *w.Control();
  Ref<TJObject> hold(&self);  // WM_CLOSE may run handlers that drop the wrapper
  intptr_t answer = 0;
  VCLGuard(w, [&] {
    switch (msg) {
      case kgui::WM_SETTEXT: {
        // The string lives until the block ends, so the pointer given as lParam stays valid for
        // the whole perform call.
        const std::string text = params.GetCount() > 2 ? cp932_to_utf8(ValueToStdString(params.GetValue(2))) : "";
        answer = c.perform(msg, 0, reinterpret_cast<intptr_t>(text.c_str()));
        break;
      }
      // The length is that of the CP932 text a script would see, not of the native UTF-8 text.
      case kgui::WM_GETTEXTLENGTH: answer = static_cast<intptr_t>(utf8_to_cp932(c.windowText()).size()); break;
      case kgui::WM_GETTEXT:
        // The length is capped to leave room for a terminator: with wParam 5 and a seven-byte text
        // the answer is 4, and a wParam of 0 or less gives 0.
        answer = wparam > 0 ? std::min<intptr_t>(static_cast<intptr_t>(utf8_to_cp932(c.windowText()).size()), wparam - 1)
                            : 0;
        break;
      // Other messages get the script's wParam and an lParam of 0; a script cannot pass lParam to
      // them.
      default: answer = c.perform(msg, static_cast<uintptr_t>(wparam), 0); break;
    }
  });
  // The answer is cut to 32 bits.
  result = Value::Integer(static_cast<int32_t>(answer));
}

void MCanFocus(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  result = Value::Bool(w.WinControl()->canFocus());
}

void MFocused(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  result = Value::Bool(w.WinControl()->focused());
}

void MSetFocus(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  VCLGuard(w, [&] { w.WinControl()->setFocus(); });
  result = Value::Object(&self);
}

void MHandleAllocated(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  // This is always true once bound; handleNeeded likewise only checks the binding.
  result = Value::Bool(true);
}

void MHandleNeeded(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  result = Value::Object(&self);
}

void MContainsControl(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 1);
  auto* c = NativeOf<kgui::TControl>(params.GetValue(0));
  // Any argument that is not a control raises.
  if (!c) w.RaiseArgumentsError();
  result = Value::Bool(w.WinControl()->containsControl(c));
}

void MControlAtPos(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 1);
  const kgui::TPoint p = PointArg(w, params, 0);
  // Both flags are optional and false when absent.
  const bool allow_disabled = params.GetCount() > 1 && ValueToBool(params.GetValue(1));
  const bool allow_windowed = params.GetCount() > 2 && ValueToBool(params.GetValue(2));
  result = CastVCL(w.WinControl()->controlAtPos(p, allow_disabled, allow_windowed), self.Engine());
}

void MFindChildControl(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 1);
  // The name is converted from CP932 to UTF-8 to match native names.
  const std::string name = cp932_to_utf8(ValueToStdString(params.GetValue(0)));
  result = CastVCL(w.WinControl()->findChildControl(name), self.Engine());
}

template <void (*Op)(kgui::TWinControl&)>
void WinControlMethod(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params);
  VCLGuard(w, [&] { Op(*w.WinControl()); });
  result = Value::Object(&self);
}

void OpDisableAlign(kgui::TWinControl& c) { c.disableAlign(); }
void OpEnableAlign(kgui::TWinControl& c) { c.enableAlign(); }
void OpRealign(kgui::TWinControl& c) { c.realign(); }

// Two integer arguments to a native operation: scaleBy (multiplier, divisor), scrollBy
// (deltaX, deltaY).
template <void (kgui::TWinControl::*Op)(int, int)>
void WinControlPairMethod(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 2);
  // Both arguments are converted to integers and passed in order.
  VCLGuard(w, [&] { (w.WinControl()->*Op)(ValueToInteger(params.GetValue(0)), ValueToInteger(params.GetValue(1))); });
  result = Value::Object(&self);
}

void MFlipChildren(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 1);
  VCLGuard(w, [&] { w.WinControl()->flipChildren(ValueToBool(params.GetValue(0))); });
  result = Value::Object(&self);
}

void MControls(TJObject& self, TJValueList& params, Value& result) {
  TJVCLWinControl& w = static_cast<TJVCLWinControl&>(self);
  w.CheckVCL(params, 1);
  kgui::TControl* c = nullptr;
  VCLGuard(w, [&] {
    const int32_t i = ValueToInteger(params.GetValue(0));
    // With three controls, indexes 0 to 2 are valid; 3 raises "List index out of bounds (3)",
    // which the guard turns into a VCL error.
    if (i < 0 || i >= w.WinControl()->controlCount())
      throw kgui::EPropertyError("List index out of bounds (" + std::to_string(i) + ")");
    c = w.WinControl()->controls(i);
  });
  result = CastVCL(c, self.Engine());
}

// ---- the caster list ----

// Process-wide: one caster list serves every engine, and what AddVCLCaster adds holds for all.
std::vector<VCLCasterFn>& Casters() {
  // DefaultVCLCaster sits first, and CastVCL walks the list from the end, so a caster added later
  // is asked before earlier ones and the default is asked last.
  static std::vector<VCLCasterFn> list{DefaultVCLCaster};
  return list;
}

}  // namespace

// ---- VCLNativeProps ----

void VCLNativeProps::ListNames(std::vector<StrRef>& out, bool events) {
  // events true lists only the event (method-kind) properties and false only the others; an
  // unbound wrapper lists nothing. GetEventNames renames the event names afterwards.
  kgui::TPersistent* obj = owner_.VCL();
  if (!obj) return;
  std::vector<StrRef> names;
  for (const kgui::PropertyInfo* p : obj->classInfo().properties())
    if ((p->kind == PropKind::Method) == events) names.emplace_back(p->name);
  SortNames(names);
  out.insert(out.end(), names.begin(), names.end());
}

bool VCLNativeProps::Has(std::string_view name) {
  kgui::TPersistent* obj = owner_.VCL();
  // Event properties are not reported, so they can be reached only as events.
  const kgui::PropertyInfo* p = obj ? obj->classInfo().findProperty(name) : nullptr;
  return p && p->kind != PropKind::Method;
}

bool VCLNativeProps::Get(std::string_view name, Value& out) {
  kgui::TPersistent* obj = owner_.VCL();
  const kgui::PropertyInfo* p = obj ? obj->classInfo().findProperty(name) : nullptr;
  if (!p || p->kind == PropKind::Method) return false;
  PropValue v;
  // The native getter runs inside the guard; a variant holding a different type than the kind
  // expects reads as 0, empty text or null.
  VCLGuard(owner_, [&] { v = p->get(*obj); });
  const int64_t* ord = std::get_if<int64_t>(&v);
  switch (p->kind) {
    case PropKind::Integer:
    case PropKind::Char:
      // Integer and Char both come back as integers; a Char comes back as its code.
      out = Value::Integer(ord ? static_cast<int32_t>(*ord) : 0);
      break;
    case PropKind::Enumeration:
      out = p->type ? EnumOrdToValue(p->type->idents, ord ? static_cast<int32_t>(*ord) : 0) : Value::Integer(0);
      break;
    case PropKind::Float: {
      const double* d = std::get_if<double>(&v);
      out = Value::Double(d ? *d : 0.0);
      break;
    }
    case PropKind::String: {
      const std::string* s = std::get_if<std::string>(&v);
      out = Value::String(StrRef(utf8_to_cp932(s ? *s : std::string())));
      break;
    }
    case PropKind::Set:
      // A set comes back as text naming its members.
      out = Value::String(StrRef(p->type ? SetOrdToNames(p->type->idents, ord ? static_cast<uint32_t>(*ord) : 0) : std::string()));
      break;
    case PropKind::Class: {
      kgui::TPersistent* const* sub = std::get_if<kgui::TPersistent*>(&v);
      // Sub-objects go through WrapNative, so the same native gives the same script value for as
      // long as it stays kept.
      out = sub && *sub ? owner_.WrapNative(*sub) : Value::Null();
      break;
    }
    case PropKind::Method:
      return false;
  }
  return true;
}

bool VCLNativeProps::Set(std::string_view name, const Value& v) {
  kgui::TPersistent* obj = owner_.VCL();
  const kgui::PropertyInfo* p = obj ? obj->classInfo().findProperty(name) : nullptr;
  if (!p || p->kind == PropKind::Method) return false;
  // Writing a read-only property raises before any conversion.
  if (p->readOnly()) owner_.RaiseVCLError("Property " + p->name + " is read-only");
  kgui::TStringList lines;
  PropValue native;
  // For a class property, a script strings object is copied into a local list that is handed to
  // the setter; the list ends with this call, so only what the setter copies from it lasts.
  if (p->kind == PropKind::Class && StringsSource(v, lines)) native = PropValue(static_cast<kgui::TPersistent*>(&lines));
  else native = ToNative(owner_, *p, v);
  VCLGuard(owner_, [&] { p->set(*obj, native); });
  return true;
}

void VCLNativeProps::ClearEvents() {
  kgui::TPersistent* obj = owner_.VCL();
  if (!obj) return;
  for (const kgui::PropertyInfo* p : obj->classInfo().properties())
    if (p->kind == PropKind::Method && p->set) p->set(*obj, PropValue());
}

// ---- VCLOwnProps ----

const PropDef* VCLOwnProps::Find(std::string_view name) const {
  // Tables are searched newest first, and constructors add the base table before the derived one,
  // so a derived class's property wins over a base property of the same name.
  for (auto table = tables_.rbegin(); table != tables_.rend(); ++table)
    for (const PropDef& d : *table)
      if (SameName(name, d.name)) return &d;
  return nullptr;
}

void VCLOwnProps::ListNames(std::vector<StrRef>& out, bool events) {
  // Own properties include no events.
  if (events) return;
  std::vector<StrRef> names;
  for (const auto& table : tables_)
    for (const PropDef& d : table) names.emplace_back(d.name);
  SortNames(names);
  out.insert(out.end(), names.begin(), names.end());
}

bool VCLOwnProps::Get(std::string_view name, Value& out) {
  const PropDef* d = Find(name);
  if (!d) return false;
  out = d->get(owner_);
  return true;
}

bool VCLOwnProps::Set(std::string_view name, const Value& v) {
  const PropDef* d = Find(name);
  if (!d) return false;
  // A property without a setter raises as read-only.
  if (!d->set) owner_.RaiseVCLError("Property " + std::string(d->name) + " is read-only");
  d->set(owner_, v);
  return true;
}

// ---- TJVCLPersistent ----

struct TJVCLPersistent::Kept {
  // A non-component sub-object reached through a class property: its native, the script value
  // handed out for it and, for string lists, the CP932 view that value reads through.
  kgui::TPersistent* native;
  Value value;
  std::unique_ptr<kgui::TStrings> view;
};

TJVCLPersistent::TJVCLPersistent(BaseEngine* engine) : TJObject(engine), native_(*this), own_(*this) {
  SetObjectName("VCL");
  AddOwnProps(kPersistentProps);
}

// This calls the class's own DetachVCL, the same one a virtual call would reach during
// destruction.
TJVCLPersistent::~TJVCLPersistent() { TJVCLPersistent::DetachVCL(); }

const ClassInfo& TJVCLPersistent::Class() const {
  static const ClassInfo info(&TJObject::BaseClass(), {{"assign", MAssign}});
  return info;
}

const kgui::ClassInfo& TJVCLPersistent::VCLClass() const { return kgui::TPersistent::staticClassInfo(); }

bool TJVCLPersistent::GetValueImpl(const StrRef& name, Value& out, const Value* param) {
  // Script-side members come first; native properties are consulted only while the wrapper is
  // bound.
  if (TJObject::GetValueImpl(name, out, param)) return true;
  return vcl_ && native_.Get(name.view(), out);
}

bool TJVCLPersistent::SetValueImpl(const StrRef& name, const Value& v, const Value* param) {
  if (TJObject::SetValueImpl(name, v, param)) return true;
  // A dead wrapper does not write to its native.
  return !Dead() && vcl_ && native_.Set(name.view(), v);
}

bool TJVCLPersistent::HasKey(const StrRef& name) {
  return TJObject::HasKey(name) || (vcl_ && native_.Has(name.view()));
}

void TJVCLPersistent::GetPropertyNames(std::vector<StrRef>& out) {
  // Native names come first, then own names, each group sorted.
  native_.ListNames(out, false);
  own_.ListNames(out, false);
}

bool TJVCLPersistent::AttachVCL(kgui::TPersistent* obj, bool owns) {
  // Rebinding first releases the old native; a null native, or one outside the wrapper's VCL
  // class, then leaves the wrapper unbound and returns false.
  DetachVCL();
  if (!obj || !obj->inheritsFrom(VCLClass().name())) return false;
  vcl_ = obj;
  owns_ = owns;
  AfterAttach();
  return true;
}

void TJVCLPersistent::DetachVCL() {
  // Kept sub-objects point into the native, so they are released before it can be freed.
  ReleaseKept();
  kgui::TPersistent* obj = vcl_;
  // vcl_ is cleared before freeing, so anything reached from FreeNative sees an unbound wrapper.
  vcl_ = nullptr;
  if (obj && owns_) FreeNative(obj);
  owns_ = false;
}

void TJVCLPersistent::ReleaseKept() {
  // kept_ is emptied first, so a detach reached from the loop finds an empty list; script values
  // handed out earlier survive but lose their native.
  std::vector<std::unique_ptr<Kept>> kept;
  kept.swap(kept_);
  for (auto& k : kept) {
    TJObject* obj = k->value.object();
    if (auto* strings = dynamic_cast<TJBaseStringsObject*>(obj)) strings->SetStrings(nullptr);
    if (auto* wrapper = dynamic_cast<TJVCLPersistent*>(obj)) wrapper->DetachVCL();
  }
}

void TJVCLPersistent::CheckVCL(const TJValueList& params, int32_t min_count) {
  // A min_count of 0 skips the argument check; with 2, a call with one argument raises an
  // arguments error.
  if (!vcl_) RaiseVCLError("VCL is null");
  if (min_count > 0 && params.GetCount() < min_count) RaiseArgumentsError();
}

void TJVCLPersistent::RaiseVCLError(std::string_view message) {
  // The error carries the wrapper's VCL class name along with the message.
  RaiseError(ScriptError::VCLError, {VCLClass().name(), message});
}

Value TJVCLPersistent::WrapNative(kgui::TPersistent* obj) {
  // Components keep one shared wrapper through CastVCL; other sub-objects are cached per wrapper
  // and reused while their script value is alive.
  if (!obj) return Value::Null();
  if (dynamic_cast<kgui::TComponent*>(obj)) return CastVCL(obj, Engine());
  for (auto& k : kept_)
    if (k->native == obj && k->value.object() && !k->value.object()->Dead()) return k->value;
  auto kept = std::make_unique<Kept>();
  kept->native = obj;
  if (auto* list = dynamic_cast<kgui::TStrings*>(obj)) {
    kept->view = std::make_unique<Cp932Strings>(*list);
    // A string list is shown as a strings object that reads through the CP932 view, not as a
    // wrapper.
    kept->value = NewHostObject<TJBaseStringsObject>(Engine());
    static_cast<TJBaseStringsObject*>(kept->value.object())->SetStrings(kept->view.get());
  } else {
    kept->value = CastVCL(obj, Engine());
  }
  Value v = kept->value;
  kept_.push_back(std::move(kept));
  return v;
}

bool GetIndexedElement(TJObject& obj, const StrRef& key, Value& out) {
  // Keys that ElementIndex does not accept return false, so the caller's normal name lookup
  // carries on.
  int32_t index = 0;
  if (!ElementIndex(key, index)) return false;
  obj.GetItem(index, out);
  return true;
}

Value NewPointValue(BaseEngine* engine, const kgui::TPoint& p) {
  Value v = NewHostObject<TJPoint>(engine);
  auto* point = static_cast<TJPoint*>(v.object());
  point->x = p.x;
  point->y = p.y;
  return v;
}

Value NewRectValue(BaseEngine* engine, const kgui::TRect& r) {
  Value v = NewHostObject<TJRect>(engine);
  static_cast<TJRect*>(v.object())->SetRect({r.left, r.top, r.right, r.bottom});
  return v;
}

// ---- TJVCLNotify ----

void TJVCLNotify::notification(kgui::TComponent* c, kgui::Operation op) {
  kgui::TComponent::notification(c, op);
  // Only the removal of this wrapper's own component matters; notices about other components go
  // only to the base.
  if (op == kgui::Operation::Remove && c && c == wrapper_.Component()) wrapper_.NativeFreed();
}

// ---- TJVCLComponent ----

TJVCLComponent::TJVCLComponent(BaseEngine* engine) : TJVCLPersistent(engine) {
  SetObjectName("VCLComponent");
  AddOwnProps(kComponentProps);
}

TJVCLComponent::~TJVCLComponent() { TJVCLComponent::DetachVCL(); }

const ClassInfo& TJVCLComponent::Class() const {
  static const ClassInfo info(&TJVCLPersistent::Class(), {{"components", MComponents}});
  return info;
}

const kgui::ClassInfo& TJVCLComponent::VCLClass() const { return kgui::TComponent::staticClassInfo(); }

bool TJVCLComponent::AttachVCL(kgui::TPersistent* obj, bool owns) {
  // The wrapper link makes CastVCL return this wrapper for the native, and the free notification
  // tells the wrapper when the native goes.
  DetachVCL();
  if (!obj || !obj->inheritsFrom(VCLClass().name())) return false;
  auto* c = static_cast<kgui::TComponent*>(obj);
  c->setWrapperLink(this);
  c->freeNotification(&notify_);
  // A borrowed native holds a reference to its wrapper for as long as it is bound, balanced by the
  // DecRef in DetachVCL or NativeFreed.
  if (!owns) {
    link_counted_ = true;
    IncRef();
  }
  TJVCLPersistent::AttachVCL(obj, owns);
  // Named children are collected after binding, so they are ready as members.
  RegisterChildren();
  return true;
}

void TJVCLComponent::DetachVCL() {
  kgui::TComponent* c = Component();
  if (!c) return;
  children_.clear();
  // A borrowed native lives on, so its event properties are emptied; an owned one is freed by the
  // base detach.
  if (!owns_) native_.ClearEvents();
  c->removeFreeNotification(&notify_);
  // The link is cleared only if it still points here, so another wrapper's link is left alone.
  if (c->wrapperLink() == this) c->setWrapperLink(nullptr);
  TJVCLPersistent::DetachVCL();
  if (link_counted_) {
    link_counted_ = false;
    DecRef();  // may free this wrapper: nothing after it
  }
}

void TJVCLComponent::NativeFreed() {
  // Gone already: nothing to free or clear.
  kgui::TComponent* c = Component();
  if (!c) return;
  // The native is already being destroyed, so it is marked as not owned and vcl_ is cleared before
  // the base detach, which then neither frees it nor touches it.
  owns_ = false;
  children_.clear();
  if (c->wrapperLink() == this) c->setWrapperLink(nullptr);
  vcl_ = nullptr;
  TJVCLPersistent::DetachVCL();
  if (link_counted_) {
    link_counted_ = false;
    DecRef();
  }
}

void TJVCLComponent::RegisterChildren() {
  // Only children with a name become members, stored under that name in CP932; the list is a
  // snapshot taken at bind time.
  children_.clear();
  kgui::TComponent* c = Component();
  if (!c) return;
  for (int i = 0; i < c->componentCount(); ++i) {
    kgui::TComponent* child = c->components(i);
    if (child->name().empty()) continue;
    children_.emplace_back(StrRef(utf8_to_cp932(child->name())), CastVCL(child, Engine()));
  }
}

bool TJVCLComponent::GetValueImpl(const StrRef& name, Value& out, const Value* param) {
  if (TJVCLPersistent::GetValueImpl(name, out, param)) return true;
  // Children are looked up after properties, so a property of the same name hides a child.
  for (auto& [child, wrapper] : children_)
    if (child == name && wrapper.object()) {
      out = wrapper;
      return true;
    }
  return false;
}

bool TJVCLComponent::HasKey(const StrRef& name) {
  if (TJVCLPersistent::HasKey(name)) return true;
  for (auto& [child, wrapper] : children_)
    if (child == name) return true;
  return false;
}

void TJVCLComponent::GetPropertyNames(std::vector<StrRef>& out) {
  TJVCLPersistent::GetPropertyNames(out);
  for (auto& [child, wrapper] : children_) out.push_back(child);
}

void TJVCLComponent::GetEventNames(std::vector<StrRef>& out) {
  std::vector<StrRef> events;
  native_.ListNames(events, true);
  for (StrRef& e : events) {
    std::string name(e.view());
    // "OnClick" becomes "onClick"; names that do not start with "On" are listed unchanged.
    if (name.rfind("On", 0) == 0) name[0] = 'o';
    out.emplace_back(name);
  }
}

// ---- TJVCLControl, TJVCLWinControl ----

TJVCLControl::TJVCLControl(BaseEngine* engine) : TJVCLComponent(engine) {
  SetObjectName("VCLControl");
  AddOwnProps(kControlProps);
}

const ClassInfo& TJVCLControl::Class() const {
  // Methods are listed per class and chained to the base class's table; refresh, repaint and
  // update all run the same operation.
  static const ClassInfo info(
      &TJVCLComponent::Class(),
      {{"bringToFront", ControlMethod<OpBringToFront>}, {"clientToScreen", MClientToScreen},
       {"hasParent", MHasParent}, {"hide", ControlMethod<OpHide>},
       {"invalidate", ControlMethod<OpInvalidate>}, {"perform", MPerform},
       {"refresh", ControlMethod<OpRepaint>}, {"repaint", ControlMethod<OpRepaint>},
       {"screenToClient", MScreenToClient}, {"sendToBack", ControlMethod<OpSendToBack>},
       {"show", ControlMethod<OpShow>}, {"update", ControlMethod<OpRepaint>},
       {"setBounds", MSetBounds}});
  return info;
}

const kgui::ClassInfo& TJVCLControl::VCLClass() const { return kgui::TControl::staticClassInfo(); }

// The unchecked cast holds because AttachVCL binds only natives that inherit this wrapper's VCL
// class.
kgui::TControl* TJVCLControl::Control() const { return static_cast<kgui::TControl*>(vcl_); }

TJVCLWinControl::TJVCLWinControl(BaseEngine* engine) : TJVCLControl(engine) {
  SetObjectName("VCLWinControl");
  AddOwnProps(kWinControlProps);
}

const ClassInfo& TJVCLWinControl::Class() const {
  static const ClassInfo info(
      &TJVCLControl::Class(),
      {{"canFocus", MCanFocus}, {"containsControl", MContainsControl}, {"controlAtPos", MControlAtPos},
       {"disableAlign", WinControlMethod<OpDisableAlign>}, {"enableAlign", WinControlMethod<OpEnableAlign>},
       {"realign", WinControlMethod<OpRealign>}, {"findChildControl", MFindChildControl},
       {"flipChildren", MFlipChildren}, {"focused", MFocused}, {"handleAllocated", MHandleAllocated},
       {"handleNeeded", MHandleNeeded}, {"setFocus", MSetFocus},
       {"scaleBy", WinControlPairMethod<&kgui::TWinControl::scaleBy>},
       {"scrollBy", WinControlPairMethod<&kgui::TWinControl::scrollBy>}, {"controls", MControls}});
  return info;
}

const kgui::ClassInfo& TJVCLWinControl::VCLClass() const { return kgui::TWinControl::staticClassInfo(); }

// This rests on the same rule: AttachVCL admits only natives inheriting TWinControl here.
kgui::TWinControl* TJVCLWinControl::WinControl() const { return static_cast<kgui::TWinControl*>(vcl_); }

void TJVCLWinControl::GetEventNames(std::vector<StrRef>& out) {
  TJVCLControl::GetEventNames(out);
  // These two come from acceptDrop's bridges, not from native event properties, so they are added
  // by hand.
  out.emplace_back("onDragDropText");
  out.emplace_back("onDragDropFiles");
}

// ---- the caster ----

TJVCLPersistent* DefaultVCLCaster(kgui::TPersistent* obj, BaseEngine* engine) {
  // The first row whose native class the object inherits from wins, so the order of rows decides
  // which wrapper a subclass gets; a null or unmatched native gives null.
  if (!obj) return nullptr;
  for (const VCLCastRow& row : DefaultVCLCastRows())
    if (obj->inheritsFrom(row.native().name())) return row.make(engine);
  return nullptr;
}

int32_t AddVCLCaster(VCLCasterFn fn) {
  // Returns the new caster's position in the list.
  Casters().push_back(fn);
  return static_cast<int32_t>(Casters().size()) - 1;
}

Value CastVCL(kgui::TPersistent* obj, BaseEngine* engine) {
  // A component that already has a wrapper gets that wrapper, never a second one.
  if (!obj) return Value::Null();
  if (auto* c = dynamic_cast<kgui::TComponent*>(obj))
    if (void* link = c->wrapperLink()) return Value::Object(static_cast<TJVCLComponent*>(link));
  const auto& casters = Casters();
  // Casters are tried newest first; one that returns null passes the object on to the next.
  for (auto fn = casters.rbegin(); fn != casters.rend(); ++fn) {
    TJVCLPersistent* w = (*fn)(obj, engine);
    if (!w) continue;
    Value held = Value::Object(w);
    // The new wrapper is registered with the engine's factory when there is an engine, then bound
    // without ownership, so detaching it does not free the native.
    if (engine) engine->Factory().Register(w);
    w->AttachVCL(obj, false);
    return held;
  }
  return Value::Null();
}

// Lets callers outside a handler free what handlers left pending.
void FlushDeferredNatives() { Deferred().flush(); }

std::optional<int> EnumArg(const kgui::EnumInfo& type, const Value& v) {
  // A number is an ordinal checked against the identifier count: with three identifiers, 2 is
  // accepted while 3 or -1 gives nullopt. Text goes to textToEnum.
  if (v.type() == vtInteger || v.type() == vtDouble) {
    const int ord = ValueToInteger(v);
    if (ord >= 0 && static_cast<size_t>(ord) < type.idents.size()) return ord;
    return std::nullopt;
  }
  if (auto ord = kgui::textToEnum(type, ValueToStdString(v))) return static_cast<int>(*ord);
  return std::nullopt;
}

Value HandleValue(uint32_t h) {
  // Handles up to INT32_MAX stay integers, and larger ones become doubles, so 0x80000000 reads as
  // 2147483648 rather than as a negative number.
  return h <= INT32_MAX ? Value::Integer(static_cast<int32_t>(h)) : Value::Double(static_cast<double>(h));
}

// ---- pending errors and the guard ----

void KeepVCLPendingError(std::exception_ptr error) {
  // Only the first error is kept and later ones are dropped until it is raised, though the
  // listener hears of each one.
  if (!Pending()) Pending() = error;
  if (g_pending_listener) g_pending_listener();
}

bool HasVCLPendingError() { return static_cast<bool>(Pending()); }

void RaiseVCLPendingError() {
  if (!Pending()) return;
  // The slot is cleared before rethrowing, so each kept error is raised only once.
  std::exception_ptr error = Pending();
  Pending() = nullptr;
  std::rethrow_exception(error);
}

void SetVCLPendingErrorListener(void (*listener)()) { g_pending_listener = listener; }

void VCLGuardImpl(TJVCLPersistent& w, void (*call)(void*), void* data) {
  std::string message;
  try {
    call(data);
    // Errors kept by handlers during the call are raised here, inside the try, so the same clauses
    // convert them as would convert a direct throw.
    RaiseVCLPendingError();
    return;
  } catch (const EJStatement&) {
    // Script statement and abort exceptions pass through unchanged.
    throw;
  } catch (const EJAbort&) {
    throw;
  } catch (const EJException& e) {
    message = e.Message();
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  } catch (const std::exception& e) {
    // Other native exceptions keep their text, converted from UTF-8 to CP932; exceptions of other
    // types are not caught here.
    message = utf8_to_cp932(e.what());
  }
  // Every caught error ends as one VCL error naming the wrapper's class.
  w.RaiseVCLError(message);
}

}  // namespace kestrin::script
