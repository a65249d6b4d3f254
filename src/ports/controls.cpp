// Control names as text, and the headless controls: plain values.
#include "ports/controls.h"

#include <ostream>

namespace kestrin {

namespace {

// Every map keys on the "form.control" text, so two ControlName values with equal text share one
// entry wherever their views point.
std::string key_of(const ControlName& name) { return to_string(name); }

}  // namespace

std::string to_string(const ControlName& name) {
  std::string s(name.form);
  s += '.';
  s += name.control;
  return s;
}

std::ostream& operator<<(std::ostream& out, const ControlName& name) { return out << to_string(name); }

std::string HeadlessControls::read_text(ControlName name) const {
  auto it = texts_.find(key_of(name));
  return it == texts_.end() ? std::string() : it->second;
}

void HeadlessControls::write_text(ControlName name, std::string_view text) {
  // operator[] starts a never-set edit at an empty text, so writing "" to it returns below without
  // telling the listener.
  std::string& held = texts_[key_of(name)];
  if (held == text) return;
  held = std::string(text);
  changed(name, {.text = held});
}

bool HeadlessControls::read_checked(ControlName name) const {
  auto it = checks_.find(key_of(name));
  return it != checks_.end() && it->second;
}

void HeadlessControls::write_checked(ControlName name, bool on) {
  const std::string key = key_of(name);
  // Checking a grouped radio button first unchecks the others, so the listener hears their
  // unchecks before this one's check.
  if (on) {
    const auto g = radio_group_.find(key);
    if (g != radio_group_.end())
      for (ControlName other : groups_[g->second])
        if (!(other == name)) uncheck(other);
  }
  bool& held = checks_[key];
  if (held == on) return;
  held = on;
  changed(name, {.checked = on});
}

void HeadlessControls::uncheck(ControlName name) {
  bool& held = checks_[key_of(name)];
  if (!held) return;
  held = false;
  changed(name, {.checked = false});
}

int HeadlessControls::read_item_index(ControlName name) const {
  auto it = indexes_.find(key_of(name));
  return it == indexes_.end() ? -1 : it->second;
}

void HeadlessControls::write_item_index(ControlName name, int index) {
  // A new entry starts at -1, the default read_item_index reports, so writing -1 to a never-set
  // combo tells nothing.
  const auto [it, added] = indexes_.try_emplace(key_of(name), -1);
  if (it->second == index) return;
  it->second = index;
  changed(name, {.index = index});
}

void HeadlessControls::add_radio_group(std::span<const ControlName> names) {
  groups_.emplace_back(names.begin(), names.end());
  // A name added to a second group points to the later group only.
  for (const ControlName& n : names) radio_group_[key_of(n)] = groups_.size() - 1;
}

}  // namespace kestrin
