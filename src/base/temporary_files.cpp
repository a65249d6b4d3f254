// A fixed table of paths with a state word per slot: a slot is written only while its
// state says so, and the signal handler claims a live slot before reading it, so neither
// side ever reads a half-written path. Lock-free atomics, unlink and raise are all the
// handler touches.
#include "base/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kestrin {
namespace {

enum SlotState : int { kFree, kWriting, kLive, kClaimed };

constexpr int kSlots = 64;
constexpr size_t kPathBytes = 4096;

struct Slot {
  std::atomic<int> state{kFree};
  char path[kPathBytes]{};
};

// Initialised when the program is loaded (zeros, kFree being 0), not by code at start-up:
// a start writing each slot's state would touch 64 pages that most runs never use.
constinit Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slot states");

extern "C" void remove_and_end(int signal_number) {
  const int saved = errno;
  remove_temporary_files();
  errno = saved;
  // The handler was reset to the default on entry (SA_RESETHAND): the signal, raised again,
  // ends the program once the handler returns.
  ::raise(signal_number);
}

}  // namespace

int track_temporary_file(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kWriting)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kLive);
    return i;
  }
  return -1;
}

void untrack_temporary_file(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // A slot the handler has claimed stays claimed: the program is ending.
  int expected = kLive;
  slots[slot].state.compare_exchange_strong(expected, kFree);
}

void remove_temporary_files() noexcept {
  for (Slot& slot : slots) {
    int expected = kLive;
    if (slot.state.compare_exchange_strong(expected, kClaimed)) ::unlink(slot.path);
  }
}

void remove_temporary_files_on_termination() {
  struct sigaction action {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kestrin
