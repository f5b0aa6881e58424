// The simulated access point answers as the device whose network the phone
// has joined, and each device's set-up reports as that device.
#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>

#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace {

using platform::Json;
using sim::SimulatedAccessPoint;

class SharedAddressTest : public testing::Test {
 protected:
  SharedAddressTest() {
    SimulatedAccessPoint::Options options;
    options.mac = "18fe34000001";
    options.gateway = SimulatedAccessPoint::Options::Identity{"kas_HW-GW_01", "18fe34000002"};
    options.joinedNetwork = [this] {
      std::lock_guard lock(mutex);
      return network;
    };
    accessPoint = std::make_unique<SimulatedAccessPoint>(options);
    const std::string base = accessPoint->baseAddress();  // "http://127.0.0.1:<port>/api/"
    client = std::make_unique<httplib::Client>(base.substr(0, base.size() - std::string("/api/").size()));
  }
  void join(std::optional<std::string> name) {
    std::lock_guard lock(mutex);
    network = std::move(name);
  }
  Json get(const std::string& path) {
    auto reply = client->Get("/api/" + path);
    return reply ? Json::parse(reply->body, nullptr, false) : Json();
  }
  void post(const std::string& path, const Json& body) { client->Post("/api/" + path, body.dump(), "application/json"); }
  // The whole set-up as the phone runs it.
  void runSetUp(const std::string& meta) {
    post("WiFiCredential", {{"ssid", "HomeWiFi"}, {"password", "home-secret-1"}});
    get("Status");
    post("uuid", {{"uuid", "user-1"}});
    post("IoTHub", {{"deviceid", meta}, {"hubname", "hub"}});
    post("complete", Json::object());
  }

  std::mutex mutex;
  std::optional<std::string> network;
  std::unique_ptr<SimulatedAccessPoint> accessPoint;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(SharedAddressTest, AnswersAsTheDeviceOfTheJoinedNetwork) {
  struct Case {
    std::optional<std::string> network;
    const char* category;
    const char* name;
    const char* mac;
  };
  const Case cases[] = {{"kas_Fan_1A2B", "FAN", "Smart_Fan", "18fe34000001"},
                        {"kas_HW-GW_01", "hw_gw", "HW_GW", "18fe34000002"},
                        {std::nullopt, "FAN", "Smart_Fan", "18fe34000001"}};
  for (const auto& c : cases) {
    join(c.network);
    const Json answer = get("deviceid");
    EXPECT_EQ(answer.value("category", ""), c.category) << c.network.value_or("none");
    EXPECT_EQ(answer.value("name", ""), c.name);
    EXPECT_EQ(answer.value("mac", ""), c.mac);
  }
}

TEST_F(SharedAddressTest, EachDevicesSetUpReportsAsThatDevice) {
  join("kas_Fan_1A2B");
  runSetUp("meta-fan");
  ASSERT_TRUE(accessPoint->report());
  EXPECT_FALSE(accessPoint->report()->isGateway);

  join("kas_HW-GW_01");
  get("deviceid");
  post("complete", Json::object());  // no hub details yet: nothing to report
  EXPECT_FALSE(accessPoint->report()->isGateway);
  runSetUp("meta-gw");
  ASSERT_TRUE(accessPoint->report());
  EXPECT_TRUE(accessPoint->report()->isGateway);
  EXPECT_EQ(accessPoint->report()->mac, "18fe34000002");
  EXPECT_EQ(accessPoint->report()->deviceMetaUid, "meta-gw");
  EXPECT_EQ(accessPoint->report()->homeSsid, "HomeWiFi");
}

}  // namespace
