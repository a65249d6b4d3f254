// TAction and its clients.
#include "platform/gui/actions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/classes/strings.h"
#include "platform/gui/form.h"
#include "platform/gui/guard.h"
#include "platform/gui/menus.h"
#include "platform/gui/qt_convert.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/tool_bars.h"

namespace kgui {

namespace {

bool takePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() <= prefix.size() || !sameText(text.substr(0, prefix.size()), prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The platform's short-cut code of a text as its menus write one ("Ctrl+S", "Shift+Ctrl+F5",
// "Alt+BkSp"); 0 when the text names no key.
int textToShortCut(std::string_view text) {
  int modifiers = 0;
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, bit] : {std::pair{"Shift+", 0x2000}, std::pair{"Ctrl+", 0x4000}, std::pair{"Alt+", 0x8000}})
      if (takePrefix(text, prefix)) modifiers |= bit, more = true;
  }
  int key = 0;
  if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0])))
    key = std::toupper(static_cast<unsigned char>(text[0]));
  for (int n = 1; n <= 24; ++n)
    if (sameText(text, "F" + std::to_string(n))) key = 111 + n;
  static const std::pair<const char*, int> names[] = {
      {"BkSp", 8},   {"Tab", 9},   {"Enter", 13}, {"Esc", 27},  {"Space", 32}, {"PgUp", 33}, {"PgDn", 34}, {"End", 35},
      {"Home", 36},  {"Left", 37}, {"Up", 38},    {"Right", 39}, {"Down", 40}, {"Ins", 45},  {"Del", 46}};
  for (const auto& [name, code] : names)
    if (sameText(text, name)) key = code;
  return key ? key | modifiers : 0;
}

// The form whose window the action's short cuts work in: the nearest form among its owners.
TForm* owningForm(const TComponent& c) {
  for (TComponent* o = c.owner(); o; o = o->owner())
    if (auto* form = dynamic_cast<TForm*>(o)) return form;
  return nullptr;
}

}  // namespace

const ClassInfo& TAction::staticClassInfo() {
  using T = TAction;
  static const ClassInfo info("TAction", &TBasicAction::staticClassInfo(),
                              {strProp<T>("Caption", &T::caption, &T::setCaption),
                               // Kept only: the designer's grouping, and an image no list shows.
                               keptProp("Category", PropKind::String, nullptr, nullptr, PropValue(std::string())),
                               boolProp<T>("Checked", &T::checked, &T::setChecked, false),
                               boolProp<T>("Enabled", &T::enabled, &T::setEnabled, true),
                               strProp<T>("Hint", &T::hint, &T::setHint),
                               keptProp("ImageIndex", PropKind::Integer, nullptr, nullptr, PropValue(int64_t{-1})),
                               classProp<T, TStrings>("SecondaryShortCuts", &T::secondaryShortCuts),
                               ordProp<T, int>("ShortCut", PropKind::Integer, &T::shortCut, &T::setShortCut, nullptr, 0),
                               boolProp<T>("Visible", &T::visible, &T::setVisible, true),
                               eventProp<T>("OnHint", &T::OnHint)});
  return info;
}

TAction::TAction(TComponent* owner) : TBasicAction(owner), secondary_(std::make_unique<TStringList>()) {
  secondary_->OnChange = [this](TStringList*) { applyShortCuts(); };
}

TAction::~TAction() {
  secondary_->OnChange = nullptr;
  // A short cut's own handler may free the action while its key object is still emitting.
  if (keys_ && handlerDepth() > 0) {
    keys_->disconnect();
    keys_.release()->deleteLater();
  }
}

TStrings* TAction::secondaryShortCuts() const { return secondary_.get(); }

void TAction::setShortCut(int short_cut) {
  short_cut_ = short_cut;
  applyShortCuts();
}

void TAction::applyShortCuts() {
  QList<QKeySequence> keys;
  if (const int key = qtShortCut(short_cut_)) keys.append(QKeySequence(key));
  for (int i = 0; i < secondary_->count(); ++i)
    if (const int key = qtShortCut(textToShortCut(secondary_->get(i)))) keys.append(QKeySequence(key));
  TForm* form = owningForm(*this);
  if (!keys_) {
    if (keys.isEmpty() || !form) return;
    keys_ = std::make_unique<QAction>();
    keys_->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(keys_.get(), &QAction::triggered, [this] { execute(); });
  }
  keys_->setShortcuts(keys);
  keys_->setEnabled(enabled_);
  if (form && !form->widget()->actions().contains(keys_.get())) form->widget()->addAction(keys_.get());
}

// Only a change reaches the clients: an OnUpdate that sets the same state at every idle
// pass makes no work for the windows.
template <class V>
static bool changeTo(V& field, const V& value) {
  if (field == value) return false;
  field = value;
  return true;
}

void TAction::setCaption(const std::string& c) {
  if (changeTo(caption_, c)) applyAll();
}
void TAction::setEnabled(bool e) {
  if (!changeTo(enabled_, e)) return;
  if (keys_) keys_->setEnabled(e);
  applyAll();
}
void TAction::setChecked(bool c) {
  if (changeTo(checked_, c)) applyAll();
}
void TAction::setVisible(bool v) {
  if (changeTo(visible_, v)) applyAll();
}
void TAction::setHint(const std::string& h) {
  if (changeTo(hint_, h)) applyAll();
}

bool TAction::doHint(std::string& hint) {
  bool can_show = true;
  fire(OnHint, hint, can_show);
  return can_show;
}

bool TAction::adjustHint(std::string& hint, bool& show) {
  if (!OnHint) return false;
  show = doHint(hint);
  return true;
}

void TAction::applyAll() {
  for (TComponent* c : std::vector<TComponent*>(clients())) applyTo(c);
}

// A client linked while a description is read keeps what the description gave it: the
// action's state goes only where the client still has its default (a caption that is empty
// or its name, Enabled and Visible set, no hint, no check).
void TAction::applyTo(TComponent* client) {
  const bool all = !client->loading();
  auto caption_free = [&](const std::string& caption) { return all || caption.empty() || caption == client->name(); };
  if (auto* item = dynamic_cast<TMenuItem*>(client)) {
    if (caption_free(item->caption())) item->setCaption(caption_);
    if (all || item->enabled()) item->setEnabled(enabled_);
    if (all || !item->checked()) item->setChecked(checked_);
    if (all || item->visible()) item->setVisible(visible_);
    return;
  }
  auto* control = dynamic_cast<TControl*>(client);
  if (!control) return;
  if (caption_free(control->caption())) control->setCaption(caption_);
  if (all || control->enabled()) control->setEnabled(enabled_);
  if (all || control->visible()) control->setVisible(visible_);
  if (all || control->hint().empty()) control->setHint(hint_);
  // A check box runs its click on a change of state, as from code: only a change is applied.
  if (auto* box = dynamic_cast<TCheckBox*>(control); box && box->checked() != checked_ && (all || !box->checked()))
    box->setChecked(checked_);
  if (auto* radio = dynamic_cast<TRadioButton*>(control); radio && radio->checked() != checked_ && (all || !radio->checked()))
    radio->setChecked(checked_);
  if (auto* tool = dynamic_cast<TToolButton*>(control); tool && (all || !tool->down())) tool->setDown(checked_);
}

}  // namespace kgui
