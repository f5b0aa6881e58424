#include "platform/WorkerClock.hpp"

// Invariants:
//  - every field of ClockState changes under `mutex`;
//  - `deadlines` holds one entry per thread inside a test-clock wait, the
//    virtual time it waits for; a waiter is an entry still ahead of `nowNs`;
//  - `changed` is notified whenever `nowNs` moves or an entry is added, so
//    sleepers and waitForWaiters() see both without polling; it is notified
//    under the lock, like every condition variable of the platform.
// A waitUntil() on the test clock waits on its caller's condition variable,
// which advance() cannot reach safely (the caller may be gone by then): it
// looks at the clock again every kPollSlice of real time.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>

#include "platform/Singletons.hpp"

namespace platform {
namespace {

constexpr auto kPollSlice = std::chrono::milliseconds(1);

int64_t clockNanos(double seconds) { return std::llround(seconds * 1e9); }
double clockSeconds(int64_t ns) { return static_cast<double>(ns) / 1e9; }

int64_t steadyNowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

struct ClockState {
  std::mutex mutex;
  std::condition_variable changed;
  bool testClock = false;
  int64_t nowNs = 0;
  std::multiset<int64_t> deadlines;
};

ClockState& clockState() {
  // Never destroyed: detached workers may still wait or notify at exit.
  static ClockState& s = *new ClockState();
  static const bool registered =
      Singletons::registerReset("platform::WorkerClock", [] { WorkerClock::useRealClock(); });
  (void)registered;
  return s;
}

// One test-clock wait for `deadlineNs`, counted while it lasts.
class CountedWait {
 public:
  explicit CountedWait(int64_t deadlineNs) : deadlineNs_(deadlineNs) {
    auto& s = clockState();
    std::lock_guard lock(s.mutex);
    entry_ = s.deadlines.insert(deadlineNs);
    s.changed.notify_all();
  }
  ~CountedWait() {
    auto& s = clockState();
    std::lock_guard lock(s.mutex);
    s.deadlines.erase(entry_);
  }
  CountedWait(const CountedWait&) = delete;
  CountedWait& operator=(const CountedWait&) = delete;

  bool due() const {
    auto& s = clockState();
    std::lock_guard lock(s.mutex);
    return !s.testClock || s.nowNs >= deadlineNs_;
  }

 private:
  int64_t deadlineNs_;
  std::multiset<int64_t>::iterator entry_;
};

}  // namespace

double WorkerClock::now() {
  auto& s = clockState();
  std::lock_guard lock(s.mutex);
  return clockSeconds(s.testClock ? s.nowNs : steadyNowNs());
}

bool WorkerClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, double deadline,
                            const std::function<bool()>& ready) {
  if (!isTestClock()) {
    const auto until = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(clockNanos(deadline)));
    return condition.wait_until(lock, until, ready);
  }
  CountedWait wait(clockNanos(deadline));
  while (!ready()) {
    if (wait.due()) return ready();
    condition.wait_for(lock, kPollSlice);
  }
  return true;
}

void WorkerClock::sleepFor(double seconds) {
  if (!(seconds > 0)) return;
  auto& s = clockState();
  std::unique_lock lock(s.mutex);
  if (!s.testClock) {
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::nanoseconds(clockNanos(seconds)));
    return;
  }
  const int64_t deadline = s.nowNs + clockNanos(seconds);
  const auto entry = s.deadlines.insert(deadline);
  s.changed.notify_all();
  s.changed.wait(lock, [&] { return !s.testClock || s.nowNs >= deadline; });
  s.deadlines.erase(entry);
}

void WorkerClock::useTestClock() {
  auto& s = clockState();
  std::lock_guard lock(s.mutex);
  if (s.testClock) return;
  s.nowNs = steadyNowNs();  // on from the real clock: deadlines already taken stay ahead
  s.testClock = true;
  s.changed.notify_all();
}

void WorkerClock::useRealClock() {
  auto& s = clockState();
  std::lock_guard lock(s.mutex);
  s.testClock = false;
  s.changed.notify_all();  // a sleeper on the test clock ends
}

bool WorkerClock::isTestClock() {
  auto& s = clockState();
  std::lock_guard lock(s.mutex);
  return s.testClock;
}

void WorkerClock::advance(double seconds) {
  auto& s = clockState();
  std::lock_guard lock(s.mutex);
  if (!s.testClock) return;
  s.nowNs += std::max<int64_t>(clockNanos(seconds), 0);
  s.changed.notify_all();
}

bool WorkerClock::waitForWaiters(size_t count, double timeoutSeconds) {
  auto& s = clockState();
  std::unique_lock lock(s.mutex);
  const auto ahead = [&] {
    return static_cast<size_t>(std::distance(s.deadlines.upper_bound(s.nowNs), s.deadlines.end())) >= count;
  };
  return s.changed.wait_for(lock, std::chrono::nanoseconds(clockNanos(timeoutSeconds)), ahead);
}

}  // namespace platform
