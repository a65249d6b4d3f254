// The long-run guard and the event pump helper.
#include "ports/long_run.h"

#include <string>

#include "ports/log.h"
#include "ports/ports.h"

namespace kestrin {

namespace {
// Process-wide: the program has one GUI thread and one event pump, and a run started by
// any window's command inside that pump must see the run that is pumping.
bool running = false;
}

bool run_long(std::string_view routine, const std::function<void()>& body, std::string_view form) {
  if (running) {
    log_line(" " + std::string(routine) + "() : another run is in progress.");
    return false;
  }
  running = true;
  ports().events->keep_in_front(form);
  struct Reset {
    ~Reset() {
      running = false;
      ports().events->keep_in_front({});
    }
  } reset;
  body();
  return true;
}

bool long_run_active() { return running; }

void pump_events() { ports().events->process_messages(); }

bool program_terminated() { return ports().events->terminated(); }

bool events_between_steps() {
  pump_events();
  return !program_terminated();
}

void wait_for_events(const std::function<bool()>& done) { ports().events->wait_until(done); }

}  // namespace kestrin
