// How many times the most used run (load an image, integrate it, save the pattern, as a
// script does it) reads or writes the windows' controls. (The same run over the real
// windows: tests/app/window_control_traffic_test.cpp.)
#include <gtest/gtest.h>

#include <iostream>

#include "commands/parameter_io.h"
#include "commands/wiring.h"
#include "image/image_store.h"
#include "image/program_state.h"
#include "ports/ports.h"
#include "support/control_traffic.h"
#include "support/temp_dir.h"

namespace kestrin::test {
namespace {

// The parameters are read from their controls only when a control changed, and a text the
// parameter code wrote is taken without reading it back, so what is left is showing the
// result: the load writes the 12 parameters an image and its ".kes" set, the 2theta step's
// rewritten text, the image window's two display edges (edit and label each), its five
// readouts (emptied) and the spot window's search area (2); the angle integration (the start region: sectors of 22.5
// degrees) writes the 6 ranges of the main and the graph window. Nothing is read: the
// header locks the load consults are the model's, which the lock boxes update when they
// change. (Reading every edit at every operation, the same run took 86.)
TEST(ControlTraffic, LoadIntegrateSaveTouchesTheControlsOnlyToShowTheResult) {
  reset_state();
  wire_program({});
  TempDir dir;
  read_parameters(current_image().ImageHeight);  // as the main window's start does
  const Controls::Traffic traffic = load_integrate_save_traffic(headless_controls(), dir.path());
  std::cout << "control reads " << traffic.reads << ", writes " << traffic.writes << '\n';
  EXPECT_EQ(traffic.reads, 0);
  EXPECT_EQ(traffic.writes, 30);
}

}  // namespace
}  // namespace kestrin::test
