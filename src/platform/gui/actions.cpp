// TAction and its clients.
#include "platform/gui/actions.h"

#include <vector>

#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/tool_bars.h"

namespace kgui {

const ClassInfo& TAction::staticClassInfo() {
  using T = TAction;
  static const ClassInfo info("TAction", &TBasicAction::staticClassInfo(),
                              {strProp<T>("Caption", &T::caption, &T::setCaption),
                               boolProp<T>("Checked", &T::checked, &T::setChecked, false),
                               boolProp<T>("Enabled", &T::enabled, &T::setEnabled, true),
                               strProp<T>("Hint", &T::hint, &T::setHint),
                               boolProp<T>("Visible", &T::visible, &T::setVisible, true),
                               eventProp<T>("OnHint", &T::OnHint)});
  return info;
}

TAction::TAction(TComponent* owner) : TBasicAction(owner) {}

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
  if (changeTo(enabled_, e)) applyAll();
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

void TAction::applyTo(TComponent* client) {
  if (auto* item = dynamic_cast<TMenuItem*>(client)) {
    item->setCaption(caption_);
    item->setEnabled(enabled_);
    item->setChecked(checked_);
    item->setVisible(visible_);
    return;
  }
  auto* control = dynamic_cast<TControl*>(client);
  if (!control) return;
  control->setCaption(caption_);
  control->setEnabled(enabled_);
  control->setVisible(visible_);
  control->setHint(hint_);
  // A check box runs its click on a change of state, as from code: only a change is applied.
  if (auto* box = dynamic_cast<TCheckBox*>(control); box && box->checked() != checked_) box->setChecked(checked_);
  if (auto* radio = dynamic_cast<TRadioButton*>(control); radio && radio->checked() != checked_) radio->setChecked(checked_);
  if (auto* tool = dynamic_cast<TToolButton*>(control)) tool->setDown(checked_);
}

}  // namespace kgui
