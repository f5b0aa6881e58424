#include "platform/Dispatch.hpp"

// Three kinds of queue:
//  - MainQueue forwards to the run loop's main queue;
//  - GlobalQueue is a fixed pool of worker threads sharing one FIFO;
//  - SerialQueue owns one worker thread that runs its FIFO in order.
// Each worker queue counts blocks submitted and finished under its lock; it is
// idle when the two are equal, and drainAllQueues() reads the finished count
// to tell whether a round did any work.
// Delayed blocks of every queue wait on the main run loop's clock, so a test
// clock drives them, and then go to their queue.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"

namespace platform {
namespace {

thread_local const DispatchQueue* currentQueue = nullptr;

// How long drainAllQueues() lets the worker queues run before it serves the
// main queue again (a worker may be waiting on a main-queue block).
constexpr auto kIdleSlice = std::chrono::milliseconds(2);
// How long one round of drainAllQueues() waits for busy workers before it
// reports them and gives up, so that a stuck test fails instead of hanging.
constexpr auto kRoundLimit = std::chrono::seconds(60);

// A FIFO with submitted/finished counters, shared by the worker queues.
// Every notify happens under the lock: once a block is in the list, its
// worker may run it, release the last owner of the queue and destroy the
// list, so the posting thread must be done with the list by the time it lets
// the lock go.
class WorkList {
 public:
  void push(DispatchQueue::Block block) {
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
    ++submitted_;
    ready_.notify_one();
  }

  // Waits for a block; false once closed and empty.
  bool pop(DispatchQueue::Block& out) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !blocks_.empty(); });
    if (blocks_.empty()) return false;
    out = std::move(blocks_.front());
    blocks_.pop_front();
    return true;
  }

  void finished() {
    std::lock_guard lock(mutex_);
    ++finished_;
    idle_.notify_all();
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_all();
  }

  void waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return finished_ == submitted_; });
  }

  // Waits at most `slice`; true when idle.
  bool waitIdleFor(std::chrono::milliseconds slice) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, slice, [&] { return finished_ == submitted_; });
  }

  uint64_t finishedCount() const {
    std::lock_guard lock(mutex_);
    return finished_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable idle_;
  std::deque<DispatchQueue::Block> blocks_;
  uint64_t submitted_ = 0;
  uint64_t finished_ = 0;
  bool closed_ = false;
};

void runWorker(const DispatchQueue* queue, WorkList& work) {
  currentQueue = queue;
  DispatchQueue::Block block;
  while (work.pop(block)) {
    block();
    block = nullptr;  // captures die before the queue counts as idle
    work.finished();
  }
}

