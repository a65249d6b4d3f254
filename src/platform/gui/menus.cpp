// TMenuItem and TMainMenu: the item tree mirrored in QActions and QMenus.
#include "platform/gui/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cctype>

#include "platform/classes/handles.h"
#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/basic_action.h"
#include "platform/gui/guard.h"
#include "platform/gui/qt_convert.h"

namespace kgui {

const EnumInfo& findItemKindType() {
  // The names follow the order of TFindItemKind.
  static const EnumInfo info{"TFindItemKind", {"fkCommand", "fkHandle", "fkShortCut"}};
  return info;
}

const ClassInfo& TMenuItem::staticClassInfo() {
  using T = TMenuItem;
  // Break and ImageIndex have no member behind them here; keptProp only keeps their values.
  static const ClassInfo info("TMenuItem", &TComponent::staticClassInfo(),
                              {refProp<T, TBasicAction>("Action", &T::linkedAction, &T::setLinkedAction),
                               boolProp<T>("AutoCheck", &T::autoCheck, &T::setAutoCheck, false),
                               // Kept only: a menu shows in one column, and without images.
                               keptProp("Break", PropKind::Enumeration, &menuBreakType()),
                               strProp<T>("Caption", &T::caption, &T::setCaption),
                               boolProp<T>("Checked", &T::checked, &T::setChecked, false),
                               boolProp<T>("Default", &T::isDefault, &T::setDefault, false),
                               boolProp<T>("Enabled", &T::enabled, &T::setEnabled, true),
                               ordProp<T, int>("GroupIndex", PropKind::Integer, &T::groupIndex, &T::setGroupIndex, nullptr, 0),
                               ordProp<T, int>("HelpContext", PropKind::Integer, &T::helpContext, &T::setHelpContext, nullptr, 0),
                               strProp<T>("Hint", &T::hint, &T::setHint),
                               keptProp("ImageIndex", PropKind::Integer, nullptr, nullptr, PropValue(int64_t{-1})),
                               boolProp<T>("RadioItem", &T::radioItem, &T::setRadioItem, false),
                               ordProp<T, int>("ShortCut", PropKind::Integer, &T::shortCut, &T::setShortCut, nullptr, 0),
                               boolProp<T>("Visible", &T::visible, &T::setVisible, true),
                               eventProp<T>("OnClick", &T::OnClick)});
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction()) {
  // Each item owns its own QAction, created without a Qt parent. Triggering it leads to click.
  QObject::connect(action_, &QAction::triggered, [this] {
    // Qt turned the check of a checkable action over; the item's Checked decides.
    action_->setChecked(checked_);
    click();
  });
}

TMenuItem::~TMenuItem() {
  // The item leaves the handle tables, so findItem by command or handle no longer returns it.
  windowHandles().release(this);
  menuCommands().release(this);
  if (parent_) parent_->remove(this);
  // Sub-items are detached, not deleted; they belong to their owner component.
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  // OnClick may free its own item while the action is still emitting.
  if (handlerDepth() > 0) {
    // Cutting the action's connections keeps its triggered lambda from reaching this freed item.
    // Deletion waits for the event loop.
    action_->disconnect();
    action_->deleteLater();
    if (submenu_) submenu_->deleteLater();
  } else {
    delete submenu_;
    delete action_;
  }
}

// Both numbers come from the handle tables, keyed by this item.
uint32_t TMenuItem::command() const { return menuCommands().handleOf(this); }

uint32_t TMenuItem::handle() const { return windowHandles().handleOf(this); }

void TMenuItem::click() {
  // With AutoCheck, a radio item is always checked and any other item has its check turned over.
  // OnClick then takes precedence over the linked action.
  if (auto_check_) setChecked(radio_item_ || !checked_);
  if (OnClick) fire(OnClick, this);
  else if (linked_action_) linked_action_->execute();
}

void TMenuItem::setLinkedAction(TBasicAction* action) {
  // Registering as a client ties the item to the action. notification clears the link if the
  // action is freed.
  if (linked_action_) linked_action_->unregisterClient(this);
  linked_action_ = action;
  if (linked_action_) linked_action_->registerClient(this);
}

void TMenuItem::notification(TComponent* c, Operation op) {
  TComponent::notification(c, op);
  if (op == Operation::Remove && c == linked_action_) linked_action_ = nullptr;
}

void TMenuItem::setCaption(const std::string& caption) {
  caption_ = caption;
  // A caption of "-" turns the action into a separator.
  action_->setSeparator(caption == "-");
  action_->setText(qs(caption));  // Qt reads "&" as the platform does
  changed(false);
}

void TMenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  action_->setEnabled(enabled);
  changed(false);
}

