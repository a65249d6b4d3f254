// The menu family: main and popup menus and their items, each item a collection of its
// sub-items.
#include "script/gui/vcl_controls.h"

#include <string>

#include "base/cp932.h"
#include "platform/gui/menus.h"
#include "script/core/value_list.h"
#include "script/gui/vcl_events.h"

namespace kestrin::script {
namespace {

// Every caller treats a null result as "not a menu item" and then skips its work instead of
// raising, so an argument of the wrong type is silently ignored.
kgui::TMenuItem* MenuItemArg(const Value& v) { return NativeOf<kgui::TMenuItem>(v); }

// Adds each argument that is a menu item as a sub-item, in argument order; other arguments and
// this item itself are skipped, so add(a, 5, b) adds a, then b. The result is the wrapper itself,
// so calls can be chained.
void MIAdd(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  // VCLGuard runs the native calls and turns a native exception, or an error kept from a handler
  // that ran meanwhile, into a script VCL error.
  VCLGuard(w, [&] {
    for (int32_t i = 0; i < params.GetCount(); ++i)
      if (kgui::TMenuItem* sub = MenuItemArg(params.GetValue(i)); sub && sub != &item) item.add(sub);
  });
  result = Value::Object(&self);
}

// Only the first argument is used. The sub-item is detached but not freed, unlike delete and
// clear, so the caller keeps whatever wrapper or native it had.
void MIRemove(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  if (kgui::TMenuItem* sub = MenuItemArg(params.GetValue(0)))
    VCLGuard(w, [&] { item.remove(sub); });
  result = Value::Object(&self);
}

// Takes sub out of item; an item no wrapper owns belongs to the menu: deleting frees it.
void DeleteSubItem(kgui::TMenuItem& item, kgui::TMenuItem* sub) {
  item.remove(sub);
  auto* sub_wrapper = static_cast<TJVCLPersistent*>(sub->wrapperLink());
  // A sub-item whose wrapper owns it is left for that wrapper to free, so it is deleted at most
  // once; an unwrapped or borrowed one is freed here.
  if (!sub_wrapper || !sub_wrapper->Owns()) delete sub;
}

void MIDelete(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  const int32_t index = ValueToInteger(params.GetValue(0));
  // delete takes a position, not an item; an index outside 0 to count-1 does nothing and raises
  // nothing, unlike insert. With three sub-items, delete(3) does nothing.
  if (index >= 0 && index < item.count()) {
    kgui::TMenuItem* sub = item.items(index);
    VCLGuard(w, [&] { DeleteSubItem(item, sub); });
  }
  result = Value::Object(&self);
}

void MIClear(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  // Each pass deletes the current last sub-item, so no index shifts under the loop, and the loop
  // ends when remove has brought the count to zero; each item follows DeleteSubItem's ownership
  // rule.
  VCLGuard(w, [&] {
    while (item.count() > 0) DeleteSubItem(item, item.items(item.count() - 1));
  });
  result = Value::Object(&self);
}

void MIClick(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  // The extra reference keeps this wrapper alive while the click's handlers run, even if one of
  // them drops the script's last reference to it.
  Ref<TJObject> hold(&self);
  VCLGuard(w, [&] { item.click(); });
  result = Value::Object(&self);
}

// Captions compare without case and without the "&" accelerator marks.
std::string PlainCaption(const std::string& caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

void MIFind(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  // The script's CP932 text is turned into UTF-8 to match the native captions, and both sides lose
  // their "&" marks before comparing.
  const std::string caption = PlainCaption(cp932_to_utf8(ValueToStdString(params.GetValue(0))));
  result = Value::Null();
  for (int i = 0; i < item.count(); ++i)
    if (kgui::sameText(PlainCaption(item.items(i)->caption()), caption)) {
      result = CastVCL(item.items(i), self.Engine());
      return;
    }
}

void MIIndexOf(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  int32_t index = -1;
  // There is no early exit, so if the same item appeared twice the last position would be
  // returned; a non-item argument or an item not found gives -1.
  if (kgui::TMenuItem* sub = MenuItemArg(params.GetValue(0)))
    for (int i = 0; i < item.count(); ++i)
      if (item.items(i) == sub) index = i;
  result = Value::Integer(index);
}

void MIIsLine(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  // Only a caption of exactly "-" counts; "&-" or " -" does not, since no marks or spaces are
  // stripped here.
  result = Value::Bool(item.caption() == "-");
}

void MIItems(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(params, 1);
  // Only the binding and the argument count are checked here; the index goes to the object's
  // GetItem unchanged.
  self.GetItem(ValueToInteger(params.GetValue(0)), result);
}

void MIInsert(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 2);
  const int32_t index = ValueToInteger(params.GetValue(0));
  // A non-item argument, or the item itself, is ignored without error, and the result is still the
  // wrapper.
  if (kgui::TMenuItem* sub = MenuItemArg(params.GetValue(1)); sub && sub != &item)
    VCLGuard(w, [&] {
      // Unlike delete, a bad position raises. The index may equal count, which appends, so with
      // three sub-items 0 to 3 are accepted and 4 raises "List index out of bounds (4)" as a VCL
      // error through the guard.
      if (index < 0 || index > item.count())
        throw kgui::EPropertyError("List index out of bounds (" + std::to_string(index) + ")");
      item.insert(index, sub);
    });
  result = Value::Object(&self);
}

void MIGetParentMenu(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  // CastVCL gives null when the item belongs to no menu.
  result = CastVCL(item.parentMenu(), self.Engine());
}

// The separator operations: an integer result; an argument that is no menu item gives -1.
template <int (kgui::TMenuItem::*op)()>
void MILine(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  int answer = 0;
  VCLGuard(w, [&] { answer = (item.*op)(); });
  result = Value::Integer(answer);
}
// Each instance binds one member function at compile time, so one body serves both
// insertNewLineBefore and insertNewLineAfter; the native answer becomes the integer result.
template <int (kgui::TMenuItem::*op)(kgui::TMenuItem*)>
void MILineAt(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params, 1);
  int answer = -1;
  if (kgui::TMenuItem* sub = MenuItemArg(params.GetValue(0))) VCLGuard(w, [&] { answer = (item.*op)(sub); });
  result = Value::Integer(answer);
}
// The same pattern serves the two rethink operations; the result is the native's boolean, and it
// stays false only if the native reports no change.
template <bool (kgui::TMenuItem::*op)()>
void MIRethink(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  bool changed = false;
  VCLGuard(w, [&] { changed = (item.*op)(); });
  result = Value::Bool(changed);
}

void MIInitiateAction(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& item = NativeOfSelf<kgui::TMenuItem>(w, params);
  // The wrapper is held for the same reason as in click: the action's handlers may drop the
  // script's last reference.
  Ref<TJObject> hold(&self);
  VCLGuard(w, [&] { item.initiateAction(); });
  result = Value::Object(&self);
}

// ---- main and popup menus ----

void MnDispatch(TJObject& self, TJValueList& params, Value& result, bool by_command) {
  // dispatchCommand and dispatchPopup share this body, and the flag picks which native lookup gets
  // the value. The result tells whether the menu found something to dispatch to.
  auto& w = Self<TJVCLPersistent>(self);
  auto& menu = NativeOfSelf<kgui::TMenu>(w, params, 1);
  // The integer is cut to unsigned 32 bits, so -1 arrives as 4294967295.
  const auto value = static_cast<uint32_t>(ValueToInteger(params.GetValue(0)));
  // This keeps the wrapper alive while the dispatched handlers run.
  Ref<TJObject> hold(&self);
  bool found = false;
  VCLGuard(w, [&] { found = by_command ? menu.dispatchCommand(value) : menu.dispatchPopup(value); });
  result = Value::Bool(found);
}
void MnDispatchCommand(TJObject& self, TJValueList& params, Value& result) { MnDispatch(self, params, result, true); }
void MnDispatchPopup(TJObject& self, TJValueList& params, Value& result) { MnDispatch(self, params, result, false); }

// findItem(value, kind): kind by identifier or ordinal; null when it names no kind.
void MnFindItem(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& menu = NativeOfSelf<kgui::TMenu>(w, params, 2);
  result = Value::Null();
  // A number counts only as an ordinal within the enumeration's range, and text only as one of its
  // identifiers; anything else leaves the result null before the first argument is even read.
  const auto kind = EnumArg(kgui::findItemKindType(), params.GetValue(1));
  if (!kind) return;
  const int64_t value = ValueToInteger(params.GetValue(0));
  result = CastVCL(menu.findItem(value, static_cast<kgui::TFindItemKind>(*kind)), self.Engine());
}

void MnGetHelpContext(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& menu = NativeOfSelf<kgui::TMenu>(w, params, 2);
  // Both arguments go to the native unchanged apart from conversion: the first as an integer, the
  // second as a boolean.
  result = Value::Integer(menu.getHelpContext(ValueToInteger(params.GetValue(0)), ValueToBool(params.GetValue(1))));
}

// merge(menu) and unmerge(menu): anything but a main menu with its native menu does nothing.
template <void (kgui::TMainMenu::*op)(kgui::TMainMenu*)>
void MnMerge(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& menu = NativeOfSelf<kgui::TMainMenu>(w, params, 1);
  if (auto* other = NativeOf<kgui::TMainMenu>(params.GetValue(0))) VCLGuard(w, [&] { (menu.*op)(other); });
  result = Value::Object(&self);
}

// The root item of a main or popup menu: the same wrapper on every read.
Value GetMenuItems(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  kgui::TMenuItem* root = nullptr;
  // The dynamic_cast leaves root null if the bound native is no TMenu, and CastVCL then yields
  // null.
  if (auto* menu = dynamic_cast<kgui::TMenu*>(w.VCL())) root = menu->items();
  // Once the root has a wrapper, CastVCL returns it through the native's wrapper link instead of
  // making another, which keeps repeated reads stable.
  return CastVCL(root, self.Engine());
}
// Handle, WindowHandle and Command: a 32-bit handle of the bound menu or menu item.
template <class N, uint32_t (N::*Get)() const>
Value GetHandleProp(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  // The static_cast relies on the class definition binding only N or a subclass. HandleValue
  // returns values above INT32_MAX as doubles, so 0x80000000 reads as 2147483648.
  return HandleValue((static_cast<N*>(w.VCL())->*Get)());
}
void SetMenuWindowHandle(TJObject& self, const Value& v) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  // The integer is truncated to 32 bits without a range check, unlike ParentWindow on controls.
  static_cast<kgui::TMenu*>(w.VCL())->setWindowHandle(static_cast<uint32_t>(ValueToInteger(v)));
}
constexpr PropDef kMenuProps[] = {
    {"items", GetMenuItems, nullptr},
    {"Handle", GetHandleProp<kgui::TMenu, &kgui::TMenu::handle>, nullptr},
    {"WindowHandle", GetHandleProp<kgui::TMenu, &kgui::TMenu::windowHandle>, SetMenuWindowHandle}};