// Runs `block` through `submit` and waits for it to finish. The promise is
// shared with the submitted block: the waiter may return and unwind as soon
// as the value is set, while set_value() is still finishing on the worker.
template <typename Submit>
void submitAndWait(Submit submit, DispatchQueue::Block block) {
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  submit([done, &block] {
    try {
      block();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  finished.get();
}

class MainQueue final : public DispatchQueue {
 public:
  void async(Block block) override { RunLoop::main().post(std::move(block)); }
  void asyncAfter(double delaySeconds, Block block) override {
    RunLoop::main().postAfter(delaySeconds, std::move(block));
  }
  void sync(Block block) override {
    if (isCurrent()) {
      block();
      return;
    }
    submitAndWait([](Block b) { RunLoop::main().post(std::move(b)); }, std::move(block));
  }
  void waitIdle() override {
    if (isCurrent()) {
      RunLoop::main().drain();
      return;
    }
    sync([] {});
  }
  bool isCurrent() const override { return RunLoop::main().isMainThread(); }
  const std::string& label() const override { return label_; }

 private:
  std::string label_ = "main";
};

class GlobalQueue final : public DispatchQueue {
 public:
  GlobalQueue() {
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
    for (unsigned i = 0; i < count; ++i) std::thread([this] { runWorker(this, work_); }).detach();
  }
  void async(Block block) override { work_.push(std::move(block)); }
  void asyncAfter(double delaySeconds, Block block) override {
    RunLoop::main().postAfter(delaySeconds, [this, b = std::move(block)]() mutable { async(std::move(b)); });
  }
  void sync(Block block) override {
    // On a pool thread run it here: waiting for another pool thread could
    // starve the pool.
    if (isCurrent()) {
      block();
      return;
    }
    submitAndWait([this](Block b) { async(std::move(b)); }, std::move(block));
  }
  void waitIdle() override { work_.waitIdle(); }
  bool isCurrent() const override { return currentQueue == this; }
  const std::string& label() const override { return label_; }
  WorkList& work() { return work_; }

 private:
  WorkList work_;
  std::string label_ = "global";
};

GlobalQueue& globalQueue() {
  // Never destroyed: its threads live as long as the process.
  static GlobalQueue* queue = new GlobalQueue();
  return *queue;
}

class SerialQueue final : public DispatchQueue, public std::enable_shared_from_this<SerialQueue> {
 public:
  explicit SerialQueue(std::string label) : label_(std::move(label)), work_(std::make_shared<WorkList>()) {
    // The thread shares the list, so it may outlive a queue released from
    // one of its own blocks.
    thread_ = std::thread([this, work = work_] { runWorker(this, *work); });
  }
  ~SerialQueue() override {
    work_->close();  // blocks already queued still run
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }
  void async(Block block) override {
    // The block may release the last owner of this queue as soon as it is
    // in the list: hold the list itself through the push and touch nothing
    // of the queue after it.
    const auto work = work_;
    work->push(std::move(block));
  }
  void asyncAfter(double delaySeconds, Block block) override {
    // Holds the queue until the block is handed over.
    RunLoop::main().postAfter(delaySeconds, [self = shared_from_this(), b = std::move(block)]() mutable {
      self->async(std::move(b));
    });
  }
  void sync(Block block) override {
    if (isCurrent()) {
      block();
      return;
    }
    submitAndWait([this](Block b) { async(std::move(b)); }, std::move(block));
  }
  void waitIdle() override {
    if (!isCurrent()) work_->waitIdle();
  }
  bool isCurrent() const override { return currentQueue == this; }
  const std::string& label() const override { return label_; }
  WorkList& work() { return *work_; }

 private:
  std::string label_;
  std::shared_ptr<WorkList> work_;
  std::thread thread_;
};

struct SerialRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<SerialQueue>> queues;

  std::vector<std::shared_ptr<SerialQueue>> live() {
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<SerialQueue>> out;
    for (auto it = queues.begin(); it != queues.end();) {
      if (auto q = it->lock()) {
        out.push_back(std::move(q));
        ++it;
      } else {
        it = queues.erase(it);
      }
    }
    return out;
  }
};

SerialRegistry& serialRegistry() {
  static SerialRegistry* registry = new SerialRegistry();
  return *registry;
}

}  // namespace

DispatchQueue& DispatchQueue::main() {
  static MainQueue* queue = new MainQueue();
  return *queue;
}

DispatchQueue& DispatchQueue::global() { return globalQueue(); }

std::shared_ptr<DispatchQueue> DispatchQueue::serial(const std::string& label) {
  auto queue = std::make_shared<SerialQueue>(label);
  auto& registry = serialRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.queues, [](const std::weak_ptr<SerialQueue>& w) { return w.expired(); });
  registry.queues.push_back(queue);
  return queue;
}

void drainAllQueues(int maxRounds) {
  RunLoop& loop = RunLoop::main();
  for (int round = 0; round < maxRounds; ++round) {
    std::vector<WorkList*> lists{&globalQueue().work()};
    auto serials = serialRegistry().live();  // held so that none dies mid-wait
    for (auto& q : serials) lists.push_back(&q->work());

    uint64_t before = 0;
    for (auto* w : lists) before += w->finishedCount();
    size_t ran = 0;
    // Serve the main queue while waiting: a worker may be waiting on it.
    const auto deadline = std::chrono::steady_clock::now() + kRoundLimit;
    for (;;) {
      bool idle = true;
      for (auto* w : lists)
        if (!w->waitIdleFor(kIdleSlice)) idle = false;
      ran += loop.drain();
      if (idle) break;
      if (std::chrono::steady_clock::now() > deadline) {
        Log::write("drainAllQueues",
                   "worker queues still busy after " + std::to_string(kRoundLimit.count()) + " s");
        return;
      }
    }
    uint64_t after = 0;
    for (auto* w : lists) after += w->finishedCount();
    if (ran == 0 && after == before) return;
  }
  Log::write("drainAllQueues", "work still arriving after " + std::to_string(maxRounds) + " rounds");
}

}  // namespace platform
