// The release queue: nested frees past a fixed depth wait for the outermost one.
#include "script/core/release_queue.h"

#include <vector>

namespace kestrin::script {
namespace {

// A payload whose count reached 0, with the routine that frees it.
struct Pending {
  RcHeader* payload;
  void (*destroy)(RcHeader*);
};

thread_local std::vector<Pending> g_release_queue;
thread_local int g_release_depth = 0;
constexpr int kInlineReleaseDepth = 16;

}  // namespace

// A payload is freed at once unless frees are already nested kInlineReleaseDepth deep: only
// then it waits in the queue, which the outermost free drains. Long chains stay off the
// stack, and freeing a list of objects frees each as it goes instead of queueing them all.
void ReleaseLater(RcHeader* payload, void (*destroy)(RcHeader*)) {
  if (g_release_depth >= kInlineReleaseDepth) {
    g_release_queue.push_back(Pending{payload, destroy});
    return;
  }
  ++g_release_depth;
  destroy(payload);
  if (g_release_depth == 1) {
    while (!g_release_queue.empty()) {
      Pending p = g_release_queue.back();
      g_release_queue.pop_back();
      p.destroy(p.payload);
    }
  }
  --g_release_depth;
}

}  // namespace kestrin::script
