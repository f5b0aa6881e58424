// Usage bars, load summaries, number texts and period titles (TZ=UTC, C
// locale, weeks from Sunday, pinned by the test fixture).
#include <gtest/gtest.h>

#include "platform/RunLoop.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDateFormats.hpp"
#include "support/AppTest.hpp"

namespace {

using razad_test::AppTest;

// Bars are numbered 1 to N. Day and year times count from 0, so hour 0 is bar 1 and month 11 is
// bar 12; week and month times count from 1. Times outside the range are dropped.
TEST(UsageChartValues, BucketRulesPerPeriod) {
  struct Case {
    DisplayTypeEnum period;
    std::vector<UsageValues> series;
    size_t bars;
    BarData expected;  // the one bar that holds the use
  } cases[] = {
      {DisplayTypeEnum::day, {{120, 0}, {60, 0}}, 24, {1, 3.0f}},
      {DisplayTypeEnum::week, {{7200, 1}, {5, 0}, {5, 8}, {9, std::nullopt}}, 7, {1, 2.0f}},
      {DisplayTypeEnum::month, {{1800, 31}}, 31, {31, 0.5f}},
      {DisplayTypeEnum::year, {{3600, 11}, {5, 12}}, 12, {12, 1.0f}},
  };
  for (const auto& c : cases) {
    auto bars = makeBars(c.period, c.series);
    ASSERT_EQ(bars.size(), c.bars);
    // Day bars are in minutes (120 s + 60 s at hour 0 make 3 on bar 1); the other periods are in
    // hours (7200 s makes 2 on bar 1 of the week).
    for (const auto& b : bars) EXPECT_EQ(b.y, b.x == c.expected.x ? c.expected.y : 0.0f) << b.x;
    EXPECT_EQ(bars.front().x, 1);
    EXPECT_EQ(bars.back().x, static_cast<int64_t>(c.bars));
  }
  // A negative or absent total draws nothing.
  for (const auto& b : makeBars(DisplayTypeEnum::day, {{-5, 3}, {std::nullopt, 4}})) EXPECT_EQ(b.y, 0.0f);
}

// A day shows its total as hours and minutes with units "in mins", and its 24 bars.
TEST(UsageChartValues, LoadSummaries) {
  auto load = makeUsageLoad(LoadTypeEnum::heavyLoads, {{5400, 2}}, DisplayTypeEnum::day);
  ASSERT_TRUE(load);
  EXPECT_EQ(load->consumption, "1 hr 30 min");
  EXPECT_EQ(load->units, "in mins");
  EXPECT_EQ(load->data->size(), 24u);
  // 59 s reads 0 hr 0 min, so the minutes are truncated.
  EXPECT_EQ(makeUsageLoad(LoadTypeEnum::total, {{59, 0}}, DisplayTypeEnum::day)->consumption, "0 hr 0 min");
  // Entries with no time still count toward the average: 3599 s + 1 s over 2 entries is 1800.
  auto week = makeUsageLoad(LoadTypeEnum::total, {{3599, std::nullopt}, {1, std::nullopt}}, DisplayTypeEnum::week);
  EXPECT_EQ(week->average, 1800);
  EXPECT_EQ(week->consumption, "1 hr 0 min");
  EXPECT_EQ(week->units, "in hrs");
  // A negative total, an absent total or an empty series gives no load at all.
  EXPECT_FALSE(makeUsageLoad(LoadTypeEnum::total, {{-10, 1}}, DisplayTypeEnum::week));
  EXPECT_FALSE(makeUsageLoad(LoadTypeEnum::total, {{std::nullopt, 1}}, DisplayTypeEnum::week));
  EXPECT_FALSE(makeUsageLoad(LoadTypeEnum::total, {}, DisplayTypeEnum::week));
}

TEST(UsageChartValues, NumberTextsAndNames) {
  // Decimal texts keep at least one and up to two decimals, whether from a double or a float.
  EXPECT_EQ(decimalText(100.0), "100.0");
  EXPECT_EQ(decimalText(33.33), "33.33");
  EXPECT_EQ(decimalText(12.0f), "12.0");
  EXPECT_EQ(decimalText(0.1f), "0.1");
  // Raw load names match only with the exact case.
  EXPECT_EQ(loadTypeFromRawValue("Light loads"), LoadTypeEnum::lightLoads);
  EXPECT_FALSE(loadTypeFromRawValue("light loads"));
  // No period gives the same page title as a day.
  EXPECT_STREQ(pageTitle(std::nullopt), "D");
  EXPECT_STREQ(pageTitle(DisplayTypeEnum::year), "Y");
}

class UsageTitles : public AppTest {};

// Uses the test clock on a Saturday, so the week title runs from the Sunday six days earlier to
// today.
TEST_F(UsageTitles, PeriodTitles) {
  platform::RunLoop::main().useTestClock(1797076800);  // Saturday 12 December 2026, noon UTC
  EXPECT_EQ(UsageDateFormats::periodTitle(DisplayTypeEnum::day), "Today");
  EXPECT_EQ(UsageDateFormats::weekTitle(), "06 Dec - 12 Dec 2026");
  EXPECT_EQ(UsageDateFormats::monthTitle(), "December 2026");
  EXPECT_EQ(UsageDateFormats::yearTitle(), "Jan 2026 - Dec 2026");
  // No period gives no title.
  EXPECT_FALSE(UsageDateFormats::periodTitle(std::nullopt));
  // A week that starts on Monday.
  UsageDateFormats::firstWeekday = 2;
  EXPECT_EQ(UsageDateFormats::weekTitle(), "07 Dec - 12 Dec 2026");
  // The first weekday is shared state, so it is set back to Sunday for the tests that follow.
  UsageDateFormats::firstWeekday = 1;
}

}  // namespace