Value GetPopupComponent(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  // This is null when no component is set.
  return CastVCL(static_cast<kgui::TPopupMenu*>(w.VCL())->popupComponent(), self.Engine());
}
// Writing null, or while nothing is attached, does nothing.
void SetPopupComponent(TJObject& self, const Value& v) {
  auto& w = Self<TJVCLPersistent>(self);
  auto* c = NativeOf<kgui::TComponent>(v);
  if (w.HasVCL() && c) static_cast<kgui::TPopupMenu*>(w.VCL())->setPopupComponent(c);
}
constexpr PropDef kPopupMenuProps[] = {{"PopupComponent", GetPopupComponent, SetPopupComponent}};

void PMPopup(TJObject& self, TJValueList& params, Value& result) {
  auto& w = Self<TJVCLPersistent>(self);
  auto& menu = NativeOfSelf<kgui::TPopupMenu>(w, params, 2);
  Ref<TJObject> hold(&self);
  // Both arguments are converted to integers and passed in order; the wrapper is held while popup
  // handlers run.
  VCLGuard(w, [&] { menu.popup(ValueToInteger(params.GetValue(0)), ValueToInteger(params.GetValue(1))); });
  result = Value::Object(&self);
}

Value GetItemCount(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  return Value::Integer(static_cast<kgui::TMenuItem*>(w.VCL())->count());
}
Value GetItemParent(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  // A top-level item has no parent item, and CastVCL then gives null.
  return CastVCL(static_cast<kgui::TMenuItem*>(w.VCL())->parentItem(), self.Engine());
}
Value GetMenuIndex(TJObject& self) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  return Value::Integer(static_cast<kgui::TMenuItem*>(w.VCL())->menuIndex());
}
// Moves the item among its parent's sub-items; an item without a parent stays as it is.
void SetMenuIndex(TJObject& self, const Value& v) {
  auto& w = Self<TJVCLPersistent>(self);
  w.CheckVCL(TJValueList());
  auto* item = static_cast<kgui::TMenuItem*>(w.VCL());
  // The guard turns a native error from the move into a script VCL error.
  VCLGuard(w, [&] { item->setMenuIndex(ValueToInteger(v)); });
}
constexpr PropDef kMenuItemProps[] = {{"Command", GetHandleProp<kgui::TMenuItem, &kgui::TMenuItem::command>, nullptr},
                                      {"Handle", GetHandleProp<kgui::TMenuItem, &kgui::TMenuItem::handle>, nullptr},
                                      {"Count", GetItemCount, nullptr}, {"Parent", GetItemParent, nullptr},
                                      {"MenuIndex", GetMenuIndex, SetMenuIndex}};


