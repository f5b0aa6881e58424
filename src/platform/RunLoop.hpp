#pragma once
// The main run loop: the one event loop of the application. It owns
//  - the main queue: a FIFO of blocks that any thread may post to, run on the
//    main thread (the main operation queue is the same FIFO);
//  - run-loop timers (one-shot and repeating) and delayed blocks, ordered by
//    their due time and, for equal times, by the order they were scheduled.
//
// Two clocks:
//  - the real clock (the launcher): run() sleeps until the next due item or a
//    post from another thread;
//  - the test clock (useTestClock()): virtual time that only runFor() moves.
//    runFor(s) advances virtual time step by step to each due item in time
//    order, running the main queue empty after each one, and never sleeps.
//
// The main thread is the thread that first calls main(), or the one that calls
// run()/runFor()/drain(). Timers are only created and invalidated on it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RunLoop;

// A run-loop timer. Invalidating it (also from its own block) stops all later
// firings. As a run loop retains its timers, the RunLoop holds a scheduled
// timer until it is invalidated (a one-shot timer once it has fired), so an
// unowned timer keeps firing; the owner's shared_ptr (like a strong NSTimer
// property) is what it invalidates through. An owner that goes away must
// invalidate its timers first (in its destructor, too). A zero or negative
// interval becomes 0.1 ms.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // Schedules on the main run loop, first firing `interval` seconds from now.
  static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Block block);

  void invalidate();
  bool isValid() const { return valid_; }
  double interval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Runs the block now, outside the schedule (NSTimer fire); a one-shot
  // timer is invalidated by it.
  void fire();
  double fireDate() const { return fireDate_; }

 private:
  friend class RunLoop;
  Timer(double interval, bool repeats, Block block);
  double interval_;
  bool repeats_;
  bool valid_ = true;
  double fireDate_ = 0;
  // Run-loop bookkeeping, in nanoseconds since the epoch: firing k is due at
  // originNs_ + k * intervalNs_, so rounding never accumulates.
  int64_t intervalNs_ = 0;
  int64_t originNs_ = 0;
  int64_t fireNs_ = 0;
  uint64_t firings_ = 0;
  uint64_t seq_ = 0;
  Block block_;
};

class RunLoop {
 public:
  static RunLoop& main();

  // Switches to virtual time starting at `startEpochSeconds`; discards nothing.
  void useTestClock(double startEpochSeconds = 1'700'000'000.0);
  void useRealClock();
  bool isTestClock() const;

  // Seconds since the Unix epoch on the current clock.
  double now() const;

  // Main queue. Thread-safe.
  void post(std::function<void()> block);
  // Runs `block` on the main thread `delaySeconds` from now. Thread-safe.
  void postAfter(double delaySeconds, std::function<void()> block);

  // Runs the main queue until it is empty (blocks posted meanwhile included)
  // and fires timers already due; does not move the test clock. Returns the
  // number of blocks and timers run.
  size_t drain();
  // Test clock: advances virtual time by `seconds`, firing everything due in
  // order. Real clock: runs the loop for that long.
  void runFor(double seconds);
  // Real clock: runs until stop(). Test clock: invalid (use runFor).
  void run();
  void stop();

  bool isMainThread() const;
  // Due items waiting (timers and delayed blocks), for tests.
  size_t pendingTimers() const;
  // Seconds from now until the first of them falls due (0 when one is due
  // already); nothing when none waits. On the test clock nothing else moves
  // time, so a driver that has run every queue empty may pass over the time
  // before it in one runFor().
  std::optional<double> secondsToNextDue() const;

  // Reset between tests: drops queued blocks and timers, returns to the real
  // clock, and makes the calling thread the main thread.
  void reset();

 private:
  friend class Timer;
  RunLoop();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  void schedule(const std::shared_ptr<Timer>& timer);
};

}  // namespace platform
