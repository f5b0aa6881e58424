#include "platform/Dispatch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/RunLoop.hpp"
#include "support/AppTest.hpp"

using platform::DispatchQueue;
using platform::RunLoop;

namespace {

class DispatchTest : public razad_test::AppTest {};

TEST_F(DispatchTest, SerialQueueRunsInOrderAndSyncFromMainWaits) {
  auto queue = DispatchQueue::serial("test.serial");
  std::vector<int> order;  // touched only on the queue
  for (int i = 0; i < 500; ++i) queue->async([&, i] { order.push_back(i); });
  size_t seen = 0;
  bool current = false;
  queue->sync([&] {
    seen = order.size();
    current = queue->isCurrent();
  });
  EXPECT_EQ(seen, 500u);  // sync ran after everything submitted before it
  EXPECT_TRUE(current);
  EXPECT_FALSE(queue->isCurrent());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(order[i], i);
  EXPECT_EQ(queue->label(), "test.serial");
}

TEST_F(DispatchTest, SyncOnTheQueueItselfRunsInline) {
  auto queue = DispatchQueue::serial("test.nested");
  int value = 0;
  queue->sync([&] { queue->sync([&] { value = 7; }); });
  EXPECT_EQ(value, 7);
}

TEST_F(DispatchTest, SyncPassesAnExceptionToTheCaller) {
  auto queue = DispatchQueue::serial("test.throws");
  EXPECT_THROW(queue->sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
  int after = 0;
  queue->sync([&] { after = 1; });  // the worker survived
  EXPECT_EQ(after, 1);
}

TEST_F(DispatchTest, GlobalQueueRunsWorkOnPoolThreads) {
  std::atomic<int> done{0};
  std::atomic<bool> anyOnMain{false};
  std::atomic<bool> allCurrent{true};
  for (int i = 0; i < 200; ++i)
    DispatchQueue::global().async([&] {
      if (RunLoop::main().isMainThread()) anyOnMain = true;
      if (!DispatchQueue::global().isCurrent()) allCurrent = false;
      ++done;
    });
  DispatchQueue::global().waitIdle();
  EXPECT_EQ(done.load(), 200);
  EXPECT_FALSE(anyOnMain.load());
  EXPECT_TRUE(allCurrent.load());

  int value = 0;
  DispatchQueue::global().sync([&] { value = 3; });
  EXPECT_EQ(value, 3);
}

TEST_F(DispatchTest, MainQueueDeliveryFromAWorker) {
  bool delivered = false;
  bool onMain = false;
  DispatchQueue::global().async([&] {
    DispatchQueue::main().async([&] {
      delivered = true;
      onMain = DispatchQueue::main().isCurrent();
    });
  });
  drain();
  EXPECT_TRUE(delivered);
  EXPECT_TRUE(onMain);
}

TEST_F(DispatchTest, WorkerMayWaitOnTheMainQueueWhileTheTestDrains) {
  auto queue = DispatchQueue::serial("test.waits-on-main");
  int fromMain = 0;
  int seen = 0;
  queue->async([&] {
    DispatchQueue::main().sync([&] { fromMain = 42; });
    seen = fromMain;
  });
  drain();
  EXPECT_EQ(seen, 42);
}

TEST_F(DispatchTest, DrainAllQueuesFollowsWorkAcrossQueues) {
  auto queue = DispatchQueue::serial("test.chain");
  std::vector<std::string> steps;
  std::mutex mutex;
  auto step = [&](const char* s) {
    std::lock_guard lock(mutex);
    steps.emplace_back(s);
  };
  DispatchQueue::main().async([&] {
    step("main 1");
    queue->async([&] {
      step("serial");
      DispatchQueue::main().async([&] {
        step("main 2");
        DispatchQueue::global().async([&] {
          step("global");
          DispatchQueue::main().async([&] { step("main 3"); });
        });
      });
    });
  });
  drain();
  EXPECT_EQ(steps, (std::vector<std::string>{"main 1", "serial", "main 2", "global", "main 3"}));
}

TEST_F(DispatchTest, AsyncAfterFollowsTheTestClock) {
  auto queue = DispatchQueue::serial("test.after");
  std::atomic<int> ran{0};
  queue->asyncAfter(5, [&] { ran += 1; });
  DispatchQueue::global().asyncAfter(5, [&] { ran += 10; });
  DispatchQueue::main().asyncAfter(5, [&] { ran += 100; });
  runFor(4.9);
  EXPECT_EQ(ran.load(), 0);
  runFor(0.2);
  EXPECT_EQ(ran.load(), 111);
}

TEST_F(DispatchTest, SerialQueueReleasedByItsOwnBlockFinishesCleanly) {
  auto queue = DispatchQueue::serial("test.self-release");
  std::atomic<int> ran{0};
  auto* raw = queue.get();
  raw->async([&ran, q = std::move(queue)]() mutable {
    ++ran;
    q.reset();  // the last owner lets go on the queue's own thread
  });
  raw = nullptr;
  drain();
  EXPECT_EQ(ran.load(), 1);
}

// The last owner of a serial queue lets go on the queue's own thread while
// other threads are still posting to it: a poster must be done with the queue
// by the time its block can run. Many short rounds, so that a window of a few
// instructions is met under a race detector; the pool's threads and the main
// thread post side by side, each block carrying a reference away.
TEST_F(DispatchTest, SerialQueueReleasedOnItsThreadWhileOthersPost) {
  constexpr int kRounds = 200;
  constexpr int kPosters = 3;  // two on the pool, the main thread last
  std::atomic<int> ran{0};
  const auto postCarrying = [&ran](std::shared_ptr<DispatchQueue> owner) {
    auto* raw = owner.get();
    raw->async([&ran, owner = std::move(owner)]() mutable {
      ++ran;
      owner.reset();
    });
  };
  for (int round = 0; round < kRounds; ++round) {
    auto queue = DispatchQueue::serial("test.posters");
    for (int p = 1; p < kPosters; ++p) DispatchQueue::global().async([postCarrying, queue] { postCarrying(queue); });
    postCarrying(std::move(queue));
  }
  drain();
  EXPECT_EQ(ran.load(), kRounds * kPosters);
}

TEST_F(DispatchTest, SerialQueuesRunSideBySide) {
  auto first = DispatchQueue::serial("test.a");
  auto second = DispatchQueue::serial("test.b");
  std::set<std::thread::id> threads;
  std::mutex mutex;
  for (auto& q : {first, second})
    q->sync([&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
