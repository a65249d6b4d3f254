// TAction: an action that mirrors its Caption, Enabled, Checked, Visible and Hint into
// every linked client (menu items, controls, tool buttons).
#pragma once

#include <string>

#include "platform/gui/basic_action.h"

namespace kgui {

// Asked before a linked control shows the action's hint: the text may change, and
// can_show = false shows none.
using THintEvent = std::function<void(std::string& hint, bool& can_show)>;

class TAction : public TBasicAction {
public:
  explicit TAction(TComponent* owner);
  static const ClassInfo& staticClassInfo();
  const ClassInfo& classInfo() const override { return staticClassInfo(); }

  std::string caption() const { return caption_; }
  void setCaption(const std::string& c);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool checked() const { return checked_; }
  void setChecked(bool c);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  std::string hint() const { return hint_; }
  void setHint(const std::string& h);
  // The hint a linked control shows, after OnHint; false when it shows none.
  bool doHint(std::string& hint);

  THintEvent OnHint;

  // OnHint's say on the hint of a linked control, when there is an OnHint.
  bool adjustHint(std::string& hint, bool& show) override;

protected:
  void applyTo(TComponent* client) override;

private:
  void applyAll();
  std::string caption_, hint_;
  bool enabled_ = true, checked_ = false, visible_ = true;
};

}  // namespace kgui
