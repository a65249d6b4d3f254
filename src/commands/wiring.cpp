// Wiring the ports.
#include "commands/wiring.h"

#include "commands/headless_ports.h"
#include "commands/main_form_commands.h"
#include "commands/parameter_io.h"
#include "ports/ports.h"

namespace kestrin {

void wire_program(const Ports& windows) {
  // Headless ports are reset first and the given windows installed over them. Then every control
  // change is routed to commit_parameter_control.
  reset_headless_ports();
  install_ports(windows);
  controls().set_change_listener(commit_parameter_control);
}

void start_headless_program() {
  // This wires the program with no windows before the program state starts.
  wire_program({});
  start_program_state();
}

}  // namespace kestrin
