// One server as the command-and-control and the configuration server on
// channel 0: a tenant, a site and a file round trip, read as a script.
#include <gtest/gtest.h>

#include "RestTestSupport.hpp"
#include "mesh/client_restful/api/ConfigCloudApi.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"
#include "sim/gateway/SimulatedConfigServer.hpp"
#include "support/AppTest.hpp"

using platform::Json;

namespace {

// Runs a simulated gateway with the simulated configuration server attached, with both the
// command-and-control and the configuration URLs pointing at its port on the cloud channel.
class ConfigEndToEnd : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    gateway_ = std::make_unique<sim::SimulatedGateway>(sim::SimulatedGateway::Options{});
    // Attached before start, so the configuration routes are in place before the gateway serves
    // anything.
    configServer_.attach(*gateway_);
    gateway_->start();
    const std::string port = std::to_string(gateway_->port());
    auto& manager = ZUZOzevUserManager::sharedInstance();
    manager.setupCloud("http", "127.0.0.1", port, "/zuzozev/cnc", kRIVOzavServerCNC, kRIVOzavChannelCloud);
    manager.setupCloud("http", "127.0.0.1", port, "/zuzozev/config", kRIVOzavServerConfig, kRIVOzavChannelCloud);
    // Bearer type 1, as in the other REST tests, so the tenancy and file calls go to the server.
    manager.setBearerType(1);
  }
  void TearDown() override {
    gateway_->stop();
    razad_test::AppTest::TearDown();
  }

  // Runs `start` with a done flag and serves the queues until it is set.
  template <typename Start>
  bool step(Start start) {
    // A shared flag lets every copy of the completion lambda set the same value.
    auto done = std::make_shared<bool>(false);
    start([done] { *done = true; });
    // Returns false if settleUntil gives up before the flag is set, and each caller turns that
    // into a failed assertion.
    return rest_test::settleUntil([done] { return *done; });
  }

  std::unique_ptr<sim::SimulatedGateway> gateway_;
  sim::SimulatedConfigServer configServer_;
};

}  // namespace

TEST_F(ConfigEndToEnd, TenantSiteAndFileRoundTrip) {
  auto& manager = ZUZOzevUserManager::sharedInstance();
  auto fail = [](const platform::Error& e) { ADD_FAILURE() << e.localizedDescription(); };

  // A tenant "Home", made current.
  ASSERT_TRUE(step([&](auto done) {
    manager.createTenant(
        "APP", "Home", [done](auto) { done(); }, fail);
  }));
  auto tenant = manager.tenant();
  ASSERT_TRUE(tenant->tenantId());
  EXPECT_EQ(configServer_.tenant(*tenant->tenantId())["name"], "Home");

  // A site with a mesh and a gateway, listed back and renamed.
  std::string siteId;
  ASSERT_TRUE(step([&](auto done) {
    tenant->createSite(
        "APP", "Den", "M1", std::vector<std::string>{"G1"},
        [&siteId, done](const std::string& id) {
          siteId = id;
          done();
        },
        fail);
  }));
  // Cleared so that the site counted after getSites can only have come from the server's listing.
  tenant->sites().clear();
  ASSERT_TRUE(step([&](auto done) {
    tenant->getSites(
        "APP", std::nullopt, [done](int64_t) { done(); }, fail);
  }));
  ASSERT_EQ(tenant->sites().size(), 1u);
  auto site = tenant->sites()[0];
  EXPECT_EQ(site->siteId(), siteId);
  EXPECT_EQ(site->name(), "Den");
  // The gateway list given to createSite comes back on the site's first mesh.
  EXPECT_EQ(site->meshes()[0]->gateways, (std::vector<std::string>{"G1"}));
  ASSERT_TRUE(step([&](auto done) {
    site->updateSite(
        "APP", "Study", [done](int64_t) { done(); }, fail);
  }));
  EXPECT_EQ(site->name(), "Study");
  Json stored = configServer_.tenant(*tenant->tenantId())["sites"][0];
  EXPECT_EQ(stored["name"], "Study");
  // On the server, meshes are stored under the names mesh_id and gateways_uuid.
  EXPECT_EQ(stored["meshes"], Json::parse(R"([{"mesh_id":"M1","gateways_uuid":["G1"]}])"));

  // A file stored, read back, refused a second time without overwrite.
  ConfigCloudApi files;
  // A zero byte, 0x7F, 0xFF and a newline, so the round trip shows the content is neither cut
  // short at the zero nor altered as text.
  const platform::Bytes content{0x00, 0x7F, 0xFF, '\n'};
  std::shared_ptr<RIVOzavGetFileResponse> read;
  std::optional<platform::Error> refused;
  ASSERT_TRUE(step([&](auto done) {
    // Json(false) is the overwrite flag; this first store is expected to succeed since no file of
    // that name exists yet.
    files.createFile("APP", Json(4), tenant->tenantId(), "notes.bin", Json(false), std::nullopt, std::nullopt, content,
                     [done](int64_t, RIVOzavMessagePtr reply, auto error, auto) {
                       EXPECT_TRUE(reply && !error);
                       done();
                     });
  }));
  ASSERT_TRUE(step([&](auto done) {
    files.getFile("APP", tenant->tenantId(), "notes.bin", [&read, done](int64_t, RIVOzavMessagePtr reply, auto, auto) {
      // The reply arrives as a generic message; a failed cast leaves read null, and the assertion
      // below then fails.
      read = std::dynamic_pointer_cast<RIVOzavGetFileResponse>(reply);
      done();
    });
  }));
  ASSERT_TRUE(read && read->content() && read->content()->is_binary());
  const auto& bytes = read->content()->get_binary();
  EXPECT_EQ(platform::Bytes(bytes.begin(), bytes.end()), content);
  ASSERT_TRUE(step([&](auto done) {
    // A one-byte second write, again without overwrite, is expected to fail; the stored content is
    // then checked to be still the original four bytes.
    files.uploadFile("APP", std::nullopt, tenant->tenantId(), "notes.bin", Json(false), std::nullopt, std::nullopt, {1},
                     [&refused, done](int64_t, RIVOzavMessagePtr, auto error, auto) {
                       refused = error;
                       done();
                     });
  }));
  EXPECT_TRUE(refused.has_value());  // the no-overwrite query reached the server
  // The explicit length 4 keeps the leading zero byte from ending the string at once.
  EXPECT_EQ(configServer_.file(*tenant->tenantId(), "notes.bin"), std::string("\x00\x7f\xff\n", 4));

  // The tenant goes, with its site.
  ASSERT_TRUE(step([&](auto done) { tenant->deleteTenant([done](int64_t) { done(); }, fail); }));
  // Polls until the server's record for the tenant reads as null, meaning it is gone there too.
  ASSERT_TRUE(rest_test::settleUntil([&] { return configServer_.tenant(*tenant->tenantId()).is_null(); }));
}
