// The event pump port: how long runs let the windows handle their queued events.
#pragma once

#include <functional>
#include <string_view>

namespace kestrin {

// Hands the windows' queued events to them once. The default has no windows.
class EventPump {
public:
  virtual ~EventPump() = default;
  virtual void process_messages() {}
  // True once the program is ending; long runs stop after their current step.
  virtual bool terminated() const { return false; }
  // Lets the windows handle their events, sleeping while there are none, until `done`
  // holds or the program ends. The default has no events to wait for and returns at once.
  virtual void wait_until(const std::function<bool()>& done) { (void)done; }
  // Keeps the window of that form name in front of the windows shown from now on, and its
  // focus, so the buttons of a long run started there stay within reach; an empty name ends
  // that. The default has no windows.
  virtual void keep_in_front(std::string_view form) { (void)form; }
};

}  // namespace kestrin
