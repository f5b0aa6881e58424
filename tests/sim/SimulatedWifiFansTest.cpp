// The simulated cloud's Wi-Fi fans: what each command envelope does to a fan
// and what it answers, and the live-status entry that follows.
#include <gtest/gtest.h>

#include "platform/Json.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"
#include "sim/wifi/AccessPointCloudReport.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Json;

constexpr const char* kUid = "fan-uid-1";
constexpr const char* kMac = "18fe34a1b2c3";

class SimulatedWifiFansTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    sim::SimulatedCloud::prepareClient();
    cloud = std::make_unique<sim::SimulatedCloud>();
    cloud->withData([this](sim::CloudData& data) {
      data.commandRelay = [this](const Json& envelope) -> std::optional<Json> {
        passedOn.push_back(envelope);
        return Json{{"code", "200"}, {"from", "gateway"}};
      };
    });
    fans = sim::SimulatedWifiFans::install(*cloud, {{kUid, kMac, 2, false, true}});
  }

  // What the cloud answers a command, as its command route asks the relay.
  std::optional<Json> command(int opCode, const std::string& frame = "", const std::string& uid = kUid,
                              const std::string& entity = "WifiFan") {
    Json payload{{"OC", opCode}, {"DT", 2}, {"DID", kMac}};
    if (!frame.empty()) payload["PL"] = frame;
    Json envelope{{"deviceUid", uid}, {"entityType", entity}, {"payload", payload.dump()}};
    return cloud->withData([&](sim::CloudData& data) { return data.commandRelay(envelope); });
  }
  static Json payloadOf(const std::optional<Json>& reply) {
    return reply ? Json::parse(reply->value("payload", "{}")) : Json();
  }
  Json liveStatus() {
    return cloud->withData([](sim::CloudData& data) { return data.liveStatus.at(kUid); });
  }

  std::unique_ptr<sim::SimulatedCloud> cloud;
  std::shared_ptr<sim::SimulatedWifiFans> fans;
  std::vector<Json> passedOn;
};

TEST_F(SimulatedWifiFansTest, SetStateFramesChangeTheFanAndComeBackAsItsReport) {
  const struct {
    const char* frame;
    const char* report;
    bool on;
    int level;
  } cases[] = {
      {"a5050603a5", "a5050603a5", true, 3},   // level 3 turns it on
      {"a5050600a6", "a5050600a6", false, 3},  // off keeps the level
      {"a5050664c2", "a5050603a5", true, 3},   // on reports the level
      {"a50407a6", "a5050703a4", true, 3},     // a query changes nothing
  };
  for (const auto& c : cases) {
    auto reply = command(11, c.frame);
    ASSERT_TRUE(reply) << c.frame;
    Json payload = payloadOf(reply);
    EXPECT_EQ(payload["OC"], 11);
    EXPECT_EQ(payload["DT"], 2);
    EXPECT_EQ(payload["SID"], kMac);
    EXPECT_EQ(payload["PL"], c.report) << c.frame;
    EXPECT_EQ(fans->fan(kUid)->on, c.on) << c.frame;
    EXPECT_EQ(fans->fan(kUid)->level, c.level) << c.frame;
  }
  Json entry = liveStatus();
  EXPECT_EQ(entry["deviceId"], kMac);
  EXPECT_EQ(entry["connState"], 1);
  EXPECT_EQ(Json::parse(entry["payload"].get<std::string>())["PL"], "a5050603a5");
}

TEST_F(SimulatedWifiFansTest, AcknowledgementsBadFramesOfflineFansAndOtherDevices) {
  EXPECT_EQ(payloadOf(command(15))["OC"], 15);
  EXPECT_EQ(payloadOf(command(17))["OC"], 17);
  // A frame with a wrong checksum, length or value changes nothing and is not answered by the fan.
  for (const char* frame : {"a5050603a4", "a50506a3", "a5050606a0", "zz"}) EXPECT_FALSE(command(11, frame)) << frame;
  EXPECT_FALSE(fans->fan(kUid)->on);

  auto fan = *fans->fan(kUid);
  fan.online = false;
  fans->set(fan);
  EXPECT_EQ(liveStatus()["connState"], 0);
  auto offline = command(11, "a5050603a5");
  ASSERT_TRUE(offline);
  EXPECT_EQ(Json::parse(offline->value("message", "{}"))["errorCode"], 404103);
  EXPECT_FALSE(fans->fan(kUid)->on);

  // Another device's command, or another fan's, goes on to the relay installed before.
  EXPECT_EQ(command(1, "", "board-uid", "SmartGateway")->value("from", ""), "gateway");
  EXPECT_EQ(command(11, "a5050603a5", "other-fan")->value("from", ""), "gateway");
  EXPECT_EQ(passedOn.size(), 2u);
}

// A fan whose access-point set-up completes joins the fans under the uuid the
// phone stored with its device meta uid, off and online; the gateway and a
// meta uid nobody stored join nothing.
TEST_F(SimulatedWifiFansTest, ProvisionedFanJoinsUnderItsStoredUuid) {
  const Json stored{{"uuid", "new-fan"}, {"deviceMetaUid", "Kas_FAN_1_2"}};
  cloud->withData([&](sim::CloudData& data) {
    data.placeDevices["place-1"].push_back(Json{{"uuid", "board-1"}, {"wifiFans", Json::array({stored})}});
  });
  sim::AccessPointReport report{false, "18fe34d4e5f6", "Kas_FAN_1_2", "hub", "HomeWiFi", "user-1"};
  sim::AccessPointReport gateway = report;
  gateway.isGateway = true;
  sim::AccessPointReport unknown = report;
  unknown.deviceMetaUid = "Kas_FAN_9_9";
  EXPECT_FALSE(sim::joinProvisionedFan(*cloud, *fans, gateway));
  EXPECT_FALSE(sim::joinProvisionedFan(*cloud, *fans, unknown));
  EXPECT_FALSE(fans->fan("new-fan"));
  ASSERT_TRUE(sim::joinProvisionedFan(*cloud, *fans, report));
  auto joined = fans->fan("new-fan");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->macAddress, "18fe34d4e5f6");
  EXPECT_FALSE(joined->on);
  EXPECT_TRUE(joined->online);
  auto reply = command(11, "a5050664c2", "new-fan");
  EXPECT_EQ(payloadOf(reply)["PL"], "a5050601a7");
}

}  // namespace