// These are the methods of the plain menu class; main and popup menus list kVCLMenu as their base
// and add their own tables.
constexpr MethodDef kMenuMethods[] = {{"dispatchCommand", MnDispatchCommand},
                                      {"dispatchPopup", MnDispatchPopup},
                                      {"findItem", MnFindItem},
                                      {"getHelpContext", MnGetHelpContext}};
constexpr MethodDef kMainMenuMethods[] = {{"merge", MnMerge<&kgui::TMainMenu::merge>},
                                          {"unmerge", MnMerge<&kgui::TMainMenu::unmerge>}};
constexpr MethodDef kPopupMenuMethods[] = {{"popup", PMPopup}};
constexpr MethodDef kMenuItemMethods[] = {
    {"add", MIAdd}, {"insert", MIInsert}, {"delete", MIDelete}, {"remove", MIRemove},
    {"clear", MIClear}, {"click", MIClick}, {"find", MIFind}, {"indexOf", MIIndexOf},
    {"isLine", MIIsLine}, {"items", MIItems}, {"getParentMenu", MIGetParentMenu},
    {"newTopLine", MILine<&kgui::TMenuItem::newTopLine>},
    {"newBottomLine", MILine<&kgui::TMenuItem::newBottomLine>},
    {"insertNewLineBefore", MILineAt<&kgui::TMenuItem::insertNewLineBefore>},
    {"insertNewLineAfter", MILineAt<&kgui::TMenuItem::insertNewLineAfter>},
    {"rethinkHotkeys", MIRethink<&kgui::TMenuItem::rethinkHotkeys>},
    {"rethinkLines", MIRethink<&kgui::TMenuItem::rethinkLines>},
    {"initiateAction", MIInitiateAction}};

