// Usage summary replies and the light-plus-heavy totals.
#include <gtest/gtest.h>

#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

using platform::parseJson;

namespace {

std::vector<std::pair<int64_t, int64_t>> sumsAndTimes(const std::vector<UsageValues>& values) {
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const auto& v : values) {
    EXPECT_TRUE(v.usageSum && v.usageTime);
    out.emplace_back(v.usageSum.value_or(-1), v.usageTime.value_or(-1));
  }
  return out;
}

using Pairs = std::vector<std::pair<int64_t, int64_t>>;

TEST(ParserUsage, TotalsAddLightAndHeavyByTimeBucket) {
  Parser parser;
  struct Case {
    const char* reply;
    Pairs total;
  } cases[] = {
      // Heavy entries join the light entry of their bucket; a bucket only
      // heavy loads used gets its own entry; no time counts as bucket 0.
      {R"({"lightLoads": [{"usageSum": 2, "usageTime": 10}, {"usageSum": 3, "usageTime": 20}],
           "heavyLoads": [{"usageSum": 5, "usageTime": 99}, {}, {"usageSum": 7}]})",
       {{2, 10}, {3, 20}, {5, 99}, {7, 0}}},
      // Heavy use only keeps its buckets (it used to land at time 0).
      {R"({"lightLoads": [], "heavyLoads": [{"usageSum": 4, "usageTime": 3}, {"usageSum": 6, "usageTime": 5}]})",
       {{4, 3}, {6, 5}}},
      {R"({"lightLoads": [{"usageSum": 1}, {"usageSum": 2, "usageTime": 5}]})", {{1, 0}, {2, 5}}},
      {R"({"lightLoads": [{"usageSum": 1, "usageTime": 1}, {"usageSum": 1, "usageTime": 2}],
           "heavyLoads": [{"usageSum": 9, "usageTime": 2}]})",
       {{1, 1}, {10, 2}}},
      // Three light and two heavy entries in the same buckets: three entries.
      {R"({"lightLoads": [{"usageSum": 1, "usageTime": 0}, {"usageSum": 1, "usageTime": 1}, {"usageSum": 1, "usageTime": 2}],
           "heavyLoads": [{"usageSum": 4, "usageTime": 0}, {"usageSum": 4, "usageTime": 1}]})",
       {{5, 0}, {5, 1}, {1, 2}}},
      {R"({})", {}},
      // A sum past 64 bits is clamped, never overflowed.
      {R"({"lightLoads": [{"usageSum": 9223372036854775807}], "heavyLoads": [{"usageSum": 1}]})",
       {{INT64_MAX, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(sumsAndTimes(parser.parseUsageSummary(*parseJson(c.reply)).totalLoads), c.total);
  }
}

TEST(ParserUsage, ReadsTheSummaryStrictly) {
  Parser parser;
  auto summary = parser.parseUsageSummary(*parseJson(R"({
    "previousTotalConsumption": 12.0,
    "lightLoads": [{"usageSum": 1.5, "usageTime": "10"}],
    "heavyLoads": [{"usageSum": 1}, 2],
    "loads": [{"roomUid": "r1", "roomName": "Kitchen", "floorName": 3,
               "loads": [{"usageSum": 4, "usageTime": 8}]}]})"));
  EXPECT_EQ(summary.previousTotalConsumption, 12);
  ASSERT_EQ(summary.lightLoads.size(), 1u);
  EXPECT_FALSE(summary.lightLoads[0].usageSum);
  EXPECT_FALSE(summary.lightLoads[0].usageTime);
  EXPECT_TRUE(summary.heavyLoads.empty());  // one element is not an object
  ASSERT_EQ(summary.loads.size(), 1u);
  EXPECT_EQ(summary.loads[0].roomName, "Kitchen");
  EXPECT_FALSE(summary.loads[0].floorName);
  EXPECT_EQ(sumsAndTimes(summary.loads[0].loads), (Pairs{{4, 8}}));

  EXPECT_FALSE(parser.parseUsageSummary(*parseJson(R"({"previousTotalConsumption": 12.5})")).previousTotalConsumption);
  EXPECT_TRUE(parser.parseUsageSummary(*parseJson(R"({"loads": [3]})")).loads.empty());
}

}  // namespace
