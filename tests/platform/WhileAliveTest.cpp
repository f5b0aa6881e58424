/*
 * Tests whileAlive and its main-queue variants, which wrap work so it runs only while a shared_ptr
 * still owns the target object. The wrapper passes the object as a reference, followed by the
 * call's arguments. Calls made after the last owner is released, on objects that never had one, or
 * on a null pointer do nothing. Posted work checks this when its turn comes, not when it is
 * posted.
 */
#include "platform/WhileAlive.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "support/AppTest.hpp"

namespace {

// A base owning enable_shared_from_this and a derived "screen", the way the
// screens derive from the platform's controller.
struct Owner : std::enable_shared_from_this<Owner> {
  virtual ~Owner() = default;
};

// Owner holds enable_shared_from_this, so whileAlive must reach the shared owner through a base
// class of Screen.
struct Screen : Owner {
  std::vector<std::string>* log = nullptr;
  std::string name = "screen";

  std::function<void(int, const std::string&)> replyHandler() {
    // Given a raw this, the handler reaches the object only while some shared_ptr owns it.
    return platform::whileAlive(this, [](Screen& self, int code, const std::string& text) {
      self.log->push_back(self.name + " " + std::to_string(code) + " " + text);
    });
  }
};

class WhileAliveTest : public razad_test::AppTest {
 protected:
  std::vector<std::string> log;
  // Each test starts with one owned screen whose log points at the fixture's vector.
  std::shared_ptr<Screen> screen = make();

  std::shared_ptr<Screen> make() {
    auto s = std::make_shared<Screen>();
    s->log = &log;
    return s;
  }
};

TEST_F(WhileAliveTest, CallsWithTheObjectAndTheArgumentsWhileItLives) {
  auto handler = screen->replyHandler();
  handler(200, "ok");
  handler(404, "missing");
  EXPECT_EQ(log, (std::vector<std::string>{"screen 200 ok", "screen 404 missing"}));
}

TEST_F(WhileAliveTest, DoesNothingOnceTheObjectIsGone) {
  auto handler = screen->replyHandler();
  screen.reset();
  handler(200, "late");
  EXPECT_TRUE(log.empty());
}

// A stack object has no shared owner and the null pointer has no object, so both handlers run
// nothing.
TEST_F(WhileAliveTest, AnObjectNoSharedPtrOwnsCountsAsGone) {
  Screen unowned;
  unowned.log = &log;
  unowned.replyHandler()(1, "unowned");
  Screen* none = nullptr;
  platform::whileAlive(none, [](Screen& self) { self.log->push_back("null"); })();
  EXPECT_TRUE(log.empty());
}

// The wrapper keeps its own strong reference during the call, so self is still valid after the
// last outside owner is reset inside it.
TEST_F(WhileAliveTest, HoldsTheObjectForTheLengthOfTheCall) {
  // The work drops the last owner and still reads the object afterwards.
  auto work = platform::whileAlive(screen, [this](Screen& self) {
    screen.reset();
    log.push_back(self.name);
  });
  work();
  EXPECT_EQ(log, std::vector<std::string>{"screen"});
  EXPECT_EQ(screen, nullptr);
}

TEST_F(WhileAliveTest, MainQueueWorkRunsOnlyForObjectsStillAliveWhenItsTurnComes) {
  auto kept = make();
  kept->name = "kept";
  auto closed = make();
  closed->name = "closed";
  for (const auto& s : {kept, closed})
    platform::runOnMainWhileAlive(s, [](Screen& self) { self.log->push_back(self.name + " now"); });
  for (const auto& s : {kept, closed})
    platform::DispatchQueue::main().asyncAfter(
        2.0, platform::whileAlive(s, [](Screen& self) { self.log->push_back(self.name + " later"); }));
  // Released before the main loop turns, so its immediate work is dropped and only "kept now"
  // appears.
  closed.reset();
  runFor(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"kept now"});
  // Both delayed calls fire at the 2-second mark after neither object has an owner, so nothing is
  // logged, and no timers are left pending.
  kept.reset();
  runFor(2.0);
  EXPECT_EQ(log, std::vector<std::string>{"kept now"});
  EXPECT_EQ(platform::RunLoop::main().pendingTimers(), 0u);
}

TEST_F(WhileAliveTest, RepliesFromAnotherQueueAreHandledOnTheMainQueueWhileTheObjectLives) {
  auto closed = make();
  std::function<void(std::string)> toScreen =
      platform::onMainWhileAlive(screen, [](Screen& self, const std::string& rows) { self.log->push_back(rows); });
  std::function<void(std::string)> toClosed =
      platform::onMainWhileAlive(closed, [](Screen& self, const std::string& rows) { self.log->push_back(rows); });
  auto worker = platform::DispatchQueue::serial("while-alive-test");
  worker->async([&] {
    std::string rows = "3 rows";
    toScreen(rows);
    rows = "changed after the call";  // the posted work holds its own copy
    toClosed("never shown");
  });
  worker->waitIdle();
  EXPECT_TRUE(log.empty());  // nothing runs until the main queue turns
  // Released after its reply was posted but before the main queue runs, so "never shown" is
  // dropped.
  closed.reset();
  drain();
  EXPECT_EQ(log, std::vector<std::string>{"3 rows"});
}

}  // namespace
