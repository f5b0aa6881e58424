#pragma once
// Dispatch queues over the run loop and a thread pool.
//  - DispatchQueue::main(): the run loop's main queue.
//  - DispatchQueue::global(): concurrent, over a fixed pool of 4 to 16 threads
//    (blocks that wait on one another there can exhaust it).
//  - DispatchQueue::serial(label): one worker thread, FIFO; sync() from another
//    thread waits for the block. The main thread may wait on a serial queue
//    (the local cache does); a serial queue must never wait on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class DispatchQueue {
 public:
  using Block = std::function<void()>;
  static DispatchQueue& main();
  static DispatchQueue& global();
  static std::shared_ptr<DispatchQueue> serial(const std::string& label);

  virtual ~DispatchQueue() = default;
  virtual void async(Block block) = 0;
  virtual void asyncAfter(double delaySeconds, Block block) = 0;
  // Runs `block` and waits for it. Called on the queue's own thread, it runs
  // the block inline instead of deadlocking.
  virtual void sync(Block block) = 0;
  // Blocks until every block submitted so far (and those they submitted to
  // this queue) has finished. Not for the main queue on the main thread: use
  // RunLoop::drain there.
  virtual void waitIdle() = 0;
  virtual bool isCurrent() const = 0;
  virtual const std::string& label() const = 0;
};

// Waits for the global and every serial queue to go idle and drains the main
// queue, repeatedly, until nothing is left anywhere (bounded to `maxRounds`).
// Tests call it on the main thread to make work that crosses threads
// deterministic; it serves the main queue while it waits, so a worker blocked
// in DispatchQueue::main().sync() does not stall it.
void drainAllQueues(int maxRounds = 100);

}  // namespace platform
