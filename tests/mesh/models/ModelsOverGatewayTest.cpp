// The model interfaces on the cloud bearer, end to end: a simulated gateway
// on loopback (channel 1), the handshake, then model messages sealed through
// the endpoints to the gateway's devices and their replies back to the
// interfaces' blocks; one set-level completes by polling its status link.
#include <gtest/gtest.h>

#include "mesh/client_restful/GatewayFixture.hpp"
#include "mesh/client_restful/api/RIVOzavModelCloudEndpoints.hpp"
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/ExtensionModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"

namespace {

using rest_test::settleUntil;

// The gateway fixture with the models on the cloud bearer through the
// endpoints, in the cloud user context of tenant and site defaults and mesh M1.
class ModelsOverGateway : public rest_test::GatewayTest {
 protected:
  // Sets the cloud user context (application id, mesh "M1", bearer type 1), then registers the
  // cloud endpoints with the models. "M1" appears in every URL checked below.
  void SetUp() override {
    rest_test::GatewayTest::SetUp();
    auto& user = ZUZOzevUserManager::sharedInstance();
    user.setApplicationId("app-7");
    user.setMeshId("M1");
    user.setBearerType(1);
    RIVOzavModelCloudEndpoints::registerWithModels();
  }
  // True once the gateway starts and authentication reaches kAuthenticated.
  bool handshake() { return start() && settlesIn(RIVOzavAuthenticationApi::kAuthenticated); }
  // The inner path of the gateway's last model request, without the ids.
  std::string lastMessage() {
    auto requests = gateway().requests();
    if (requests.empty()) return "";
    const std::string& url = requests.back().url;
    auto at = url.find("/models/");
    return at == std::string::npos ? "" : url.substr(at);
  }

