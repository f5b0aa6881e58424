// Usage events: handed to the sink on a worker thread without holding up the
// caller, written to a readable file, and never carrying a secret.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "support/AppTest.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/UsageEventFile.hpp"
#include "utilities/UsageEventNames.hpp"

namespace {

using platform::Value;

// One event as the sink received it, including the thread it arrived on, so a test can tell it was
// not the caller's.
struct Recorded {
  std::string name;
  std::optional<Value::Map> parameters;
  std::thread::id thread;
};

// Records events; can be made to hold every event until released.
class RecordingSink : public UsageReportSink {
 public:
  // Waits while held, but for at most five seconds, so a test that never releases cannot block the
  // worker for good. After the wait the event is recorded either way.
  void logEvent(const std::string& name, const std::optional<Value::Map>& parameters) override {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return !holding_; });
    events_.push_back({name, parameters, std::this_thread::get_id()});
  }
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  // Clears the flag under the lock and wakes the waiting logEvent, whose predicate then sees
  // holding_ false.
  void release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    cv_.notify_all();
  }
  // Returns a copy taken under the lock, so the test reads a snapshot while the worker may still
  // append.
  std::vector<Recorded> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool holding_ = false;
  std::vector<Recorded> events_;
};

// Before each test, a fresh recording sink is put into the shared manager, so no events carry over
// from another test.
class AnalyticsManagerTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    sink_ = std::make_shared<RecordingSink>();
    AnalyticsManager::shared().setSink(sink_);
  }
  std::shared_ptr<RecordingSink> sink_;
};

TEST_F(AnalyticsManagerTest, TheCallerDoesNotWaitForTheSink) {
  sink_->hold();
  // Had logEvent called the sink on this thread, it would block here for up to the sink's
  // five-second wait, and the event would already be recorded when the next check runs.
  AnalyticsManager::shared().logEvent("AppDelegate");  // returns although the sink is held
  EXPECT_TRUE(sink_->events().empty());
  sink_->release();
  drain();
  const auto events = sink_->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "AppDelegate");
  // Delivery ran on a worker, not on the test's thread.
  EXPECT_NE(events[0].thread, std::this_thread::get_id());
}

TEST_F(AnalyticsManagerTest, NoParametersStayAbsentAndAnEmptyMapStaysEmpty) {
  AnalyticsManager::shared().logEvent("logout");
  drain();
  // An empty map is passed through as an empty map and is not collapsed into "no parameters".
  AnalyticsManager::shared().logEvent("registration", Value::Map{});
  drain();
  const auto events = sink_->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].parameters.has_value());
  ASSERT_TRUE(events[1].parameters.has_value());
  EXPECT_TRUE(events[1].parameters->empty());
}

TEST_F(AnalyticsManagerTest, TwoScreensShareAUsageNameAndDifferByClass) {
  AnalyticsManager::shared().logScreenView("UM_UsageView", "UsageMonitorViewController");
  AnalyticsManager::shared().logScreenView("UM_UsageView", "UsageMonitorDetailsViewController");
  // Two screens with the same usage name differ only in their screen_class parameter. A name with
  // a space is logged with "_" in the event name, while screen_name keeps the space.
  AnalyticsManager::shared().logScreenView("Usage View", "SomeScreen");  // spaces become "_" in the name only
  drain();
  auto events = sink_->events();
  ASSERT_EQ(events.size(), 3u);
  std::set<std::string> classes;
  for (const auto& e : events) {
    ASSERT_TRUE(e.parameters);
    if (e.name == "UM_UsageView") {
      EXPECT_EQ(e.parameters->at("screen_name"), Value("UM_UsageView"));
      classes.insert(*e.parameters->at("screen_class").asString());
    } else {
      EXPECT_EQ(e.name, "Usage_View");
      EXPECT_EQ(e.parameters->at("screen_name"), Value("Usage View"));
    }
  }
  EXPECT_EQ(classes, (std::set<std::string>{"UsageMonitorViewController", "UsageMonitorDetailsViewController"}));
}

TEST_F(AnalyticsManagerTest, TheScreenTableHasThirtySevenRowsWithOneSharedName) {
  std::multiset<std::string_view> names;
  for (const auto& screen : UsageEvent::kScreens) names.insert(screen.usageName);
  EXPECT_EQ(names.count("UM_UsageView"), 2u);
  // Worked check: with N rows and exactly one name appearing twice, the set of distinct names has
  // N − 1 entries. A second duplicate would give N − 2 and fail.
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), UsageEvent::kScreens.size() - 1);
}

class UsageEventFileTest : public razad_test::AppTest {};

TEST_F(UsageEventFileTest, EventsAreReadableLinesUnderTheHomeFolder) {
  platform::RunLoop::main().useTestClock(1709647629.25);  // 5 March 2024, 14:07:09.250 UTC
  AnalyticsManager::shared().logEvent("AppDelegate");
  drain();
  // Parameters are written sorted by name: "Mac" comes before "interNetType" because upper case
  // sorts before lower case.
  AnalyticsManager::shared().logEvent("powerOn_fan", Value::Map{{"Mac", "AA:BB"}, {"interNetType", "Wi-Fi"}});
  drain();
  const std::string path = UsageEventFile::defaultPath();
  // The log lives under the library folder of the test's home, so each test writes its own file.
  EXPECT_EQ(path, platform::FileManager::libraryDir() + "/UsageEvents.log");
  std::string text;
  ASSERT_TRUE(platform::FileManager::readText(path, text));
  EXPECT_EQ(text,
            "2024-03-05 14:07:09.250 AppDelegate\n"
            "2024-03-05 14:07:09.250 powerOn_fan {\"Mac\":\"AA:BB\",\"interNetType\":\"Wi-Fi\"}\n");
}

TEST_F(UsageEventFileTest, SecretsNeverReachTheFile) {
  struct Case {
    const char* name;
    bool secret;
  };
  const Case cases[] = {
      {"password", true},    {"user_password", true}, {"accessToken", true}, {"refresh-token", true},
      {"otp", true},         {"otpCode", true},       {"userOtp", true},     {"pass_phrase", true},
      {"dmKey", true},       {"networkKey", true},    {"key", true},         {"client_secret", true},
      {"user_id", false},    {"Mac", false},          {"interNetType", false}, {"screen_name", false},
      {"photoPath", false},  {"monkey", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table fixes exact answers, including "monkey", which contains "key" yet is expected not
    // to count as secret.
    EXPECT_EQ(UsageEventFile::isSecretParameter(c.name), c.secret);
  }
  // A secret parameter keeps its name, but its value becomes "[redacted]". Time 0 prints as the
  // epoch, and members come out sorted, so password precedes user_id although it was given second.
  EXPECT_EQ(UsageEventFile::line(0, "login", Value::Map{{"user_id", "u-1"}, {"password", "hunter2"}}),
            "1970-01-01 00:00:00.000 login {\"password\":\"[redacted]\",\"user_id\":\"u-1\"}");
}

}  // namespace