void TMenuItem::setChecked(bool checked) {
  checked_ = checked;
  // Once checked, the action stays checkable. Unchecking leaves it checkable, so Qt still draws an
  // empty check.
  action_->setCheckable(checked || action_->isCheckable());
  action_->setChecked(checked);
  if (checked && radio_item_) turnSiblingsOff();
  changed(false);
}

void TMenuItem::setRadioItem(bool radio) {
  radio_item_ = radio;
  if (checked_ && radio_item_) turnSiblingsOff();
  changed(false);
}

void TMenuItem::turnSiblingsOff() {
  if (!parent_) return;
  // The loop runs over a copy of the sibling list, because each setChecked fires OnChange, whose
  // handler may change the list. Only checked radio siblings with the same GroupIndex are
  // unchecked.
  for (TMenuItem* item : std::vector<TMenuItem*>(parent_->items_))
    if (item != this && item->radio_item_ && item->group_index_ == group_index_ && item->checked_)
      item->setChecked(false);
}

void TMenuItem::setDefault(bool d) {
  default_ = d;
  // The parent's drop-down picks its bold default again.
  if (parent_) parent_->showDefaultItem();
  changed(false);
}

// The drop-down of the item shows its first default sub-item in bold.
void TMenuItem::showDefaultItem() {
  if (!submenu_) return;
  auto it = std::find_if(items_.begin(), items_.end(), [](const TMenuItem* item) { return item->default_; });
  // The first sub-item marked default is bold. With none, nullptr clears Qt's default action.
  submenu_->setDefaultAction(it == items_.end() ? nullptr : (*it)->action_);
}

void TMenuItem::setVisible(bool visible) {
  visible_ = visible;
  action_->setVisible(visible);
  changed(false);
}

void TMenuItem::setShortCut(int short_cut) {
  short_cut_ = short_cut;
  action_->setShortcut(QKeySequence(qtShortCut(short_cut)));
  changed(false);
}

void TMenuItem::setGroupIndex(int index) {
  group_index_ = index;
  // A checked radio item moved to another group unchecks the radio items of that new group.
  if (checked_ && radio_item_) turnSiblingsOff();
  changed(false);
}

void TMenuItem::setHint(const std::string& hint) {
  hint_ = hint;
  action_->setStatusTip(qs(hint));
  changed(false);
}

void TMenuItem::setParentComponent(TComponent* parent) {
  // A form may name a menu as the parent, in which case the item goes under the menu's root item.
  // Any other parent throws.
  TMenuItem* into = dynamic_cast<TMenuItem*>(parent);
  if (auto* menu = dynamic_cast<TMenu*>(parent)) into = menu->items();
  if (!into) throw EComponentError("Menu item " + name() + " lies outside a menu");
  into->add(this);
}

void TMenuItem::getChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const {
  // Only sub-items owned by root are reported.
  for (TMenuItem* item : items_)
    if (item->owner() == root) proc(item);
}

void TMenuItem::add(TMenuItem* item) { insert(count(), item); }

void TMenuItem::insert(int index, TMenuItem* item) {
  // An item that already has a parent leaves it first. The index is clamped, e.g. -3 becomes 0 and
  // 99 becomes count().
  if (item->parent_) item->parent_->remove(item);
  item->parent_ = this;
  items_.insert(items_.begin() + std::clamp(index, 0, count()), item);
  rebuildMenu();
  changed(true);
}

void TMenuItem::remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  // An item that is not a sub-item leaves everything unchanged.
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  rebuildMenu();
  changed(true);
}

void TMenuItem::setMenuIndex(int index) {
  if (!parent_) return;
  // The index is clamped to existing places, and the item is then removed and reinserted. Example:
  // with 4 items and this one at 1, index 3 leaves 3 items after removal, and inserting at 3 makes
  // it last.
  index = std::clamp(index, 0, parent_->count() - 1);
  if (index == menuIndex()) return;
  TMenuItem* parent = parent_;
  parent->remove(this);
  parent->insert(index, this);
}

int TMenuItem::indexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::rebuildMenu() {
  // Without sub-items, the action has no menu, and any drop-down is deleted.
  if (items_.empty()) {
    action_->setMenu(nullptr);
    delete submenu_;
    submenu_ = nullptr;
    return;
  }
  if (!submenu_) {
    submenu_ = new QMenu();
    action_->setMenu(submenu_);
  }
  // The drop-down is cleared and refilled in items_ order. The actions have no Qt parent, so clear
  // does not delete them.
  submenu_->clear();
  for (TMenuItem* item : items_) submenu_->addAction(item->action_);
  showDefaultItem();
}

