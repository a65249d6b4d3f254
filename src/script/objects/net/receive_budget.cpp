// Receive deadlines and transfer budgets.
#include "script/objects/net/receive_budget.h"

#include <algorithm>
#include <chrono>

namespace kestrin::script {

// The enclosing deadline is read before Set replaces it, so the destructor can put it back.
ScopedReceiveDeadline::ScopedReceiveDeadline(TnSocket& socket, Clock::time_point deadline)
    : socket_(socket), outer_(socket.ReceiveDeadline()) {
  Set(deadline);
}

// Taking the earlier deadline means a scope can never extend an enclosing bound. For example, with
// an outer bound 5 s away and a deadline 10 s away, the socket gets 5 s.
void ScopedReceiveDeadline::Set(Clock::time_point deadline) { socket_.SetReceiveDeadline(std::min(outer_, deadline)); }

ScopedReceiveDeadline::Clock::time_point ScopedReceiveDeadline::After(int seconds) {
  return seconds > 0 ? Clock::now() + std::chrono::seconds(seconds) : Clock::time_point::max();
}

TransferBudget::Clock::time_point TransferBudget::Deadline() const {
  if (timeout_ <= 0) return Clock::time_point::max();
  // For example, a time-out of 30 with 10240 bytes received gives 30 + 10240/1024 = 40 seconds
  // after start_.
  const double seconds = timeout_ + static_cast<double>(received_) / kBudgetBytesPerSecond;
  if (seconds > 1e9) return Clock::time_point::max();  // beyond any transfer, and beyond the clock's range
  return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace kestrin::script
