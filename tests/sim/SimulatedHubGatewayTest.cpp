// The gateway as the cloud sees it: its live-status records, provisioning
// after a set number of polls, reboot and delete answers, and going quiet
// through the peer directory.
#include "sim/cloud/SimulatedHubGateway.hpp"

#include <gtest/gtest.h>

#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Json;

// Each test gets a fresh cloud and a gateway whose uuid is "gw-1" and meta uid "meta-gw-1". Since
// `gateway` is declared after `cloud`, it is destroyed first, so the gateway never outlives the
// cloud it was built on.
class SimulatedHubGatewayTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Settings::set("cloud.oauth.clientSecret", "s3cret");
    cloud = std::make_unique<sim::SimulatedCloud>();
    gateway = std::make_unique<sim::SimulatedHubGateway>(*cloud, sim::HubGatewayIdentity{"gw-1", "meta-gw-1"});
  }
  // Calls the cloud's provisioning hook with entity "SmartGateway", as a provisioning poll would.
  // An empty optional means the gateway did not answer and left the device to the cloud.
  std::optional<Json> provision(const std::string& uuid) {
    return cloud->withData([&](sim::CloudData& data) { return data.provisionRelay(uuid, "SmartGateway"); });
  }
  std::optional<Json> command(const std::string& uuid, int64_t operation) {
    // The payload travels as dumped JSON text, not as an object, so the relay has to parse "OC"
    // out of a string.
    Json envelope = {{"deviceUid", uuid}, {"payload", Json{{"OC", operation}}.dump()}};
    return cloud->withData([&](sim::CloudData& data) { return data.commandRelay(envelope); });
  }
  // Counts every live-status record, whichever key it sits under.
  size_t records() {
    return cloud->withData([](sim::CloudData& data) { return data.liveStatus.size(); });
  }
  std::unique_ptr<sim::SimulatedCloud> cloud;
  std::unique_ptr<sim::SimulatedHubGateway> gateway;
};

// The gateway is listed twice: under the peer name "gateway" and under its own uuid "gw-1". Its
// diagPayload is JSON text and must be parsed to read "US".
TEST_F(SimulatedHubGatewayTest, ReportsItselfHealthyUnderBothKeys) {
  cloud->withData([](sim::CloudData& data) {
    ASSERT_TRUE(data.liveStatus.count("gateway"));
    const Json& record = data.liveStatus.at("gw-1");
    EXPECT_EQ(record["deviceId"], "32768");
    EXPECT_EQ(record["connState"], 1);
    EXPECT_EQ(platform::parseJson(record["diagPayload"].get<std::string>()).value()["US"], 1);
  });
}

// Only polls for "gw-1" count. The "someone-else" call is ignored, so two calls give a count of 2.
// The first answer carries no identity; the second adds the meta uid and "hub-gw-1".
TEST_F(SimulatedHubGatewayTest, ProvisioningAnswersFromTheSecondPoll) {
  EXPECT_FALSE(provision("someone-else")) << "other devices are left to the cloud";
  auto first = provision("gw-1");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->contains("deviceMetaUid"));
  auto second = provision("gw-1");
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["deviceMetaUid"], "meta-gw-1");
  EXPECT_EQ((*second)["hubDeviceUid"], "hub-gw-1");
  EXPECT_EQ(gateway->provisionPolls(), 2);
}

TEST_F(SimulatedHubGatewayTest, RebootAndDeleteAreAnsweredAsDone) {
  // Operations 4 and 8 get code "200" with the same OC echoed back. Operation 5, or another uuid,
  // gets no answer.
  for (int64_t operation : {4, 8}) {
    auto answer = command("gw-1", operation);
    ASSERT_TRUE(answer) << operation;
    EXPECT_EQ((*answer)["code"], "200");
    EXPECT_EQ(platform::parseJson((*answer)["payload"].get<std::string>()).value()["OC"], operation);
  }
  EXPECT_FALSE(command("gw-1", 5));
  EXPECT_FALSE(command("other", 4));
}

// Quiet, the gateway is offline to the cloud: its commands get the cloud's
// offline error, its provisioning no identity, until it is back.
TEST_F(SimulatedHubGatewayTest, AQuietGatewayAnswersNothingUntilItIsBack) {
  // An unknown peer name is refused with false.
  EXPECT_FALSE(cloud->peers().setQuiet("no-such-peer", true));
  ASSERT_TRUE(cloud->peers().setQuiet("gateway", true));
  cloud->withData([](sim::CloudData& data) {
    // Still listed, as offline: the phone leaves the cloud road at once.
    EXPECT_EQ(data.liveStatus.at("gateway")["connState"], 0);
    EXPECT_EQ(data.liveStatus.at("gw-1")["connState"], 0);
  });
  for (int64_t operation : {4, 8}) {
    auto answer = command("gw-1", operation);
    ASSERT_TRUE(answer) << operation;
    EXPECT_EQ((*answer)["code"], "404");
    EXPECT_EQ(platform::parseJson((*answer)["message"].get<std::string>()).value()["errorCode"], 404103);
  }
  EXPECT_FALSE(command("other", 4)) << "other devices are left to the cloud";
  // While quiet, provisioning still answers, but without the identity.
  EXPECT_FALSE(provision("gw-1")->contains("deviceMetaUid"));
  ASSERT_TRUE(cloud->peers().setQuiet("gateway", false));
  // Coming back keeps the same two records rather than adding new ones.
  EXPECT_EQ(records(), 2u);
  auto back = command("gw-1", 4);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["code"], "200");
}

// Once the gateway is destroyed, its records and answers are gone. The peer directory then holds
// only the cloud's own name.
TEST_F(SimulatedHubGatewayTest, GoingAwayLeavesTheCloudsHooksHarmless) {
  gateway.reset();
  EXPECT_EQ(records(), 0u);
  EXPECT_FALSE(provision("gw-1"));
  EXPECT_FALSE(command("gw-1", 4));
  EXPECT_EQ(cloud->peers().names(), std::vector<std::string>{sim::SimulatedCloud::kPeerName});
}

}  // namespace
