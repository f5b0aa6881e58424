// The worker clock: real monotonic time by default; on the test clock a
// worker's waits end when the test moves time to them, never before.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "platform/Singletons.hpp"
#include "platform/WorkerClock.hpp"

using platform::WorkerClock;

namespace {

constexpr double kRealBound = 10;  // seconds a thread may take to reach its wait

bool hasReturned(std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

class WorkerClockTest : public ::testing::Test {
 protected:
  void SetUp() override { WorkerClock::useTestClock(); }
  void TearDown() override { platform::Singletons::resetAll(); }
};

TEST_F(WorkerClockTest, ASleepEndsWhenTheClockReachesItsEnd) {
  const double start = WorkerClock::now();
  auto sleeper = std::async(std::launch::async, [] { WorkerClock::sleepFor(0.008); });
  ASSERT_TRUE(WorkerClock::waitForWaiters(1, kRealBound));
  WorkerClock::advance(0.007);
  EXPECT_TRUE(WorkerClock::waitForWaiters(1, 0)) << "7 ms of 8: still asleep";
  EXPECT_FALSE(hasReturned(sleeper));
  WorkerClock::advance(0.001);
  EXPECT_EQ(sleeper.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(WorkerClock::waitForWaiters(1, 0)) << "a finished sleep is no waiter";
  EXPECT_NEAR(WorkerClock::now() - start, 0.008, 1e-9);
  WorkerClock::sleepFor(0);  // nothing to wait for
}

// A wait on the caller's own condition ends on its signal or at its deadline,
// whichever comes first, and says which.
TEST_F(WorkerClockTest, AConditionWaitEndsOnItsSignalOrAtItsDeadline) {
  std::mutex mutex;
  std::condition_variable condition;
  bool signalled = false;
  const auto waitOneSecond = [&] {
    std::unique_lock lock(mutex);
    return WorkerClock::waitUntil(lock, condition, WorkerClock::now() + 1, [&] { return signalled; });
  };

  auto timedOut = std::async(std::launch::async, waitOneSecond);
  ASSERT_TRUE(WorkerClock::waitForWaiters(1, kRealBound));
  WorkerClock::advance(1);
  ASSERT_EQ(timedOut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(timedOut.get());

  auto woken = std::async(std::launch::async, waitOneSecond);
  ASSERT_TRUE(WorkerClock::waitForWaiters(1, kRealBound));
  {
    std::lock_guard lock(mutex);
    signalled = true;
  }
  condition.notify_all();
  ASSERT_EQ(woken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(woken.get());
}

// Back on the real clock (as a reset between tests leaves it) a sleeper on
// the test clock is let go, and time runs on its own again.
TEST_F(WorkerClockTest, TheRealClockLetsSleepersGoAndRunsOnItsOwn) {
  auto sleeper = std::async(std::launch::async, [] { WorkerClock::sleepFor(3600); });
  ASSERT_TRUE(WorkerClock::waitForWaiters(1, kRealBound));
  platform::Singletons::resetAll();
  EXPECT_FALSE(WorkerClock::isTestClock());
  EXPECT_EQ(sleeper.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const double before = WorkerClock::now();
  WorkerClock::advance(100);  // only the test clock moves by hand
  EXPECT_LT(WorkerClock::now() - before, 100);
  EXPECT_GE(WorkerClock::now(), before);
}

}  // namespace
