// The release queue: payloads whose count reached 0 are freed by the outermost releaser,
// so that long chains of objects and closures cannot overflow the stack.
#pragma once

#include "script/core/refcount.h"

namespace kestrin::script {

// Frees `payload` with `destroy`, at once unless frees are already nested deep; then it
// waits until the outermost free drains the queue.
void ReleaseLater(RcHeader* payload, void (*destroy)(RcHeader*));

}  // namespace kestrin::script
