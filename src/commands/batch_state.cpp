// Polling the batch state.
#include "commands/batch_state.h"

#include "model/state.h"
#include "ports/long_run.h"

namespace kestrin {

int32_t poll_batch_state() {
  pump_events();
  if (state().BatchState == kBatchStop || program_terminated()) return 1;
  if (state().BatchState == kBatchPause) wait_for_events([] { return state().BatchState != kBatchPause; });
  // The program ending during a pause ends the run as a stop would.
  return program_terminated() ? 1 : 0;
}

}  // namespace kestrin
