// The process-wide shared state.
#include "model/state.h"

#include "base/time_zone.h"

namespace kestrin {

// Exactly one flag ends at 0, so has_kind and empty() see only the new kind.
void NaxPattern::set_kind(PatternKind k) {
  kind = {1, 1, 1, 1, 1};
  kind[k] = 0;
  made = LocalNow();
}

SharedState& state() {
  static SharedState s;
  return s;
}

void reset_shared_state() { state() = SharedState(); }

}  // namespace kestrin
