/*
 * Tests WatchSession, the shared defaultSession() singleton that reports to a delegate. Recorder
 * logs each delegate callback and whether any of them ran on the main thread. The first test
 * checks that pairing, reachability and received contexts arrive in order once drain() has run.
 * The second test checks that updates fail before activateSession, and that a failure forced by
 * the test hook reports WCErrorDomain and is left out of the recorded contexts.
 */
#include "platform/WatchSession.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/RunLoop.hpp"
#include "support/AppTest.hpp"

using platform::Value;
using platform::WatchSession;

namespace {

// Callbacks arrive off the main thread, so note takes the mutex; onMainThread stays true once any
// callback ran on the main thread.
struct Recorder : platform::WatchSessionDelegate {
  std::mutex mutex;
  std::vector<std::string> calls;
  bool onMainThread = false;
  void note(const std::string& call) {
    std::lock_guard lock(mutex);
    calls.push_back(call);
    onMainThread = onMainThread || platform::RunLoop::main().isMainThread();
  }
  void sessionWatchStateDidChange(WatchSession&) override { note("state"); }
  void sessionReachabilityDidChange(WatchSession& s) override { note(s.isReachable() ? "reachable" : "away"); }
  void didReceiveApplicationContext(WatchSession&, const Value::Map& c) override {
    note("context " + Value(c).toJsonString());
  }
};

class WatchSessionTest : public razad_test::AppTest {};

TEST_F(WatchSessionTest, ReportsInOrderOffTheMainThread) {
  auto& session = WatchSession::defaultSession();
  auto recorder = std::make_shared<Recorder>();
  session.setDelegate(recorder);
  session.setPaired(true);
  session.setReachable(true);
  session.receiveApplicationContextFromWatch({{"z", true}});
  // Waits for the queued delegate calls before the log is checked.
  drain();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"state", "reachable", R"(context {"z":true})"}));
  EXPECT_FALSE(recorder->onMainThread);
}

TEST_F(WatchSessionTest, RecordsContextsOnceActivatedAndFailsOnDemand) {
  auto& session = WatchSession::defaultSession();
  platform::Error error;
  EXPECT_FALSE(session.updateApplicationContext({{"1", 1}}, &error));  // not activated
  session.activateSession();
  EXPECT_TRUE(session.updateApplicationContext({{"1", 2}}));
  // Forces only the next update to fail; sentContexts and applicationContext keep only the
  // successful {"1": 2}.
  session.failNextUpdateForTesting();
  EXPECT_FALSE(session.updateApplicationContext({{"1", 3}}, &error));
  EXPECT_EQ(error.domain, "WCErrorDomain");
  EXPECT_EQ(session.sentContexts(), (std::vector<Value::Map>{{{"1", 2}}}));
  EXPECT_EQ(session.applicationContext(), (Value::Map{{"1", 2}}));
}

}  // namespace
