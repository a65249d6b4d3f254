// Work done while the program waits for its user: one thread at the lowest priority runs the
// jobs posted to it in turn, each only once the foreground has been quiet for a moment, and
// holds a job at its next turn while foreground work runs. A run that could be done ahead
// (the kept bins of an integration) is done there, so that no foreground run pays for it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace kestrin {

// What a job asks between its steps.
class IdleCheck {
public:
  // Waits while foreground work runs, and until it has been quiet for a moment.
  void wait_turn() const;
};

// Queues a job for the idle thread (started when first needed). A job that throws ends
// alone; the thread goes on with the next. Once `dropped` (when given) is set, the job leaves
// the queue unrun at the next post, so that jobs dropped by back-to-back foreground runs do
// not pile up; a job that has started checks it itself.
void post_idle_job(std::function<void(const IdleCheck&)> job,
                   std::shared_ptr<const std::atomic<bool>> dropped = nullptr);

// While one lives, idle jobs hold at their next turn; its end starts a new quiet moment.
class ForegroundWork {
public:
  ForegroundWork();
  ~ForegroundWork();
  ForegroundWork(const ForegroundWork&) = delete;
  ForegroundWork& operator=(const ForegroundWork&) = delete;
};

// Waits until every job posted so far has ended, without the quiet moment: what a user's
// pause between two runs gives, for tests and benchmarks. Not from inside foreground work.
void wait_for_idle_jobs();

}  // namespace kestrin