void TMenuItem::changed(bool rebuild) {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  if (top->menu_) top->menu_->itemChanged(top == this ? nullptr : this, rebuild);
}

TMenu* TMenuItem::parentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_;
}

// ---- separators and hot keys ----

TMenuItem* TMenuItem::newLine() {
  // The line is owned by this item but not yet inserted; callers insert it.
  auto* line = new TMenuItem(this);
  line->setCaption("-");
  return line;
}

int TMenuItem::newTopLine() {
  if (items_.empty()) return 0;
  // The first sub-item is reused when it is already a line, and it is shown in either case.
  if (!items_.front()->isLine()) insert(0, newLine());
  items_.front()->setVisible(true);
  return 1;
}

int TMenuItem::newBottomLine() {
  if (items_.empty()) return 0;
  if (!items_.back()->isLine()) add(newLine());
  items_.back()->setVisible(true);
  return count();
}

int TMenuItem::insertNewLineBefore(TMenuItem* item) {
  int at = indexOf(item);
  if (at < 0) return -1;
  // A line just before the item is reused and shown. Otherwise a new line takes the item's place
  // and the item moves one down. Example: item at 2 gets a line at 2 and ends at 3, which is
  // returned.
  if (at > 0 && items_[static_cast<size_t>(at - 1)]->isLine()) {
    items_[static_cast<size_t>(at - 1)]->setVisible(true);
  } else {
    insert(at, newLine());
    ++at;
  }
  return at;
}

int TMenuItem::insertNewLineAfter(TMenuItem* item) {
  const int at = indexOf(item);
  if (at < 0) return -1;
  // Either way, a line stands at at + 1, so the index past it is at + 2.
  if (at + 1 < count() && items_[static_cast<size_t>(at + 1)]->isLine()) items_[static_cast<size_t>(at + 1)]->setVisible(true);
  else insert(at + 1, newLine());
  return at + 2;
}

namespace {

// The accelerator of a caption: the letter or digit after a single "&", upper-cased; 0
// when none ("&&" is a plain "&").
char hotkeyOf(const std::string& caption) {
  // Example: "&&Save &As" skips "&&" and gives 'A'. A trailing "&" is never read, and a non-ASCII
  // or non-alphanumeric mark gives 0.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(caption[i + 1]);
    return std::isalnum(c) && c < 0x80 ? static_cast<char>(std::toupper(c)) : 0;
  }
  return 0;
}

// The caption without its accelerator marks ("&&" stays).
std::string withoutHotkey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // Example: "Save && &Exit" becomes "Save && Exit".
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      out += "&&";
      ++i;
    } else if (caption[i] != '&') {
      out += caption[i];
    }
  }
  return out;
}

// The captions of one menu level, each with an accelerator of its own: one it has keeps it,
// one without (or with a letter taken before it) gets its first letter or digit not taken yet,
// as the platform's automatic hotkeys give. Lines ("-") and empty captions stay.
std::vector<std::string> withAutoHotkeys(const std::vector<std::string>& captions) {
  // used holds the upper-cased keys taken so far on this level.
  std::string used;
  std::vector<std::string> out;
  for (const std::string& given : captions) {
    out.push_back(given);
    if (given == "-" || given.empty()) continue;
    const char key = hotkeyOf(given);
    // An accelerator still free is kept unchanged.
    if (key && used.find(key) == std::string::npos) {
      used += key;
      continue;
    }
    std::string caption = withoutHotkey(given);
    // The caption loses its marks, and "&" goes before its first free ASCII letter or digit.
    // Example: "&File" then "&Find" give "&File" and "F&ind". With no letter free, the caption is
    // left without an accelerator.
    for (size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&') {
        // Skips the second "&" of a pair; the loop's increment then passes the character after it.
        ++i;  // a plain "&"
        continue;
      }
      const auto c = static_cast<unsigned char>(caption[i]);
      const char upper = static_cast<char>(std::toupper(c));
      if (c < 0x80 && std::isalnum(c) && used.find(upper) == std::string::npos) {
        caption.insert(i, "&");
        used += upper;
        break;
      }
    }
    out.back() = caption;
  }
  return out;
}

}  // namespace

bool TMenuItem::rethinkHotkeys() {
  std::vector<std::string> captions;
  // Lines become empty strings, which withAutoHotkeys leaves unchanged. Only captions that differ
  // are set again.
  for (TMenuItem* item : items_) captions.push_back(item->isLine() ? std::string() : item->caption_);
  const std::vector<std::string> keyed = withAutoHotkeys(captions);
  bool any = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (keyed[i] == captions[i]) continue;
    items_[i]->setCaption(keyed[i]);
    any = true;
  }
  return any;
}