// The native change event is forwarded through MenuChangeBridge to the script handler "onChange",
// replacing any native handler set before.
void HookMenu(TJVCLPersistent& w) { static_cast<kgui::TMenu*>(w.VCL())->OnChange = MenuChangeBridge(w, "onChange"); }

void HookPopupMenu(TJVCLPersistent& w) {
  // The popup event is forwarded the same way, to "onPopup".
  static_cast<kgui::TPopupMenu*>(w.VCL())->OnPopup = NotifyBridge(w, "onPopup");
}

// "onClick" is hooked only while no action is linked: the action keeps its own handling.
void HookMenuItem(TJVCLPersistent& w) {
  auto* item = static_cast<kgui::TMenuItem*>(w.VCL());
  if (!item->linkedAction()) item->OnClick = NotifyBridge(w, "onClick");
}

int32_t MenuItemCount(TJVCLPersistent& w) {
  auto* item = static_cast<kgui::TMenuItem*>(w.VCL());
  // An unbound wrapper reports zero sub-items instead of raising.
  return item ? item->count() : 0;
}

// item[i]: the sub-item's one wrapper; an index outside the items raises "arguments error".
void MenuSubItem(TJVCLPersistent& w, int32_t index, Value& out) {
  w.CheckVCL(TJValueList());
  auto* item = static_cast<kgui::TMenuItem*>(w.VCL());
  // Valid indexes are 0 to count-1: with two sub-items, index 2 raises.
  if (index < 0 || index >= item->count()) w.RaiseArgumentsError();
  out = CastVCL(item->items(index), w.Engine());
}

}  // namespace

const VCLClassDef kVCLMenu{.script_name = "VCLMenu",
                           .native = &kgui::TMenu::staticClassInfo,
                           .level = VCLLevel::Component,
                           .methods = kMenuMethods,
                           .props = {kMenuProps},
                           .hook = HookMenu};

const VCLClassDef kVCLMainMenu{.script_name = "VCLMainMenu",
                               .native = &kgui::TMainMenu::staticClassInfo,
                               .base = &kVCLMenu,
                               .methods = kMainMenuMethods};

const VCLClassDef kVCLPopupMenu{.script_name = "VCLPopupMenu",
                                .native = &kgui::TPopupMenu::staticClassInfo,
                                .base = &kVCLMenu,
                                .methods = kPopupMenuMethods,
                                .props = {kPopupMenuProps},
                                .hook = HookPopupMenu};

// count and item give menu items their length and indexed access through MenuItemCount and
// MenuSubItem; kVCLActionProps adds the action properties beside the item's own.
const VCLClassDef kVCLMenuItem{.script_name = "VCLMenuItem",
                               .native = &kgui::TMenuItem::staticClassInfo,
                               .level = VCLLevel::Component,
                               .methods = kMenuItemMethods,
                               .props = {kMenuItemProps, kVCLActionProps},
                               .hook = HookMenuItem,
                               .count = MenuItemCount,
                               .item = MenuSubItem};

}  // namespace kestrin::script
