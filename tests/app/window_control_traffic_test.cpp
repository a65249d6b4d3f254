// The load, integrate and save run over the program's windows, offscreen, counted as over
// the headless controls (tests/commands/control_traffic_test.cpp).
#include <iostream>

#include "app_fixture.h"
#include "ports/ports.h"
#include "support/control_traffic.h"

namespace kestrin::test {
namespace {

using WindowControlTraffic = AppTest;

// As over the headless controls nothing is read: the graph window's draw checks its range
// edits' texts as the model holds them. The headless run's 30 writes, and 4 more of the real
// image window: taking the new image it fits its zoom (edit and combo box) and checks the
// display scale's radio buttons (its own and the merge window's), which the headless image
// window, having no view, leaves alone. (Before the controls' changes were committed to the
// model, the same run read 4 controls.)
TEST_F(WindowControlTraffic, LoadIntegrateSaveReadsAndWritesAsCounted) {
  const Controls::Traffic traffic = load_integrate_save_traffic(controls(), dir_.path());
  std::cout << "window control reads " << traffic.reads << ", writes " << traffic.writes << '\n';
  EXPECT_EQ(traffic.reads, 0);
  EXPECT_EQ(traffic.writes, 34);
}

}  // namespace
}  // namespace kestrin::test
