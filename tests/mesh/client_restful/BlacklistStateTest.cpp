// The mesh service's black-list state query on the cloud bearer, through the
// cloud client to the configuration server's mesh endpoint.
#include <gtest/gtest.h>

#include "EndpointFixture.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/core/MeshServiceApi.hpp"

namespace {

class BlacklistState : public rest_test::EndpointTest {
 protected:
  void SetUp() override {
    EndpointTest::SetUp();
    auto& user = ZUZOzevUserManager::sharedInstance();
    user.setApplicationId("app-7");
    user.setMeshId("M1");
    user.setBearerType(1);
    MeshServiceApi::sharedInstance().setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  }
  // Asks for device 0x8002's state; the outcome lands in `state` or `failure`.
  void ask() {
    MeshServiceApi::sharedInstance().blacklistDeviceStateRequest(
        0x8002, [this](const platform::Value& v) { state = v; },
        [this](const platform::Error& e) { failure = e; });
    EXPECT_TRUE(rest_test::settleUntil([&] { return state || failure; }, "the state or a failure"));
  }
  std::optional<platform::Value> state;
  std::optional<platform::Error> failure;
};

TEST_F(BlacklistState, TheReplysStateReachesTheSuccessBlock) {
  answer("POST", ".*", 200, R"({"state":"Reset_Sent","timestamp":5})");
  ask();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->asInt(), 2);
  const auto sent = server().requests().at(0);
  const auto& user = ZUZOzevUserManager::sharedInstance();
  EXPECT_EQ(sent.path, "/zuzozev/config/blacklist/tenants/" + *user.tenant()->tenantId() + "/sites/" +
                           *user.site()->siteId() + "/meshes/M1/devices/32770/state");
  EXPECT_EQ(sent.headers.at("ZuzozevApplicationCode"), "app-7");
  EXPECT_EQ(sent.body, "");
}

// A state the client cannot name is a failure, never "Not_Listed".
TEST_F(BlacklistState, AnUnreadableReplyOrAFailedCallReachesTheFailureBlock) {
  for (auto [status, body] : {std::pair{200, R"({"state":"Gone"})"}, std::pair{404, R"({"status_code":404})"}}) {
    state.reset();
    failure.reset();
    answer("POST", ".*", status, body);
    ask();
    EXPECT_FALSE(state) << body;
    EXPECT_TRUE(failure) << body;
  }
}

}  // namespace
