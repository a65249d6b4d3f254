// The idle thread: a queue of jobs, one thread at the scheduler's lowest class that runs
// them, and the count of foreground work that holds them.
#include "base/idle_work.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace kestrin {

namespace {

using IdleClock = std::chrono::steady_clock;
// How long the foreground must have been quiet before a job goes on: back-to-back runs (a
// refinement's) leave it no room, while the loading of the next image of a batch or a user
// looking at a result gives it some.
constexpr auto kIdleQuiet = std::chrono::milliseconds(20);

// Runs only on processors nobody else wants: SCHED_IDLE, else the lowest nice value of the
// calling thread.
void lower_idle_priority() {
  sched_param p{};
  p.sched_priority = 0;
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &p) != 0) setpriority(PRIO_PROCESS, 0, 19);
}

class IdleWorker {
public:
  struct Job {
    std::function<void(const IdleCheck&)> run;
    std::shared_ptr<const std::atomic<bool>> dropped;
  };

  void post(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
      std::thread([this] { serve(); }).detach();
      started_ = true;
    }
    std::erase_if(jobs_, [](const Job& j) { return j.dropped && j.dropped->load(std::memory_order_relaxed); });
    jobs_.push_back(std::move(job));
    quiet_from_ = IdleClock::now() + kIdleQuiet;
    changed_.notify_all();
  }

  void hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++holding_;
    for (;;) {
      if (foreground_ > 0) {
        changed_.wait(lock);
      } else if (hurry_ == 0 && IdleClock::now() < quiet_from_) {
        changed_.wait_until(lock, quiet_from_);
      } else {
        break;
      }
    }
    --holding_;
  }

  void enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++foreground_;
  }

  void leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    --foreground_;
    quiet_from_ = IdleClock::now() + kIdleQuiet;
    if (holding_ > 0) changed_.notify_all();  // a run over kept bins wakes nobody
  }

  void wait_all() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++hurry_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
    --hurry_;
  }

private:
  void serve() {
    lower_idle_priority();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !jobs_.empty(); });
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      running_ = true;
      lock.unlock();
      try {
        job.run(IdleCheck{});
      } catch (...) {
        // The job's owner finds it unfinished and does without.
      }
      job = {};  // what it holds goes before anyone is told it ended
      lock.lock();
      running_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool started_ = false, running_ = false;
  int foreground_ = 0, hurry_ = 0, holding_ = 0;  // holding_: jobs waiting for their turn
  IdleClock::time_point quiet_from_{};
};

// Never destroyed: a job may still run while the process ends, and touches only what it
// owns and this.
IdleWorker* idle_worker = nullptr;

IdleWorker& the_idle_worker() {
  static const bool made = [] {
    idle_worker = new IdleWorker;
    // A forked child has no idle thread and may have copied the lock held: it starts afresh.
    pthread_atfork(nullptr, nullptr, [] { idle_worker = new IdleWorker; });
    return true;
  }();
  (void)made;
  return *idle_worker;
}

}  // namespace

void IdleCheck::wait_turn() const { the_idle_worker().hold(); }

void post_idle_job(std::function<void(const IdleCheck&)> job, std::shared_ptr<const std::atomic<bool>> dropped) {
  the_idle_worker().post({std::move(job), std::move(dropped)});
}

ForegroundWork::ForegroundWork() { the_idle_worker().enter(); }
ForegroundWork::~ForegroundWork() { the_idle_worker().leave(); }

void wait_for_idle_jobs() { the_idle_worker().wait_all(); }

}  // namespace kestrin
