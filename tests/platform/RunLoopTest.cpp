/*
 * Tests of the main RunLoop. On the test clock, which the fixture's loop uses (run() throws
 * there), runFor moves virtual time forward and fires due timers and delayed blocks in time order,
 * with posted blocks running before the next due item. On the real clock, run() blocks until
 * stop() comes from any thread. The fixture logs each block's name with its offset from start, so
 * expectations do not depend on the absolute clock.
 */
#include "platform/RunLoop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/AppTest.hpp"

using platform::RunLoop;
using platform::Timer;

namespace {

class RunLoopTest : public razad_test::AppTest {
 protected:
  RunLoop& loop = RunLoop::main();
  double start = 0;
  std::vector<std::pair<std::string, double>> log;  // what ran, at which offset

  // start is read after the base SetUp, so offsets count from the clock the base leaves.
  void SetUp() override {
    AppTest::SetUp();
    start = loop.now();
  }
  void record(const std::string& what) { log.emplace_back(what, loop.now() - start); }
};

using Log = std::vector<std::pair<std::string, double>>;

// Trace: E was posted and runs at 0, B at 1.0, C at 1.5. A and D are both due at 2.0; A was
// scheduled first, and A's posted block runs right after A, before D. A-after is due at 2.25, and
// C fires again at 3.0, its next date being 4.5.
TEST_F(RunLoopTest, TestClockFiresTimersAndDelayedBlocksInTimeOrder) {
  auto a = Timer::scheduled(2.0, false, [&](Timer&) {
    record("A");
    loop.post([&] { record("A-post"); });                 // runs before the next due item
    loop.postAfter(0.25, [&] { record("A-after"); });  // scheduled inside the window
  });
  loop.postAfter(1.0, [&] { record("B"); });
  auto c = Timer::scheduled(1.5, true, [&](Timer&) { record("C"); });
  loop.postAfter(2.0, [&] { record("D"); });  // same time as A, scheduled after it
  loop.post([&] { record("E"); });

  // The window includes items due exactly at its end, such as C's firing at 3.0.
  loop.runFor(3.0);

  EXPECT_EQ(log, (Log{{"E", 0.0},
                      {"B", 1.0},
                      {"C", 1.5},
                      {"A", 2.0},
                      {"A-post", 2.0},
                      {"D", 2.0},
                      {"A-after", 2.25},
                      {"C", 3.0}}));
  EXPECT_DOUBLE_EQ(loop.now() - start, 3.0);
  EXPECT_FALSE(a->isValid());  // a one-shot timer is spent once it fired
  EXPECT_TRUE(c->isValid());
  EXPECT_DOUBLE_EQ(c->fireDate() - start, 4.5);
  EXPECT_EQ(loop.pendingTimers(), 1u);
  c->invalidate();
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

// Delayed blocks count in pendingTimers; 4.999 stops short of 5.0, and the next 0.001 reaches it
// exactly.
TEST_F(RunLoopTest, RunForStopsAtTheWindowAndFiresTheRestLater) {
  loop.postAfter(5.0, [&] { record("late"); });
  loop.runFor(4.999);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(loop.pendingTimers(), 1u);
  loop.runFor(0.001);
  EXPECT_EQ(log, (Log{{"late", 5.0}}));
}

// How far the next due item is: a driver that has run every queue empty
// may pass over the time before it.
TEST_F(RunLoopTest, SecondsToNextDueNamesTheEarliestItem) {
  // Empty when nothing is scheduled. The 2.25 timer comes before the 7.5 block; after runFor(2.0)
  // it is 0.25 away. After its tick, its next firing at 4.5 is 2.25 away. Once it is invalidated,
  // the block at 7.5 is 5.25 away.
  EXPECT_FALSE(loop.secondsToNextDue());
  loop.postAfter(7.5, [&] { record("block"); });
  auto timer = Timer::scheduled(2.25, true, [&](Timer&) { record("tick"); });
  EXPECT_EQ(loop.secondsToNextDue(), 2.25);
  loop.runFor(2.0);
  EXPECT_NEAR(loop.secondsToNextDue().value(), 0.25, 1e-9);
  loop.runFor(0.25);
  EXPECT_EQ(log, (Log{{"tick", 2.25}}));
  EXPECT_NEAR(loop.secondsToNextDue().value(), 2.25, 1e-9) << "the repeating timer's next firing";
  timer->invalidate();
  EXPECT_NEAR(loop.secondsToNextDue().value(), 5.25, 1e-9);
  // Due already (the loop has not been run since): no time at all.
  loop.postAfter(0, [&] { record("now"); });
  EXPECT_EQ(loop.secondsToNextDue(), 0.0);
  loop.runFor(5.25);
  EXPECT_FALSE(loop.secondsToNextDue());
}

// The returned handle is dropped; ticks come at 0.5, 1.0 and 1.5, and the third invalidates the
// timer from inside its own block, leaving nothing pending.
TEST_F(RunLoopTest, RepeatingTimerInvalidatedFromItsOwnTick) {
  int ticks = 0;
  // Nobody keeps this timer: the run loop does until it is invalidated.
  Timer::scheduled(0.5, true, [&](Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  loop.runFor(10);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(RunLoopTest, TimerInvalidatedBeforeItFiresNeverRuns) {
  int fired = 0;
  auto oneShot = Timer::scheduled(1.0, false, [&](Timer&) { ++fired; });
  auto repeating = Timer::scheduled(1.0, true, [&](Timer&) { ++fired; });
  oneShot->invalidate();
  repeating->invalidate();
  repeating->invalidate();  // twice is harmless
  EXPECT_FALSE(oneShot->isValid());
  EXPECT_EQ(loop.pendingTimers(), 0u);
  loop.runFor(5);
  EXPECT_EQ(fired, 0);
}

// Both are due at 1.0 and first fires first; second, though already due in the same pass, must not
// fire after being invalidated.
TEST_F(RunLoopTest, TimerInvalidatesAnotherDueAtTheSameTime) {
  std::shared_ptr<Timer> second;
  auto first = Timer::scheduled(1.0, false, [&](Timer&) { second->invalidate(); });
  int fired = 0;
  second = Timer::scheduled(1.0, false, [&](Timer&) { ++fired; });
  loop.runFor(2);
  EXPECT_EQ(fired, 0);
}

// fire() runs the block now: the repeating timer keeps its fire date of 10, the one-shot is spent.
// runFor(10) then adds one tick, for a total of three.
TEST_F(RunLoopTest, FireRunsTheBlockOutsideTheSchedule) {
  int fired = 0;
  auto repeating = Timer::scheduled(10, true, [&](Timer&) { ++fired; });
  repeating->fire();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(repeating->isValid());
  EXPECT_DOUBLE_EQ(repeating->fireDate() - start, 10);

  auto oneShot = Timer::scheduled(10, false, [&](Timer&) { ++fired; });
  oneShot->fire();
  EXPECT_FALSE(oneShot->isValid());
  loop.runFor(10);
  EXPECT_EQ(fired, 3);  // the repeating timer once more; the one-shot is gone
  repeating->invalidate();
}

// Intervals such as 0.1 and 1/3 are not exact in binary; a thousand ticks after a thousand steps
// requires firing dates that do not drift from the planned cadence.
TEST_F(RunLoopTest, RepeatingTimerKeepsItsCadenceWithoutDrift) {
  for (double interval : {0.1, 0.12, 0.5, 1.0 / 3}) {
    SCOPED_TRACE(interval);
    int ticks = 0;
    auto t = Timer::scheduled(interval, true, [&](Timer&) { ++ticks; });
    loop.runFor(3 * interval);
    EXPECT_EQ(ticks, 3);
    for (int i = 0; i < 997; ++i) loop.runFor(interval);
    EXPECT_EQ(ticks, 1000);
    t->invalidate();
  }
}

// Adding 0.1 ten times in doubles gives 0.9999999999999999; the block must still fire on the
// twentieth step, with now exactly 2.0 past start.
TEST_F(RunLoopTest, SmallStepsAddUpExactly) {
  bool fired = false;
  loop.postAfter(2.0, [&] { fired = true; });
  for (int i = 0; i < 19; ++i) loop.runFor(0.1);
  EXPECT_FALSE(fired);
  loop.runFor(0.1);
  EXPECT_TRUE(fired);
  EXPECT_DOUBLE_EQ(loop.now() - start, 2.0);
}

// A zero interval must not fire endlessly at one instant: the bounds allow about ten ticks in a
// millisecond.
TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerDoesNotStallTheLoop) {
  int ticks = 0;
  auto t = Timer::scheduled(0, true, [&](Timer&) { ++ticks; });
  loop.runFor(0.001);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 11);
  t->invalidate();
}

// A worker thread posts 100 blocks plus one delayed by zero; none runs until the main thread
// drains. drain counts all 101, the zero-delay block being already due, and a second drain finds
// nothing.
TEST_F(RunLoopTest, BlocksPostedFromAWorkerRunOnDrainOnTheMainThread) {
  int ran = 0;
  bool allOnMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      loop.post([&] {
        ++ran;
        allOnMain = allOnMain && loop.isMainThread();
      });
    loop.postAfter(0, [&] { ++ran; });
  });
  worker.join();
  EXPECT_EQ(ran, 0);  // nothing runs until the main thread drains
  EXPECT_EQ(loop.drain(), 101u);
  EXPECT_EQ(ran, 101);
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(loop.drain(), 0u);
}

// A block posted during a drain runs in that same drain; both log offset 0 because drain does not
// move the test clock.
TEST_F(RunLoopTest, BlocksPostedWhileDrainingRunInTheSameDrain) {
  loop.post([&] {
    record("first");
    loop.post([&] { record("second"); });
  });
  EXPECT_EQ(loop.drain(), 2u);
  EXPECT_EQ(log, (Log{{"first", 0}, {"second", 0}}));
}

// reset returns to the real clock. The delay posted there keeps its remaining time across the
// switch to a test clock at 1000; the 0.01 tolerance covers real time spent before the switch.
TEST_F(RunLoopTest, SwitchingToTheTestClockKeepsPendingDelays) {
  loop.reset();  // real clock
  loop.postAfter(5.0, [&] { record("delayed"); });
  loop.useTestClock(1000);
  start = 1000;
  EXPECT_DOUBLE_EQ(loop.now(), 1000);
  loop.runFor(4.9);
  EXPECT_TRUE(log.empty());
  loop.runFor(0.2);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NEAR(log[0].second, 5.0, 0.01);
}

// reset invalidates timers, drops posted and delayed blocks, and leaves the real clock on, so a
// fresh test clock run for 5 seconds fires nothing.
TEST_F(RunLoopTest, ResetDropsQueuedWorkAndTimers) {
  int fired = 0;
  auto t = Timer::scheduled(1, true, [&](Timer&) { ++fired; });
  loop.post([&] { ++fired; });
  loop.postAfter(1, [&] { ++fired; });
  loop.reset();
  EXPECT_FALSE(t->isValid());
  EXPECT_EQ(loop.pendingTimers(), 0u);
  EXPECT_FALSE(loop.isTestClock());
  loop.useTestClock();
  loop.runFor(5);
  EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, RunOnTheTestClockIsRefused) { EXPECT_THROW(loop.run(), std::logic_error); }

// The real clock is exercised with millisecond delays only.
TEST_F(RunLoopTest, RealClockRunWakesForTimersAndStopsFromAnotherThread) {
  // On the real clock, the 10 ms timer starts a thread that posts a block and stops the loop. The
  // 10 s guard ends run() if that stop never comes.
  loop.reset();
  int fired = 0;
  std::thread stopper;
  Timer::scheduled(0.01, false, [&](Timer&) {
    ++fired;
    stopper = std::thread([&] {
      loop.post([&] { ++fired; });
      loop.stop();
    });
  });
  auto guard = Timer::scheduled(10, false, [&](Timer&) { loop.stop(); });  // bounds the test
  loop.run();
  // If the guard stopped the loop, the first timer never ran and there is no thread to join.
  if (stopper.joinable()) stopper.join();
  // The stopper's block may still be queued when run() returns; draining runs it before fired is
  // checked.
  loop.drain();
  EXPECT_EQ(fired, 2);
  guard->invalidate();

  bool ran = false;
  // runFor also works on the real clock: a 5 ms delay falls inside a 50 ms window.
  loop.postAfter(0.005, [&] { ran = true; });
  loop.runFor(0.05);
  EXPECT_TRUE(ran);
}

}  // namespace
