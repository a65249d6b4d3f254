// The time budgets of receives: a deadline over every wait of one reply, and the budget of
// a transfer that grows with the bytes that have arrived, so no server holds a client longer
// by trickling bytes or by announcing a large length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/objects/net/socket.h"

namespace kestrin::script {

// For its lifetime, bounds every receive wait of `socket` by a deadline (never past a bound
// already set around it); the bound before it comes back afterwards.
class ScopedReceiveDeadline {
public:
  using Clock = TnSocket::Clock;
  ScopedReceiveDeadline(TnSocket& socket, Clock::time_point deadline);
  ~ScopedReceiveDeadline() { socket_.SetReceiveDeadline(outer_); }
  ScopedReceiveDeadline(const ScopedReceiveDeadline&) = delete;
  ScopedReceiveDeadline& operator=(const ScopedReceiveDeadline&) = delete;
  // Moves this bound.
  void Set(Clock::time_point deadline);
  // `seconds` from now; no bound (time_point::max()) for 0 or less.
  static Clock::time_point After(int seconds);

private:
  TnSocket& socket_;
  Clock::time_point outer_;
};

// The time a transfer may take in all: the time-out, and one second more for every
// kBudgetBytesPerSecond bytes that have arrived. Data arriving at least that fast on average
// is never cut off, however much comes; a trickle ends after about the time-out, whatever
// length its sender announced. A time-out of 0 sets no bound.
inline constexpr int64_t kBudgetBytesPerSecond = 1024;

class TransferBudget {
public:
  using Clock = TnSocket::Clock;
  explicit TransferBudget(int timeout_seconds) : start_(Clock::now()), timeout_(timeout_seconds) {}
  void Received(size_t n) { received_ += static_cast<int64_t>(n); }
  Clock::time_point Deadline() const;
  bool Expired() const { return Clock::now() >= Deadline(); }

private:
  Clock::time_point start_;
  int timeout_;
  int64_t received_ = 0;
};

}  // namespace kestrin::script
