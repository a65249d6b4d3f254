// The program's window controls as Qt-free code sees them: edit texts, check boxes, radio
// buttons and combo boxes, addressed by typed name. Every window declares the names of its
// controls once, in its header under ports/names/ (frmMain::edtCameraLength,
// frmNaxGraph::edtYBegin); no other code spells a control name.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// One control: the name of its form and its own name on that form.
struct ControlName {
  std::string_view form;
  std::string_view control;
  friend constexpr bool operator==(const ControlName&, const ControlName&) = default;
};

// A control and a text it holds, such as the text an edit starts with.
struct ControlText {
  ControlName name;
  std::string_view text;
};

// The key code an edit's key-press handler receives for Enter, on which the windows' edits
// commit their text.
constexpr int kEnterKey = 13;

// A control's value as a change reports it: an edit's text, a check box's or radio button's
// check, or a combo box's item index; the members the control does not have keep these
// defaults.
struct ControlValue {
  std::string_view text{};
  bool checked = false;
  int index = -1;
};

// "form.control", for messages.
std::string to_string(const ControlName& name);
std::ostream& operator<<(std::ostream& out, const ControlName& name);

class Controls {
public:
  virtual ~Controls() = default;
  // What code reads and writes; each call counts as traffic with the windows.
  std::string text(ControlName name) const {
    ++traffic_.reads;
    return read_text(name);
  }
  void set_text(ControlName name, std::string_view text) {
    ++traffic_.writes;
    write_text(name, text);
  }
  bool checked(ControlName name) const {
    ++traffic_.reads;
    return read_checked(name);
  }
  // In the program, checking a radio button or check box in code runs its click handler.
  void set_checked(ControlName name, bool on) {
    ++traffic_.writes;
    write_checked(name, on);
  }
  int item_index(ControlName name) const {
    ++traffic_.reads;
    return read_item_index(name);
  }
  // Setting a combo box's index in code runs no handler.
  void set_item_index(ControlName name, int index) {
    ++traffic_.writes;
    write_item_index(name, index);
  }

  // Who hears that a control's value changed, whether code or the user changed it: the
  // command layer, which commits a parameter's control into the model. Every port tells it
  // the same way: once the control holds its new value, with that value, and only when the
  // value differs from the one it held (writing the value a control holds tells nothing).
  // A radio button that a check of another one of its group unchecks is told too. The
  // headless controls tell of every control; the windows of the controls they watch.
  using ChangeListener = std::function<void(ControlName, const ControlValue&)>;
  void set_change_listener(ChangeListener listener) { listener_ = std::move(listener); }
  // Tells the listener that the control `name` now holds `value`.
  void changed(ControlName name, const ControlValue& value) const {
    if (listener_) listener_(name, value);
  }

  // How many times code read or wrote a control (text, check or index) since the count was
  // last reset: what an operation costs in traffic with the windows.
  struct Traffic {
    long reads = 0, writes = 0;
    long total() const { return reads + writes; }
  };
  Traffic traffic() const { return traffic_; }
  void reset_traffic() { traffic_ = {}; }

protected:
  virtual std::string read_text(ControlName name) const = 0;
  virtual void write_text(ControlName name, std::string_view text) = 0;
  virtual bool read_checked(ControlName name) const = 0;
  virtual void write_checked(ControlName name, bool on) = 0;
  virtual int read_item_index(ControlName name) const = 0;
  virtual void write_item_index(ControlName name, int index) = 0;

private:
  ChangeListener listener_;
  mutable Traffic traffic_;
};

// Controls held as plain values, for tests, the harness and the windows that are not built
// yet. Radio buttons that share a group are unchecked when one of them is checked. A
// control never set reads as an empty text, unchecked and index -1. Setting a control in
// code runs no click handler (the commands run a choice's command themselves). Every
// change is told to the change listener, a write by a test standing for the user's change.
class HeadlessControls : public Controls {
public:
  // Declares a group of radio buttons (a checked one unchecks the others). The names must
  // outlive the controls (the windows' name constants do).
  void add_radio_group(std::span<const ControlName> names);

protected:
  std::string read_text(ControlName name) const override;
  void write_text(ControlName name, std::string_view text) override;
  bool read_checked(ControlName name) const override;
  void write_checked(ControlName name, bool on) override;
  int read_item_index(ControlName name) const override;
  void write_item_index(ControlName name, int index) override;

private:
  void uncheck(ControlName name);

  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, bool, std::less<>> checks_;
  std::map<std::string, int, std::less<>> indexes_;
  std::map<std::string, size_t, std::less<>> radio_group_;  // the group of each radio button
  std::vector<std::vector<ControlName>> groups_;
};

}  // namespace kestrin
