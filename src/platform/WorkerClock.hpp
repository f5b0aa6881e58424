#pragma once
// The clock of work that runs on threads of its own and measures time
// windows there (a SmartConfig run: its sending window, the pauses between
// datagrams, the final wait for late replies).
//
// Two clocks, as the run loop has:
//  - the real clock (the application): monotonic seconds that a change of the
//    wall clock never moves, and timed waits on it;
//  - the test clock (useTestClock()): virtual time that only advance() moves.
//    A wait ends when the clock reaches its deadline (or, for waitUntil, when
//    the awaited condition holds), however little real time has passed.
//    A thread waiting for a time still ahead is a waiter; waitForWaiters()
//    lets a test move the clock only once the worker is waiting, so the
//    worker and the test go in step and every run is the same.
//
// This is not the main run loop's clock: that one moves only while the main
// thread runs it, and tests that drain the queues wait for worker blocks to
// end, so a worker block waiting on it would wait for itself.
//
// Threads: any. Singletons::resetAll() returns it to the real clock.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace platform {

class WorkerClock {
 public:
  // Seconds on the current clock (monotonic; the origin is arbitrary).
  static double now();
  // With `lock` held on `condition`'s mutex: waits until `ready()` holds or
  // the clock reaches `deadline` (a now() value). Returns ready().
  static bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, double deadline,
                        const std::function<bool()>& ready);
  // Pauses the calling thread for `seconds` of the current clock.
  static void sleepFor(double seconds);

  // Test support.
  static void useTestClock();
  static void useRealClock();
  static bool isTestClock();
  // Test clock: moves virtual time on and wakes the waits it ends.
  static void advance(double seconds);
  // Test clock: waits, at most `timeoutSeconds` of real time, until at least
  // `count` threads wait for a time still ahead. Returns whether they do.
  static bool waitForWaiters(size_t count, double timeoutSeconds);
};

}  // namespace platform