bool TMenuItem::rethinkLines() {
  bool any = false;
  auto show = [&](TMenuItem* line, bool visible) {
    // Only a real change of visibility counts toward the result.
    if (line->visible_ == visible) return;
    line->setVisible(visible);
    any = true;
  };
  TMenuItem* pending = nullptr;  // a line after a visible item, shown when another follows
  bool seen_item = false;
  for (TMenuItem* item : items_) {
    if (item->isLine()) {
      // Example: for [-, A, -, -, B, -], the first line is hidden, the second waits, the third is
      // hidden, B shows the second, and the last is hidden after the loop.
      if (!seen_item || pending) show(item, false);  // leading or doubled
      else pending = item;
      continue;
    }
    // Hidden items do not count as separating two lines.
    if (!item->visible_) continue;
    if (pending) show(pending, true);
    pending = nullptr;
    seen_item = true;
  }
  if (pending) show(pending, false);  // trailing
  return any;
}

void TMenuItem::initiateAction() {
  if (linked_action_) linked_action_->update();
}

// ---- TMenu ----

const ClassInfo& TMenu::staticClassInfo() {
  // Left and Top: where the designer shows the menu; kept and written back.
  static const ClassInfo info("TMenu", &TComponent::staticClassInfo(),
                              {keptProp("Left", PropKind::Integer), keptProp("Top", PropKind::Integer),
                               eventProp<TMenu>("OnChange", &TMenu::OnChange)});
  return info;
}

// The root item has no owner. menu_ marks it as the root of this menu.
TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(nullptr)) { root_->menu_ = this; }

TMenu::~TMenu() {
  // The back-pointer is cleared before the root is deleted.
  root_->menu_ = nullptr;
  delete root_;
}

