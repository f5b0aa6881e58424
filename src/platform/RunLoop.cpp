#include "platform/RunLoop.hpp"

// Invariants:
//  - `queue` holds main-queue blocks in post order; drain() swaps it out under
//    the lock and runs the batch outside it, so posting never waits on a block.
//  - `due` holds every scheduled timer and delayed block keyed by
//    (due time in ns, scheduling sequence): the first entry is the next to fire and
//    equal times fire in the order they were scheduled.
//  - A valid scheduled timer has exactly one entry in `due`, keyed by its
//    fireNs_/seq_; invalidate() erases it. The run loop holds the timer
//    strongly until it is invalidated (a one-shot timer is invalidated once it
//    has fired), so a timer nobody else keeps still fires.
//  - Every field of Impl and a timer's schedule fields and valid_ change under
//    `mutex`; blocks and timer blocks always run without it.
//  - `wake` is notified while the lock is held: a poster is done with the loop
//    before the loop can run what it posted.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Time is kept in whole nanoseconds since the epoch: runFor(0.1) twenty times
// then lands exactly on a 2-second timer, which doubles near 1.7e9 would not.
constexpr int64_t kNanosPerSecond = 1'000'000'000;

// A timer asked for a zero or negative interval fires 0.1 ms later instead,
// so that a repeating timer cannot stall the loop.
constexpr int64_t kMinimumIntervalNs = 100'000;

