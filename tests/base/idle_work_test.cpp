// The idle thread: its jobs run in turn at the scheduler's lowest class, hold while
// foreground work runs, leave the queue when dropped, and one that throws does not stop
// the next.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/idle_work.h"

namespace kestrin::test {
namespace {

TEST(IdleWork, JobsRunInTurnAtTheLowestPriorityAndAThrowStopsOnlyItsJob) {
  std::mutex m;
  std::vector<int> order;
  bool lowest = false;
  post_idle_job([&](const IdleCheck& check) {
    check.wait_turn();
    sched_param p{};
    int policy = -1;
    pthread_getschedparam(pthread_self(), &policy, &p);
    const std::lock_guard<std::mutex> lock(m);
    lowest = policy == SCHED_IDLE || getpriority(PRIO_PROCESS, 0) == 19;
    order.push_back(1);
  });
  post_idle_job([](const IdleCheck&) { throw std::runtime_error("a failed job"); });
  post_idle_job([&](const IdleCheck&) {
    const std::lock_guard<std::mutex> lock(m);
    order.push_back(2);
  });
  wait_for_idle_jobs();
  const std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(lowest);
}

// A job at its turn waits while foreground work lives, however long, and goes on after it.
TEST(IdleWork, AJobHoldsWhileForegroundWorkRuns) {
  std::atomic<int> steps{0};
  {
    const ForegroundWork busy;
    post_idle_job([&](const IdleCheck& check) {
      for (int i = 0; i < 3; ++i) {
        check.wait_turn();
        ++steps;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(steps, 0);
  }
  wait_for_idle_jobs();
  EXPECT_EQ(steps, 3);
}

// Jobs dropped while the foreground never paused leave the queue, and what they hold goes
// with them; the one still wanted runs.
TEST(IdleWork, DroppedJobsLeaveTheQueueUnrun) {
  std::atomic<int> ran{0};
  const auto held = std::make_shared<int>(0);  // every queued job holds a copy
  {
    const ForegroundWork busy;
    for (int i = 0; i < 100; ++i) {
      auto dropped = std::make_shared<std::atomic<bool>>(false);
      post_idle_job(
          [&, held, dropped](const IdleCheck& check) {
            check.wait_turn();
            if (!dropped->load()) ++ran;
          },
          dropped);
      if (i < 99) dropped->store(true);
    }
    // The last job, and at most one the idle thread took before it was dropped.
    EXPECT_LE(held.use_count(), 3);
  }
  wait_for_idle_jobs();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace kestrin::test
