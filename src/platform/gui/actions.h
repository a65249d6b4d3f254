// TAction: an action that mirrors its Caption, Enabled, Checked, Visible and Hint into
// every linked client (menu items, controls, tool buttons), and runs when its short cuts are
// pressed in the window of the form that owns it.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/basic_action.h"

class QAction;

namespace kgui {

class TStrings;
class TStringList;

// Asked before a linked control shows the action's hint: the text may change, and
// can_show = false shows none.
using THintEvent = std::function<void(std::string& hint, bool& can_show)>;

class TAction : public TBasicAction {
public:
  explicit TAction(TComponent* owner);
  ~TAction() override;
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
  // The platform's short-cut code (a virtual key with scShift, scCtrl and scAlt bits) and
  // more short cuts as the platform writes them ("Ctrl+S", "Shift+F5"): pressed in the window
  // of the form that owns the action, each executes it while it is enabled.
  int shortCut() const { return short_cut_; }
  void setShortCut(int short_cut);
  TStrings* secondaryShortCuts() const;
  // The hint a linked control shows, after OnHint; false when it shows none.
  bool doHint(std::string& hint);

  THintEvent OnHint;

  // OnHint's say on the hint of a linked control, when there is an OnHint.
  bool adjustHint(std::string& hint, bool& show) override;

protected:
  void applyTo(TComponent* client) override;

private:
  void applyAll();
  void applyShortCuts();
  std::string caption_, hint_;
  bool enabled_ = true, checked_ = false, visible_ = true;
  int short_cut_ = 0;
  std::unique_ptr<TStringList> secondary_;
  std::unique_ptr<QAction> keys_;  // carries the short cuts on the form's window
};

}  // namespace kgui
