// Long runs: they stay on the GUI thread and let the windows handle their queued events
// between steps through the installed event pump (ports/event_pump.h), and one guard keeps
// a second long run from starting inside that pump (the user's second click on a command
// that is still running).
#pragma once

#include <functional>
#include <string_view>

namespace kestrin {

// Runs body as a long run and returns true. While one runs, a second is refused: it logs
// " <routine>() : another run is in progress." and returns false without running. The run's
// own window (`form`, a form name; empty for none) stays in front of the windows the run
// shows, so its Pause and Cancel stay within reach.
bool run_long(std::string_view routine, const std::function<void()>& body, std::string_view form = {});
// True while a long run is running.
bool long_run_active();
// Lets the windows handle their queued events once (through the installed pump).
void pump_events();
// True once the program is ending (through the installed pump).
bool program_terminated();
// What a long run does between its steps: the windows handle their queued events once;
// false once the program is ending.
bool events_between_steps();
// Lets the windows handle their events until `done` holds (through the installed pump);
// without windows it returns at once, whether or not `done` holds.
void wait_for_events(const std::function<bool()>& done);

}  // namespace kestrin
