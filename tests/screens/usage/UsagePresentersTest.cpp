// The usage call's bodies, the three presenters' data, and their replies
// through the simulated cloud (failures, a reply for a page that has gone).
#include <gtest/gtest.h>

#include "app/model/Parser.hpp"
#include "screens/usage/RooomUsageDetailsViewPresenter.hpp"
#include "screens/usage/UsageDetailsViewPresenter.hpp"
#include "screens/usage/UsageRequest.hpp"
#include "screens/usage/UsageSummaryPresenter.hpp"
#include "UsageHarness.hpp"

namespace usage_test {
namespace {

using platform::Json;
using D = DisplayTypeEnum;
using L = LoadTypeEnum;

// Builds a summary as a parsed reply would, with total loads computed by the parser from the light
// and heavy series.
UsageSummary reply(std::optional<int64_t> prev, std::vector<UsageValues> light, std::vector<UsageValues> heavy) {
  UsageSummary s;
  s.previousTotalConsumption = prev;
  s.lightLoads = std::move(light);
  s.heavyLoads = std::move(heavy);
  s.totalLoads = Parser().sumUsageValues(s.lightLoads, s.heavyLoads);
  return s;
}

// Records every update, so a test can count how many replies reached the page.
struct SummaryPage : UsageSummaryViewProtocol {
  std::vector<UsageData> received;
  void updateUsage(const UsageData& data) override { received.push_back(data); }
};
// Serves both the details and the room protocol and counts the table reloads from either
// presenter.
struct ReloadingPage : UsageDetailsViewProtocol, RooomUsageDetailsViewProtocol {
  int reloads = 0;
  void reloadTable() override { ++reloads; }
};

class UsagePresenters : public UsageHarness {};

// Every body must hold the user and place ids and nothing else; the size check rules out extra
// keys.
TEST_F(UsagePresenters, RequestBodiesPerShapeAndPeriod) {
  struct Case {
    Json body, expected;
  } cases[] = {
      {usage_request::summaryBody(D::week), {{"durationMode", "WEEK_WISE"}}},
      {usage_request::detailsBody(D::day, L::total),
       {{"durationMode", "DAY_WISE"}, {"type", "ROOM_WISE_TOTAL_CONSUMPTION"}}},
      {usage_request::detailsBody(D::year, L::heavyLoads),
       {{"durationMode", "YEAR_WISE"}, {"type", "ROOM_WISE_HEAVY_LOADS"}}},
      {usage_request::roomBody(D::month, L::lightLoads, "room-k"),
       {{"durationMode", "MONTH_WISE"}, {"type", "DEVICE_WISE_LIGHT_LOADS"}, {"roomUid", "room-k"}}},
      {usage_request::roomBody(std::nullopt, std::nullopt, std::nullopt),
       {{"durationMode", ""}, {"type", "DEVICE_WISE_LOADS"}}},
  };
  for (auto& c : cases) {
    // The ids are known only after SetUp, so they are added to the expected bodies here.
    c.expected["userUid"] = userUid;
    c.expected["placeUid"] = placeUid;
    EXPECT_EQ(c.body.size(), c.expected.size());
    for (const auto& [key, value] : c.expected.items()) EXPECT_EQ(c.body.value(key, Json()), value) << key;
  }
  // Without a stored user id, every body builder returns an empty object.
  platform::UserDefaults::standard().remove("userUid");
  EXPECT_EQ(usage_request::summaryBody(D::day), Json::object());
  EXPECT_EQ(usage_request::roomBody(D::day, L::total, "r"), Json::object());
}

TEST_F(UsagePresenters, SummaryData) {
  // Light 30 s plus heavy 20 s make 50 s, 25% of the previous 200 s, so the share reads 25.0 and
  // is not above the previous total.
  auto week = UsageSummaryPresenter::makeUsageData(D::week, reply(200, {{30, 1}}, {{20, 1}}));
  EXPECT_EQ(week.consumption, "25.0");
  EXPECT_FALSE(week.isGreaterToPrevious);
  EXPECT_EQ(week.headerTitle, "06 Dec - 12 Dec 2026");
  ASSERT_EQ(week.load->size(), 3u);
  const L order[] = {L::total, L::heavyLoads, L::lightLoads};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*week.load)[i].type, order[i]);
    EXPECT_EQ((*week.load)[i].units, "in hrs");
    EXPECT_EQ((*week.load)[i].data->size(), 7u);
  }
  // One entry of 50 s averages 50, and 50 s still reads 0 hr 0 min.
  EXPECT_EQ((*week.load)[0].average, 50);
  EXPECT_EQ((*week.load)[0].consumption, "0 hr 0 min");

  // 300 s against 100 s is 300%, shown capped at 100.0 and flagged as greater.
  auto capped = UsageSummaryPresenter::makeUsageData(D::day, reply(100, {{300, 1}}, {}));
  EXPECT_EQ(capped.consumption, "100.0");
  EXPECT_TRUE(capped.isGreaterToPrevious);
  EXPECT_EQ(capped.headerTitle, "Today");
  // With no previous total the share reads 100.0 and is not greater; with no series there are no
  // rows.
  auto none = UsageSummaryPresenter::makeUsageData(D::month, reply(std::nullopt, {}, {}));
  EXPECT_EQ(none.consumption, "100.0");
  EXPECT_FALSE(none.isGreaterToPrevious);
  EXPECT_TRUE(none.load->empty());
  // 1 s against 3 s gives 33.33.
  EXPECT_EQ(UsageSummaryPresenter::makeUsageData(D::day, reply(3, {{1, 1}}, {})).consumption, "33.33");

  // Heavy use only: rows total and heavy; the total keeps the heavy buckets.
  auto heavy = UsageSummaryPresenter::makeUsageData(D::week, reply(0, {}, {{3600, 3}, {7200, 5}}));
  ASSERT_EQ(heavy.load->size(), 2u);
  EXPECT_EQ((*heavy.load)[0].type, L::total);
  EXPECT_EQ((*(*heavy.load)[0].data)[2], (BarData{3, 1.0f}));
  EXPECT_EQ((*(*heavy.load)[0].data)[4], (BarData{5, 2.0f}));
}