int64_t toNanos(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  if (seconds > 1e9) return int64_t{1'000'000'000} * kNanosPerSecond;  // about 31 years
  return std::llround(seconds * 1e9);
}

int64_t epochToNanos(double epochSeconds) {
  double whole = std::floor(epochSeconds);
  return static_cast<int64_t>(whole) * kNanosPerSecond + std::llround((epochSeconds - whole) * 1e9);
}

// Whole seconds and the fraction apart, so offsets such as 2.25 s come back
// exact.
double toEpochSeconds(int64_t ns) {
  int64_t whole = ns / kNanosPerSecond;
  int64_t frac = ns % kNanosPerSecond;
  return static_cast<double>(whole) + static_cast<double>(frac) / 1e9;
}

int64_t realNowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct RunLoop::Impl {
  using Key = std::pair<int64_t, uint64_t>;  // due time (ns), scheduling sequence
  struct Due {
    std::shared_ptr<Timer> timer;  // set for a timer...
    std::function<void()> block;   // ...else a delayed block
  };

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::map<Key, Due> due;
  uint64_t nextSeq = 1;
  bool testClock = false;
  int64_t virtualNowNs = 0;
  bool stopRequested = false;
  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

  int64_t nowLocked() const { return testClock ? virtualNowNs : realNowNs(); }

  void insertLocked(int64_t when, Due entry) {
    uint64_t seq = nextSeq++;
    if (entry.timer) {
      entry.timer->fireNs_ = when;
      entry.timer->fireDate_ = toEpochSeconds(when);
      entry.timer->seq_ = seq;
    }
    due.emplace(Key{when, seq}, std::move(entry));
  }

  // Moves every entry by `delta` (a clock switch keeps the delays).
  void shiftLocked(int64_t delta) {
    std::map<Key, Due> shifted;
    for (auto& [key, entry] : due) {
      if (entry.timer) {
        entry.timer->fireNs_ = key.first + delta;
        entry.timer->fireDate_ = toEpochSeconds(key.first + delta);
        entry.timer->originNs_ += delta;
      }
      shifted.emplace(Key{key.first + delta, key.second}, std::move(entry));
    }
    due.swap(shifted);
  }

  // Runs the main queue until it stays empty. Returns the blocks run.
  size_t runQueue() {
    size_t count = 0;
    for (;;) {
      std::deque<std::function<void()>> batch;
      {
        std::lock_guard lock(mutex);
        if (queue.empty()) return count;
        batch.swap(queue);
      }
      while (!batch.empty()) {
        auto block = std::move(batch.front());
        batch.pop_front();
        try {
          block();
        } catch (...) {
          // Keep the blocks not yet run, in order, ahead of later posts.
          std::lock_guard lock(mutex);
          for (auto it = batch.rbegin(); it != batch.rend(); ++it) queue.push_front(std::move(*it));
          throw;
        }
        ++count;
      }
    }
  }

  // Fires the earliest entry if it is due by now. Returns false when none is.
  bool fireOne() {
    Due entry;
    {
      std::lock_guard lock(mutex);
      int64_t now = nowLocked();
      if (due.empty() || due.begin()->first.first > now) return false;
      auto node = due.extract(due.begin());
      entry = std::move(node.mapped());
      if (entry.timer && entry.timer->repeats_) {
        // Re-arm first: an invalidate() from the block then removes it. A
        // late real-clock loop skips the firings it missed.
        Timer& t = *entry.timer;
        t.firings_ += 1;
        if (t.originNs_ + static_cast<int64_t>(t.firings_) * t.intervalNs_ <= now)
          t.firings_ = static_cast<uint64_t>((now - t.originNs_) / t.intervalNs_) + 1;
        insertLocked(t.originNs_ + static_cast<int64_t>(t.firings_) * t.intervalNs_, Due{entry.timer, {}});
      }
    }
    if (entry.timer) {
      Timer& t = *entry.timer;
      t.block_(t);
      if (!t.repeats_) {
        std::lock_guard lock(mutex);
        t.valid_ = false;
      }
    } else {
      entry.block();
    }
    return true;
  }

  std::optional<int64_t> nextDueTime() const {
    std::lock_guard lock(mutex);
    if (due.empty()) return std::nullopt;
    return due.begin()->first.first;
  }

  // The real clock: serves the queue and the timers, sleeping in between,
  // until `end` or a stop() request. Returns true on stop().
  bool serveRealClock(RunLoop& loop, std::optional<int64_t> end) {
    std::unique_lock lock(mutex);
    for (;;) {
      if (stopRequested) {
        stopRequested = false;
        return true;
      }
      lock.unlock();
      loop.drain();
      lock.lock();
      if (!queue.empty() || stopRequested) continue;
      int64_t now = nowLocked();
      if (end && now >= *end) return false;
      std::optional<int64_t> until = end;
      if (!due.empty()) until = until ? std::min(*until, due.begin()->first.first) : due.begin()->first.first;
      if (!until)
        wake.wait(lock);
      else if (*until > now)
        wake.wait_for(lock, std::chrono::nanoseconds(*until - now));
    }
  }
};

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

RunLoop& RunLoop::main() {
  // Never destroyed: worker threads may still post while the process exits.
  static RunLoop* loop = new RunLoop();
  return *loop;
}

void RunLoop::useTestClock(double startEpochSeconds) {
  std::lock_guard lock(impl_->mutex);
  int64_t start = epochToNanos(startEpochSeconds);
  int64_t delta = start - impl_->nowLocked();
  impl_->testClock = true;
  impl_->virtualNowNs = start;
  impl_->shiftLocked(delta);
}

void RunLoop::useRealClock() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->testClock) return;
  int64_t delta = realNowNs() - impl_->virtualNowNs;
  impl_->testClock = false;
  impl_->shiftLocked(delta);
  impl_->wake.notify_all();
}

bool RunLoop::isTestClock() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->testClock;
}

double RunLoop::now() const {
  std::lock_guard lock(impl_->mutex);
  return toEpochSeconds(impl_->nowLocked());
}

void RunLoop::post(std::function<void()> block) {
  std::lock_guard lock(impl_->mutex);
  impl_->queue.push_back(std::move(block));
  impl_->wake.notify_one();
}

