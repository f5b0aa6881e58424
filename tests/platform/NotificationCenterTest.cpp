/*
 * Tests the default NotificationCenter. Observers are registered for a name, or for "" to hear
 * every name, and are called synchronously on the posting thread in the order they were added.
 * addObserver's token removes an observer, and unknown tokens are ignored. Observers added or
 * removed during a post take effect from the next post, and an observer may post again from inside
 * its call. Each test records what its observers did in calls.
 */
#include "platform/NotificationCenter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/AppTest.hpp"

using platform::Notification;
using platform::NotificationCenter;
using platform::Value;

namespace {

class NotificationCenterTest : public razad_test::AppTest {
 protected:
  static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
  std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversToMatchingObserversInTheOrderAdded) {
  int poster = 0;
  center().addObserver("Changed", [&](const Notification& n) {
    // at("room") reads the userInfo entry, and stringOr gives "?" when that value is not text.
    calls.push_back("first:" + n.userInfo.at("room").stringOr("?"));
    EXPECT_EQ(n.object, &poster);
  });
  // The catch-all observer is called in its place among the others, between the two "Changed"
  // observers.
  center().addObserver("", [&](const Notification& n) { calls.push_back("any:" + n.name); });
  center().addObserver("Other", [&](const Notification&) { calls.push_back("other"); });
  center().addObserver("Changed", [&](const Notification& n) { calls.push_back("last:" + n.name); });

  center().post("Changed", {{"room", Value("Kitchen")}}, &poster);
  center().post("Unobserved");

  // "Unobserved" reaches only the catch-all. observerCount("Changed") counts the two observers
  // named "Changed" and not the catch-all.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:Kitchen", "any:Changed", "last:Changed", "any:Unobserved"}));
  EXPECT_EQ(center().observerCount("Changed"), 2u);
}

TEST_F(NotificationCenterTest, RemovedObserverIsNotCalledAgain) {
  auto a = center().addObserver("Ping", [&](const Notification&) { calls.push_back("a"); });
  center().addObserver("Ping", [&](const Notification&) { calls.push_back("b"); });
  center().post("Ping");
  center().removeObserver(a);
  center().removeObserver(a);       // unknown tokens are ignored
  center().removeObserver(999999);
  center().post("Ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(center().observerCount("Ping"), 1u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostApplyFromTheNextPost) {
  NotificationCenter::Token second = 0;
  center().addObserver("Ping", [&](const Notification&) {
    calls.push_back("first");
    // During the first post this removes second and adds a new observer, yet second still runs and
    // the new one does not. Setting second to 0 before the next post stops a second removal. Each
    // call through this observer adds one more "added" observer.
    if (second) center().removeObserver(second);
    center().addObserver("Ping", [&](const Notification&) { calls.push_back("added"); });
  });
  second = center().addObserver("Ping", [&](const Notification&) { calls.push_back("second"); });
  center().post("Ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  second = 0;
  center().post("Ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(NotificationCenterTest, DeliveryIsSynchronousOnThePostingThread) {
  std::thread::id deliveredOn;
  center().addObserver("Ping", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  // The observer writes deliveredOn on the worker's thread. join makes both writes visible before
  // the comparison.
  std::thread worker([&] {
    poster = std::this_thread::get_id();
    center().post("Ping");
  });
  worker.join();
  EXPECT_EQ(deliveredOn, poster);
}

TEST_F(NotificationCenterTest, ObserverMayPostAnotherNotification) {
  center().addObserver("Outer", [&](const Notification&) {
    calls.push_back("outer");
    // The nested post finishes inside the outer observer, so "inner" follows "outer" directly.
    center().post("Inner");
  });
  center().addObserver("Inner", [&](const Notification&) { calls.push_back("inner"); });
  center().post("Outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