TEST_F(UsagePresenters, DetailsSections) {
  // Kitchen has a 60 s series, Empty has none and Idle has a series of zero use.
  UsageSummary s = reply(0, {{600, 2}}, {});
  s.loads = {{"f", "Ground", "r1", "Kitchen", {}, {}, {{60, 1}}}, {"f", "Ground", "r2", "Empty", {}, {}, {}},
             {"f", "Ground", "r3", "Idle", {}, {}, {{0, 1}}}};
  // For total loads there are three sections: the first has a header in day units and the rooms
  // with a series, the second a header and no rooms, and the third no header.
  UsageDetailsViewPresenter total(D::day, L::total);
  auto sections = total.makeUsageDetailsList(D::day, s);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_TRUE(sections[0].header);
  EXPECT_EQ(sections[0].header->units, "in mins");
  EXPECT_EQ(sections[0].rooms.size(), 2u);  // the room without a series is left out
  EXPECT_EQ(sections[0].rooms[0].load->size(), 24u);
  EXPECT_TRUE(sections[1].header);
  EXPECT_TRUE(sections[1].rooms.empty());
  EXPECT_FALSE(sections[2].header);

  // Heavy loads for a month give a single section with no header and 31 bars per room.
  UsageDetailsViewPresenter heavy(D::month, L::heavyLoads);
  auto one = heavy.makeUsageDetailsList(D::month, s);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FALSE(one[0].header);
  EXPECT_EQ(one[0].rooms[0].load->size(), 31u);
}

// Devices are matched by position in the reply; a device with no name gets no header title.
TEST_F(UsagePresenters, RoomSumsDevicesByPosition) {
  auto presenter = std::make_shared<RooomUsageDetailsViewPresenter>(std::nullopt, std::nullopt, "r",
                                                                    RoomUsageData{});
  Json body{{"loads", Json::array({{{"deviceName", "A"}, {"loads", Json::array({{{"usageSum", 600}, {"usageTime", 5}}})}},
                                   {{"loads", Json::array({{{"usageSum", 1200}, {"usageTime", 5}}})}}})}};
  presenter->handleUsageResponse(body);
  const auto& room = *presenter->roomUsageData;
  ASSERT_EQ(room.devices.size(), 2u);
  EXPECT_EQ(room.devices[0].headerTitle, "A");
  EXPECT_FALSE(room.devices[1].headerTitle);
  // 600 s at time 5 is bar 6 at index 5, 10 minutes; with no period given the room gets 24 bars,
  // as for a day.
  EXPECT_EQ((*room.devices[0].load)[5], (BarData{6, 10.0f}));
  EXPECT_EQ((*room.devices[1].load)[5], (BarData{6, 20.0f}));
  ASSERT_EQ(room.load->size(), 24u);
  // The room's own bars sum its devices: 10 + 20 = 30 on bar 6.
  for (const auto& b : *room.load) EXPECT_EQ(b.y, b.x == 6 ? 30.0f : 0.0f);
}