namespace {

// Depth first, the item before its sub-items; the root itself is not searched.
TMenuItem* findIn(const TMenuItem* parent, int64_t value, TFindItemKind kind) {
  for (int i = 0; i < parent->count(); ++i) {
    TMenuItem* item = parent->items(i);
    int64_t key = 0;
    switch (kind) {
      case fkCommand: key = menuCommands().find(item); break;
      case fkHandle: key = windowHandles().find(item); break;
      case fkShortCut: key = item->shortCut(); break;
    }
    // A key of 0 never matches, so an item without a command, handle or short-cut is never found,
    // even when value is 0.
    if (key != 0 && key == value) return item;
    if (TMenuItem* found = findIn(item, value, kind)) return found;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::findItem(int64_t value, TFindItemKind kind) const { return findIn(root_, value, kind); }

bool TMenu::dispatchCommand(uint32_t command) {
  TMenuItem* item = findItem(command, fkCommand);
  if (!item) return false;
  item->click();
  return true;
}

bool TMenu::dispatchPopup(uint32_t handle) {
  TMenuItem* item = findItem(handle, fkHandle);
  if (!item) return false;
  // The linked action updates the item before it is clicked.
  item->initiateAction();
  item->click();
  return true;
}

int TMenu::getHelpContext(int64_t value, bool by_command) const {
  // The search walks up through the parents, up to and including the root item, until one has a
  // help context.
  for (TMenuItem* item = findItem(value, by_command ? fkCommand : fkHandle); item; item = item->parentItem())
    if (item->helpContext() != 0) return item->helpContext();
  return 0;
}

void TMenu::itemChanged(TMenuItem* source, bool rebuild) { fire(OnChange, this, source, rebuild); }

// ---- TMainMenu ----

const ClassInfo& TMainMenu::staticClassInfo() {
  static const ClassInfo info("TMainMenu", &TMenu::staticClassInfo());
  return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

TMainMenu::~TMainMenu() {
  unmerge(merged_);
  // The destructor leaves both sides of any merge, then clears the bar.
  if (merged_into_) merged_into_->unmerge(this);
  attach(nullptr);
}

void TMainMenu::attach(QMenuBar* bar) {
  // A bar being replaced or detached is emptied. With nullptr, rebuildBar then does nothing.
  if (bar_ && bar_ != bar) bar_->clear();
  bar_ = bar;
  rebuildBar();
}

std::vector<TMenuItem*> TMainMenu::shownItems() const {
  std::vector<TMenuItem*> shown;
  for (int i = 0; i < root_->count(); ++i) shown.push_back(root_->items(i));
  if (!merged_) return shown;
  // Example: our groups [0, 1, 5] and theirs [1, 3]. Our 1 is dropped, leaving [0, 5]. Their 1
  // goes before 5, and so does their 3, giving [0, 1, 3, 5]. Their items of equal groups keep
  // their order.
  const TMenuItem* theirs = merged_->items();
  auto taken = [&](const TMenuItem* mine) {
    for (int i = 0; i < theirs->count(); ++i)
      if (theirs->items(i)->groupIndex() == mine->groupIndex()) return true;
    return false;
  };
  shown.erase(std::remove_if(shown.begin(), shown.end(), taken), shown.end());
  for (int i = 0; i < theirs->count(); ++i) {
    TMenuItem* item = theirs->items(i);
    auto at = std::find_if(shown.begin(), shown.end(), [&](const TMenuItem* m) { return m->groupIndex() > item->groupIndex(); });
    shown.insert(at, item);
  }
  return shown;
}

// The bar shows every title with an accelerator, so Alt and a letter open each menu; the
// items' captions stay as they were set.
void TMainMenu::rebuildBar() {
  if (!bar_) return;
  bar_->clear();
  const std::vector<TMenuItem*> shown = shownItems();
  std::vector<std::string> captions;
  for (const TMenuItem* item : shown) captions.push_back(item->caption());
  const std::vector<std::string> keyed = withAutoHotkeys(captions);
  for (size_t i = 0; i < shown.size(); ++i) {
    // The accelerators are written only to the actions' text, so caption_ keeps the caption as it
    // was set.
    shown[i]->action()->setText(qs(keyed[i]));
    bar_->addAction(shown[i]->action());
  }
}

void TMainMenu::merge(TMainMenu* menu) {
  // Null, this menu and the menu already merged are ignored. Any earlier merge is undone, and the
  // new menu is taken from any other menu it was merged into.
  if (!menu || menu == this || menu == merged_) return;
  unmerge(merged_);
  if (menu->merged_into_) menu->merged_into_->unmerge(menu);
  merged_ = menu;
  menu->merged_into_ = this;
  // A free notification lets this menu drop merged_ when that menu is destroyed.
  menu->freeNotification(this);
  rebuildBar();
}

void TMainMenu::unmerge(TMainMenu* menu) {
  // Only the menu currently merged can be unmerged.
  if (!menu || menu != merged_) return;
  merged_->removeFreeNotification(this);
  merged_->merged_into_ = nullptr;
  merged_ = nullptr;
  rebuildBar();
}

TMenuItem* TMainMenu::findItem(int64_t value, TFindItemKind kind) const {
  // The merged menu is searched first, so its items win over ours.
  if (merged_)
    if (TMenuItem* found = merged_->findItem(value, kind)) return found;
  return TMenu::findItem(value, kind);
}

void TMainMenu::itemChanged(TMenuItem* source, bool rebuild) {
  // The bar is rebuilt when sub-items change, when the root changes, or when a top-level item
  // changes. The menu this one is merged into is rebuilt too, since it shows our items.
  if (rebuild || !source || source->parentItem() == root_) {
    rebuildBar();
    if (merged_into_) merged_into_->rebuildBar();
  }
  TMenu::itemChanged(source, rebuild);
}

void TMainMenu::notification(TComponent* c, Operation op) {
  TMenu::notification(c, op);
  if (op != Operation::Remove) return;
  // A freed partner is forgotten. Losing the merged menu also rebuilds the bar.
  if (c == merged_into_) merged_into_ = nullptr;
  if (c == merged_) {
    merged_ = nullptr;
    rebuildBar();
  }
}

// ---- TPopupMenu ----

const ClassInfo& TPopupMenu::staticClassInfo() {
  using T = TPopupMenu;
  static const ClassInfo info("TPopupMenu", &TMenu::staticClassInfo(), {eventProp<T>("OnPopup", &T::OnPopup)});
  return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::popup(int x, int y) {
  // OnPopup runs first, so it can change the entries. Nothing shows unless the root has sub-items.
  fire(OnPopup, this);
  if (root_->submenu_) root_->submenu_->popup(QPoint(x, y));
}

void TPopupMenu::setPopupComponent(TComponent* c) {
  // The free notification follows the component, so a freed component is cleared in notification.
  if (popup_component_) removeFreeNotification(popup_component_);
  popup_component_ = c;
  if (c) freeNotification(c);
}

void TPopupMenu::notification(TComponent* c, Operation op) {
  TMenu::notification(c, op);
  if (op == Operation::Remove && c == popup_component_) popup_component_ = nullptr;
}

}  // namespace kgui