  std::vector<platform::Error> failures;
  ZUZozevApi::FailureBlock failure = [this](const platform::Error& e) { failures.push_back(e); };
};

TEST_F(ModelsOverGateway, LightSetsALevelByPollingAndPowerReadsTheStateBack) {
  ASSERT_TRUE(handshake());
  const auto& user = ZUZOzevUserManager::sharedInstance();
  // Read after the handshake, so the expected URLs can be built from the live tenant and site ids.
  const std::string tenant = *user.tenant()->tenantId(), site = *user.site()->siteId();

  std::optional<unsigned> level;
  LightModelApi::sharedInstance().setLevel(
      5, 128, [&](uint16_t device, const LightColor& color, uint8_t, uint32_t, uint8_t) {
        EXPECT_EQ(device, 5);
        level = static_cast<unsigned>(LightColor::truncated(color.alpha));
      },
      failure);
  // The gateway accepts the message; its status link is polled after 2 s.
  ASSERT_TRUE(settleUntil([&] { return gateway().requests().size() == 1; }));
  // The set-level request must be sealed, carry multiple=1, repeats=1 and ack=true, and send
  // {"Level":128} as its body.
  const auto sent = gateway().requests()[0];
  EXPECT_TRUE(sent.sealed);
  EXPECT_EQ(sent.url, "/cnc/tenants/" + tenant + "/sites/" + site +
                          "/meshes/M1/devices/5/models/light/messages/set_level?multiple=1&repeats=1&ack=true");
  EXPECT_EQ(platform::Json::parse(sent.body), platform::Json::parse(R"({"Level":128})"));
  // Advances the test clock past the poll delay.
  runFor(2);
  ASSERT_TRUE(settleUntil([&] { return level.has_value() || !failures.empty(); }));
  EXPECT_EQ(level, 128u);
  EXPECT_EQ(gateway().requests().size(), 2u);  // the message and one poll

  std::optional<uint8_t> power;
  PowerModelApi::sharedInstance().getState(
      5, [&](uint16_t, uint8_t state) { power = state; }, failure);
  ASSERT_TRUE(settleUntil([&] { return power.has_value() || !failures.empty(); }));
  // A get carries no ack parameter in its query.
  EXPECT_EQ(lastMessage(), "/models/power/messages/get_state?multiple=1&repeats=1");
  EXPECT_EQ(power, 1);  // On
  EXPECT_TRUE(failures.empty());
}

TEST_F(ModelsOverGateway, APollThatNeverCompletesIsTheMeshTimeOut) {
  ASSERT_TRUE(handshake());
  gateway().acceptThenComplete("POST", ".*/models/power/messages/set_state", 9, R"({"status":"Completed"})");
  PowerModelApi::sharedInstance().setPowerState(5, 1, [](uint16_t, uint8_t) { ADD_FAILURE(); }, failure);
  // Each attempt advances the clock (2 s first, then 12 s) and waits for one more poll or a
  // failure. The loop stops early once a failure arrives.
  for (int attempt = 0; attempt < 5 && failures.empty(); ++attempt) {
    runFor(attempt == 0 ? 2 : 12);
    ASSERT_TRUE(settleUntil([&] {
      return gateway().requests().size() >= static_cast<size_t>(attempt + 2) || !failures.empty();
    }));
  }
  ASSERT_TRUE(settleUntil([&] { return !failures.empty(); }));
  // A poll that never completes ends as the mesh time-out: the mesh error domain with code 1000.
  EXPECT_EQ(failures[0].domain, kMeshErrorDomain);
  EXPECT_EQ(failures[0].code, 1000);
}

TEST_F(ModelsOverGateway, ATimeOutStatusIsTheMeshTimeOutAndAFailedCallReachesTheFailureBlock) {
  ASSERT_TRUE(handshake());
  // HTTP 200 with a "TimeOut" status still fails with the mesh time-out code.
  gateway().on("POST", ".*/models/light/messages/get_white", {200, R"({"status":"TimeOut","white":[]})"});
  LightModelApi::sharedInstance().getWhite(5, [](uint16_t, uint8_t) { ADD_FAILURE(); }, failure);
  ASSERT_TRUE(settleUntil([&] { return !failures.empty(); }));
  EXPECT_EQ(failures[0].code, 1000);

  failures.clear();
  // A 500 answer fails in a domain other than the mesh one, and the toggle's URL carries
  // ack=false.
  gateway().on("POST", ".*/models/power/messages/toggle_state", {500, R"({"status_code":500})"});
  PowerModelApi::sharedInstance().togglePowerState(5, nullptr, failure);
  ASSERT_TRUE(settleUntil([&] { return !failures.empty(); }));
  EXPECT_NE(failures[0].domain, kMeshErrorDomain);
  EXPECT_EQ(lastMessage(), "/models/power/messages/toggle_state?multiple=1&repeats=1&ack=false");
}

// Calls answered only through their request handler still hand a failure
// to their caller's failure block.
TEST_F(ModelsOverGateway, FireAndForgetFailuresReachTheFailureBlock) {
  ASSERT_TRUE(handshake());
  // Every POST is answered with 500, so each case must fail.
  gateway().on("POST", ".*", {500, R"({"status_code":500})"});
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* sent;  // the inner path's end
  };
  // The vendor message goes to the device path itself, without a "/models/" part.
  const Case cases[] = {
      {"set device id", [&] { ConfigModelApi::sharedInstance().setDeviceId(5, platform::Bytes(4, 1), 9, failure); },
       "/models/config/messages/set_device_identifier?multiple=1&repeats=1"},
      {"vendor message",
       [&] { ExtensionModelApi::sharedInstance().extensionSendMessage(5, 0xC001, platform::Bytes{1, 2, 3}, failure); },
       "/meshes/M1/devices/5?multiple=1&repeats=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failures.clear();
    c.call();
    ASSERT_TRUE(settleUntil([&] { return !failures.empty(); }));
    EXPECT_NE(failures[0].domain, kMeshErrorDomain) << failures[0].localizedDescription();
    const auto requests = gateway().requests();
    ASSERT_FALSE(requests.empty());
    const std::string url = requests.back().url;
    // Compares only the URL's tail with the expected ending. `substr` throws if the URL is shorter
    // than that ending.
    EXPECT_EQ(url.substr(url.size() - std::string(c.sent).size()), c.sent);
  }
}

TEST_F(ModelsOverGateway, AStateOutsideItsTableFailsBeforeSending) {
  ASSERT_TRUE(handshake());
  const size_t before = gateway().requests().size();
  // State 7 is refused before any request is made, so the gateway's request count stays unchanged.
  PowerModelApi::sharedInstance().setPowerState(5, 7, [](uint16_t, uint8_t) { ADD_FAILURE(); }, failure);
  ASSERT_TRUE(settleUntil([&] { return !failures.empty(); }));
  EXPECT_EQ(failures[0].domain, kRIVOzavEndpointErrorDomain);
  EXPECT_EQ(failures[0].code, kRIVOzavEndpointNoRequestObject);  // the request class refuses it
  EXPECT_EQ(gateway().requests().size(), before);
}

// Records each custom reply's device, opcode and body in arrival order.
struct CustomReplies : ExtensionModelApiDelegate {
  std::vector<std::tuple<uint16_t, uint16_t, platform::Bytes>> replies;
  void didGetMessageCustomResponse(uint16_t deviceId, uint16_t opcode, const platform::Bytes& body) override {
    replies.emplace_back(deviceId, opcode, body);
  }
};

TEST_F(ModelsOverGateway, FetchedVendorRepliesReachTheExtensionDelegates) {
  ASSERT_TRUE(handshake());
  // Two-octet opcode C0 01 with body 02, a one-octet opcode 05 with none,
  // and a payload too short for its opcode.
  gateway().on("GET", ".*/opcode/49153",
               {200, R"({"message":[{"DeviceID":32770,"payload":"wAEC"},{"DeviceID":4,"payload":"BQ=="},
                                    {"DeviceID":6,"payload":"wA=="}]})"});
  CustomReplies delegate;
  ExtensionModelApi::sharedInstance().addDelegate(&delegate);
  // 49153 is 0xC001. The URL carries it as the opcode and the second argument as reply_after.
  ExtensionModelApi::sharedInstance().opcodeMessage(49153, 1700000000, failure);
  // Waits for two replies: of the three payloads, the short one reaches no delegate.
  ASSERT_TRUE(settleUntil([&] { return delegate.replies.size() == 2 || !failures.empty(); }));
  drain();
  ExtensionModelApi::sharedInstance().removeDelegate(&delegate);
  EXPECT_TRUE(failures.empty());
  // The opcode fetch has no "/models/" part, so lastMessage gives an empty string.
  EXPECT_EQ(lastMessage(), "");  // not a model message
  EXPECT_EQ(gateway().requests().back().url, "/cnc/tenants/" + *ZUZOzevUserManager::sharedInstance().tenant()->tenantId() +
                                                 "/sites/" + *ZUZOzevUserManager::sharedInstance().site()->siteId() +
                                                 "/meshes/M1/opcode/49153?reply_after=1700000000");
  ASSERT_EQ(delegate.replies.size(), 2u);
  // The device id 32770 passes through unchanged, and the opcode is 0xC001, the two-octet case.
  EXPECT_EQ(delegate.replies[0], std::make_tuple(uint16_t{32770}, uint16_t{0xC001}, platform::Bytes{0x02}));
  EXPECT_EQ(delegate.replies[1], std::make_tuple(uint16_t{4}, uint16_t{5}, platform::Bytes{}));
}

}  // namespace