TEST_F(UsagePresenters, RepliesThroughTheCloud) {
  auto page = std::make_shared<SummaryPage>();
  auto presenter = std::make_shared<UsageSummaryPresenter>(D::day);
  // Attaching sends the request and shows the loading overlay at once; the update arrives only
  // after draining.
  presenter->attachView(page);
  EXPECT_EQ(overlay().status, "Loading...");
  drain();
  ASSERT_EQ(page->received.size(), 1u);
  EXPECT_FALSE(overlay().visible);
  // Three rows because the simulated place reported both light and heavy use.
  EXPECT_EQ(page->received[0].load->size(), 3u);  // light and heavy loads were on
  auto sent = cloud().requests("/usage/summary");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(platform::parseJson(sent[0].body)->value("durationMode", ""), "DAY_WISE");

  // Failures are toasts; the page gets nothing.
  const std::pair<sim::CloudFault, const char*> failures[] = {
      {sim::CloudFault::serverError, "Something went wrong. Please try again"},
      {sim::CloudFault::notFound, "Something went wrong. Please try again"},
  };
  // Each fault shows the generic toast and leaves the page without an update; waiting 5 s lets the
  // toast go, so the next check sees a new one.
  for (const auto& [fault, text] : failures) {
    cloud().injectFault(fault, "/usage/summary");
    presenter->attachView(page);
    drain();
    EXPECT_EQ(lastToast(), text);
    EXPECT_EQ(page->received.size(), 1u);
    runFor(5);
  }
  // A refusal shows the cloud's own message as the toast.
  cloud().injectRefusal("/usage/summary", "No usage yet");
  presenter->attachView(page);
  drain();
  EXPECT_EQ(lastToast(), "No usage yet");
  EXPECT_EQ(page->received.size(), 1u);

  // A presenter dropped before its reply: the reply reaches nobody.
  auto stale = std::make_shared<UsageSummaryPresenter>(D::week);
  stale->attachView(page);
  stale.reset();
  drain();
  EXPECT_EQ(page->received.size(), 1u);

  // No network: nothing sent.
  cloud().clearRequests();
  setReachable(false);
  std::make_shared<UsageSummaryPresenter>(D::day)->attachView(page);
  drain();
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(UsagePresenters, ReplyHandlingTexts) {
  struct Case {
    CloudReply reply;
    const char* toast;  // null: read as a reply, no toast
  };
  // No reply and a non-object reply give the generic toast. Code 999 with a message shows that
  // message; code 999 without a message, or a string code, is read as a reply with no toast.
  const Case cases[] = {
      {std::nullopt, "Something went wrong. Please try again"},  // no endpoint: no value at once
      {Json::array({1}), "Something went wrong. Please try again"},
      {Json{{"code", 999}, {"message", "Request timed out. Please try again"}}, "Request timed out. Please try again"},
      {Json{{"code", 999}}, nullptr},
      {Json{{"code", "999"}, {"message", "text"}}, nullptr},
  };
  for (const auto& c : cases) {
    const std::string shown = c.reply ? c.reply->dump() : "none";
    runFor(5);  // the previous toast has gone
    auto summary = usage_request::read(c.reply, true);
    EXPECT_EQ(summary.has_value(), c.toast == nullptr) << shown;
    EXPECT_EQ(lastToast(), c.toast ? std::optional<std::string>(c.toast) : std::nullopt) << shown;
    if (summary) {
      // A reply without usage fields reads as a summary with empty series.
      EXPECT_TRUE(summary->lightLoads.empty() && summary->loads.empty()) << shown;
    }
  }
}

TEST_F(UsagePresenters, RoomAndDetailsThroughTheCloud) {
  auto page = std::make_shared<ReloadingPage>();
  // A week of total loads gives three sections, the first with Kitchen and Hall.
  auto details = std::make_shared<UsageDetailsViewPresenter>(D::week, L::total);
  details->attachView(std::static_pointer_cast<UsageDetailsViewProtocol>(page));
  drain();
  EXPECT_EQ(page->reloads, 1);
  ASSERT_EQ(details->usageDetailsList.size(), 3u);
  ASSERT_EQ(details->usageDetailsList[0].rooms.size(), 2u);
  EXPECT_EQ(details->usageDetailsList[0].rooms[0].roomName, "Kitchen");

  RoomUsageData first;
  first.roomName = "Kitchen";
  // The room presenter keeps the room name it was given and fills in the devices from the reply:
  // Kitchen's light, then its fan.
  auto room = std::make_shared<RooomUsageDetailsViewPresenter>(D::day, L::total, "room-k", first);
  room->attachView(std::static_pointer_cast<RooomUsageDetailsViewProtocol>(page));
  drain();
  // Each presenter's reply reloads the shared page once, so the count goes from 1 to 2.
  EXPECT_EQ(page->reloads, 2);
  ASSERT_EQ(room->roomUsageData->devices.size(), 2u);
  EXPECT_EQ(room->roomUsageData->devices[1].headerTitle, "Fan");
  EXPECT_EQ(room->roomUsageData->roomName, "Kitchen");
}

}  // namespace
}  // namespace usage_test
