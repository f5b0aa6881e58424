// Ages of live status and message time stamps, and time texts.
#include <gtest/gtest.h>

#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"
#include "utilities/AppModeEnum.hpp"
#include "utilities/TimeUtil.hpp"

namespace {

// Every test's clock is frozen at this instant by SetUp, so each expected age below is kNow minus
// the stamp the test gives.
constexpr double kNow = 1700000000.0;  // 14-11-2023 22:13:20 UTC

class TimeUtilTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::RunLoop::main().useTestClock(kNow);
  }
  void TearDown() override {
    // The daylight-saving test switches the process time zone; resetting it to UTC after each test
    // keeps the clock texts in the other tests as written.
    setenv("TZ", "UTC", 1);
    tzset();
    AppTest::TearDown();
  }
};

// A 13-digit value is read as milliseconds, so 1600000000000 and 1600000000 print the same text.
// The .4 fraction is dropped, and in the 12-hour pattern hour 0 prints as 12 AM.
TEST_F(TimeUtilTest, ThirteenDigitTimesAreMilliseconds) {
  const char* format = "dd-MM-yyyy HH:mm:ss";
  EXPECT_EQ(TimeUtil::formatUnixTime(1600000000000.0, format), "13-09-2020 12:26:40");
  EXPECT_EQ(TimeUtil::formatUnixTime(1600000000.0, format), "13-09-2020 12:26:40");
  EXPECT_EQ(TimeUtil::formatUnixTime(1600000000.4, format), "13-09-2020 12:26:40");
  EXPECT_EQ(TimeUtil::formatUnixTime(1600000000.0, "dd-MM-yyyy hh:mm:ss a"), "13-09-2020 12:26:40 PM");
  EXPECT_EQ(TimeUtil::formatUnixTime(1600041600.0, "dd-MM-yyyy hh:mm:ss a"), "14-09-2020 12:00:00 AM");
  EXPECT_EQ(TimeUtil::nowText(), "14-11-2023 22:13:20");
}

TEST_F(TimeUtilTest, TheGatewaysSilenceIsCountedFromItsLastStatus) {
  TimeUtil& util = TimeUtil::shared();
  // With nothing stored under the key, the result is age 0 and an empty text.
  EXPECT_EQ(util.secondsSinceLastReceived(), std::make_pair(int64_t{0}, std::string()));

  platform::UserDefaults::standard().set("lastRecivedTime", kNow - 45);
  // A stored stamp alone fills only the 12-hour text; the age stays 0 until recentUpdatedTime is
  // set.
  EXPECT_EQ(util.secondsSinceLastReceived(), std::make_pair(int64_t{0}, std::string("14-11-2023 10:12:35 PM")));

  // Once recentUpdatedTime is set, the age is counted from it (kNow minus 45 gives 45) and
  // updatedTime gets the 24-hour text.
  util.recentUpdatedTime = kNow - 45;
  EXPECT_EQ(util.secondsSinceLastReceived().first, 45);
  EXPECT_EQ(util.updatedTime, "14-11-2023 22:12:35");
  util.recentUpdatedTime = kNow - 29;
  EXPECT_EQ(util.secondsSinceLastReceived().first, 29);

  // A stored value that is not a number gives age 0 and an empty text again.
  platform::UserDefaults::standard().set("lastRecivedTime", "yesterday");
  EXPECT_EQ(util.secondsSinceLastReceived(), std::make_pair(int64_t{0}, std::string()));
}

TEST_F(TimeUtilTest, AgesAreRightAcrossADaylightSavingChange) {
  // Central Europe falls back from 03:00 CEST to 02:00 CET at 01:00 UTC on
  // 29 October 2023; local clock texts 45 s apart read an hour apart.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  platform::RunLoop::main().useTestClock(1698541225.0);  // 01:00:25 UTC, 02:00:25 CET
  platform::UserDefaults::standard().set("lastRecivedTime", 1698541180.0);
  TimeUtil::shared().recentUpdatedTime = 1698541180.0;  // 00:59:40 UTC, 02:59:40 CEST
  // Both ages are taken on epoch seconds: 1698541225 minus 1698541180 is 45, though the local
  // clock texts sit nearly an hour apart.
  EXPECT_EQ(TimeUtil::shared().secondsSinceLastReceived().first, 45);
  EXPECT_EQ(TimeUtil::secondsSince(1698541180.0), 45);
}

TEST_F(TimeUtilTest, FutureTimeStampsAreFreshOnlyWithinTheClockSkew) {
  // Fractional ages drop to the whole second (10.5 gives 10). Stamps ahead of now give a negative
  // age down to minus kFutureSkewSeconds. Anything further ahead, including a millisecond stamp,
  // gives kStaleAge.
  const std::pair<double, int64_t> cases[] = {
      {kNow - 45, 45},
      {kNow - 10.5, 10},
      {kNow, 0},
      {kNow + 10, -10},
      {kNow + TimeUtil::kFutureSkewSeconds, -TimeUtil::kFutureSkewSeconds},
      {kNow + 3600, TimeUtil::kStaleAge},
      {kNow * 1000, TimeUtil::kStaleAge},  // milliseconds are not taken here
  };
  for (const auto& [stamp, age] : cases) EXPECT_EQ(TimeUtil::secondsSince(stamp), age) << stamp;
  // So a frame stamped an hour ahead fails the "younger than 31 seconds" test.
  EXPECT_FALSE(TimeUtil::secondsSince(kNow + 3600) < 31);
}

TEST_F(TimeUtilTest, AppModesInOrder) {
  // The enumerators must keep these integer values; reordering them fails this test.
  EXPECT_EQ(static_cast<int>(AppModeEnum::bluetoothOnly), 0);
  EXPECT_EQ(static_cast<int>(AppModeEnum::bluetoothAndGateway), 1);
}

}  // namespace
