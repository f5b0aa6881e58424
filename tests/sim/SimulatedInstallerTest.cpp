// The simulated installer: when it lets itself in, when it finishes, and the
// two ways a test can make it fail.
#include "sim/cloud/SimulatedInstaller.hpp"

#include <gtest/gtest.h>

#include "platform/Settings.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "support/AppTest.hpp"

namespace {

// Arrival takes 4 s and work takes 6 s. These are set before the cloud is made, and the place
// belongs to a single user.
class SimulatedInstallerTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Settings::set("cloud.oauth.clientSecret", "s3cret");
    platform::Settings::set("sim.installer.arriveSeconds", "4");
    platform::Settings::set("sim.installer.workSeconds", "6");
    cloud = std::make_unique<sim::SimulatedCloud>();
    place = cloud->addPlace(cloud->addUser("9876543210", "pw"), "home", 1);
  }
  // Returns the status of the first place authorisation that has one, or nullopt when none does.
  std::optional<int64_t> status() {
    return cloud->withData([&](sim::CloudData& data) -> std::optional<int64_t> {
      for (const auto& [uuid, auth] : data.placeAuths)
        if (auth.contains("status")) return auth["status"].get<int64_t>();
      return std::nullopt;
    });
  }
  size_t floors() {
    return cloud->withData([&](sim::CloudData& data) { return data.places[place]["floors"].size(); });
  }
  std::unique_ptr<sim::SimulatedCloud> cloud;
  std::string place;
  // One floor, "ground", with no rooms. The installer writes this into the place when it finishes.
  platform::Json configured = platform::Json::array({{{"name", "ground"}, {"rooms", platform::Json::array()}}});
};

// The wait only starts once the authorisation exists, so the first 10 s change nothing. After
// that, 4.5 s still shows nothing. At 5.5 s the status is 1 with no floors. At 11.5 s, past
// arrival plus work (4 + 6), the status is 3 with one floor.
TEST_F(SimulatedInstallerTest, LetsItselfInThenFinishesWithTheConfiguredPlace) {
  sim::SimulatedInstaller installer(*cloud, place, configured);
  runFor(10);
  EXPECT_EQ(status(), std::nullopt);  // nobody asked yet
  cloud->addInstallerAuthorisation(place, std::nullopt, "4821");
  runFor(4.5);
  EXPECT_EQ(status(), std::nullopt);
  runFor(1);
  EXPECT_EQ(status(), 1);
  EXPECT_EQ(floors(), 0u);
  runFor(6);
  EXPECT_EQ(status(), 3);
  EXPECT_EQ(floors(), 1u);
}

// Even 60 s after the authorisation, no status ever appears.
TEST_F(SimulatedInstallerTest, NeverComes) {
  sim::SimulatedInstaller installer(*cloud, place, configured, sim::SimulatedInstaller::Behaviour::neverComes);
  cloud->addInstallerAuthorisation(place, std::nullopt, "4821");
  runFor(60);
  EXPECT_EQ(status(), std::nullopt);
}

}  // namespace