void RunLoop::postAfter(double delaySeconds, std::function<void()> block) {
  std::lock_guard lock(impl_->mutex);
  impl_->insertLocked(impl_->nowLocked() + toNanos(delaySeconds), Impl::Due{{}, std::move(block)});
  impl_->wake.notify_one();
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer) {
  std::lock_guard lock(impl_->mutex);
  timer->originNs_ = impl_->nowLocked();
  timer->firings_ = 1;
  impl_->insertLocked(timer->originNs_ + timer->intervalNs_, Impl::Due{timer, {}});
  impl_->wake.notify_one();
}

size_t RunLoop::drain() {
  impl_->mainThread = std::this_thread::get_id();
  size_t count = impl_->runQueue();
  while (impl_->fireOne()) {
    ++count;
    count += impl_->runQueue();
  }
  return count;
}

void RunLoop::runFor(double seconds) {
  impl_->mainThread = std::this_thread::get_id();
  int64_t end;
  {
    std::lock_guard lock(impl_->mutex);
    end = impl_->nowLocked() + toNanos(seconds);
  }
  if (!isTestClock()) {
    impl_->serveRealClock(*this, end);
    return;
  }
  drain();
  for (;;) {
    auto next = impl_->nextDueTime();
    if (!next || *next > end) break;
    {
      std::lock_guard lock(impl_->mutex);
      impl_->virtualNowNs = std::max(impl_->virtualNowNs, *next);
    }
    // Fires that item and any others now due, in order, each followed by
    // the main queue.
    drain();
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->virtualNowNs = std::max(impl_->virtualNowNs, end);
  }
  drain();
}

void RunLoop::run() {
  if (isTestClock()) throw std::logic_error("RunLoop::run() needs the real clock; use runFor() on the test clock");
  impl_->mainThread = std::this_thread::get_id();
  impl_->serveRealClock(*this, std::nullopt);
}

void RunLoop::stop() {
  std::lock_guard lock(impl_->mutex);
  impl_->stopRequested = true;
  impl_->wake.notify_all();
}

bool RunLoop::isMainThread() const { return impl_->mainThread.load() == std::this_thread::get_id(); }

size_t RunLoop::pendingTimers() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->due.size();
}

std::optional<double> RunLoop::secondsToNextDue() const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->due.empty()) return std::nullopt;
  const int64_t ahead = impl_->due.begin()->first.first - impl_->nowLocked();
  return ahead > 0 ? static_cast<double>(ahead) / 1e9 : 0.0;
}

void RunLoop::reset() {
  std::deque<std::function<void()>> queue;
  std::map<Impl::Key, Impl::Due> due;
  {
    std::lock_guard lock(impl_->mutex);
    queue.swap(impl_->queue);
    due.swap(impl_->due);
    for (auto& [key, entry] : due)
      if (entry.timer) entry.timer->valid_ = false;
    impl_->testClock = false;
    impl_->stopRequested = false;
    impl_->mainThread = std::this_thread::get_id();
  }
  // The dropped blocks are destroyed here, outside the lock: their captures
  // may post or invalidate.
}

// --- Timer ---------------------------------------------------------------

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {
  intervalNs_ = std::max(toNanos(interval), kMinimumIntervalNs);
  interval_ = static_cast<double>(intervalNs_) / 1e9;
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Block block) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
  RunLoop::main().schedule(timer);
  return timer;
}

void Timer::invalidate() {
  std::shared_ptr<Timer> keep;  // released after the lock
  auto& impl = *RunLoop::main().impl_;
  std::lock_guard lock(impl.mutex);
  if (!valid_) return;
  valid_ = false;
  auto it = impl.due.find(RunLoop::Impl::Key{fireNs_, seq_});
  if (it != impl.due.end() && it->second.timer.get() == this) {
    keep = std::move(it->second.timer);
    impl.due.erase(it);
  }
}

void Timer::fire() {
  if (!valid_) return;
  auto self = shared_from_this();
  block_(*this);
  if (!repeats_) invalidate();
}

}  // namespace platform
