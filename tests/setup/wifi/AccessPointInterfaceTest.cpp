// The device's access-point interface against a simulated access point on
// loopback: addresses, bodies, headers and the reading of result replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Settings.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Json;

// Every test gets its own simulated access point on loopback, and api() is the shared interface,
// which SetUp points at that device through the base-address setting.
class AccessPointInterfaceTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, device.baseAddress());
  }
  WiFiDeviceNetworkInterface& api() { return WiFiDeviceNetworkInterface::shared(); }
  // The body as it went over the wire.
  std::string lastBody() { return device.requests().back().body; }

  sim::SimulatedAccessPoint device;
};

// The address is the base with the path appended as is, so a base must end in a slash; once the
// setting is removed, an interface built afterwards uses the device's fixed address instead.
TEST_F(AccessPointInterfaceTest, BaseAddressIsASettingWithTheDevicesAddressByDefault) {
  EXPECT_EQ(api().address("Status"), device.baseAddress() + "Status");
  platform::Settings::unset(WiFiDeviceNetworkInterface::kBaseAddressSetting);
  WiFiDeviceNetworkInterface fresh;
  EXPECT_EQ(fresh.address("deviceid"), "http://192.168.7.1/api/deviceid");
}

TEST_F(AccessPointInterfaceTest, PostsCarryTheirBodiesAndTheReplyTextComesBack) {
  std::vector<StatusStruct> statuses;
  // A POST's reply arrives as a JSON string holding the device's text, not as a parsed object;
  // readStatus does the reading.
  auto keep = [&](std::optional<Json> reply) {
    ASSERT_TRUE(reply && reply->is_string());
    statuses.push_back(WiFiDeviceNetworkInterface::readStatus(reply));
  };
  api().postWifiDetails("HomeWiFi", "secret \"pass\" \u00e9\\", keep);
  drain();
  EXPECT_EQ(lastBody(), R"({"ssid":"HomeWiFi","password":"secret \"pass\" é\\"})");
  // A missing value goes out as an empty string, not as null, and its key is kept.
  api().postUuid(std::nullopt, keep);
  drain();
  EXPECT_EQ(lastBody(), R"({"uuid":""})");
  api().postHubDetails(std::nullopt, std::nullopt, std::nullopt, std::nullopt, keep);
  drain();
  EXPECT_EQ(lastBody(), R"({"deviceid":"","primarykey":"","hubname":"","secondarykey":""})");
  // The arguments come in the order primary key, hub name, device id, secondary key, while the
  // body puts deviceid first.
  api().postHubDetails("pk", "hub", "Kas_FAN_1_2", "sk", keep);
  drain();
  EXPECT_EQ(lastBody(), R"({"deviceid":"Kas_FAN_1_2","primarykey":"pk","hubname":"hub","secondarykey":"sk"})");
  // postComplete takes no callback, so it adds a fifth request but no status: hence four statuses
  // against five requests below.
  api().postComplete();
  drain();
  EXPECT_EQ(lastBody(), R"({"action":"complete"})");
  ASSERT_EQ(statuses.size(), 4u);
  for (const auto& status : statuses) EXPECT_EQ(status.statusCode, 200);
  const auto requests = device.requests();
  ASSERT_EQ(requests.size(), 5u);
  for (const auto& request : requests) EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(device.paths(), (std::vector<std::string>{"WiFiCredential", "uuid", "IoTHub", "IoTHub", "complete"}));
}

// Each code gets a device of its own and an interface built after the setting is repointed at it;
// the status poll's reply gives that code and the message paired with it.
TEST_F(AccessPointInterfaceTest, StatusCodesAndMessagesAreRead) {
  struct Case {
    int code;
    const char* message;
  };
  for (const Case& c : {Case{401, "SSID Not Found"}, Case{402, "Wrong Password"}, Case{403, "Connection Failed"}}) {
    sim::SimulatedAccessPoint::Options options;
    options.statusFailure = c.code;
    sim::SimulatedAccessPoint failing(options);
    platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, failing.baseAddress());
    WiFiDeviceNetworkInterface local;
    std::optional<StatusStruct> status;
    local.getJSON(local.checkIsWifiConnected, [&](std::optional<Json> reply) {
      status = WiFiDeviceNetworkInterface::readStatus(reply);
    });
    drain();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->statusCode, c.code);
    EXPECT_EQ(status->message, c.message);
  }
}

// A POST's reply text as the device wrote it: a result object is read (with a
// NUL and whatever follows it after its JSON, as some firmware writes), and
// anything else gives an empty status.
TEST_F(AccessPointInterfaceTest, ResultRepliesAreReadAndOthersGiveAnEmptyStatus) {
  using namespace std::string_literals;
  // Together the rows expect this: the text up to the first NUL must be one complete JSON object
  // whose code is a number; anything after that NUL is ignored, and a NUL inside a string or
  // before the closing brace leaves nothing readable.
  struct Row {
    const char* name;
    std::optional<Json> reply;
    std::optional<int64_t> code;
  };
  // The s suffix makes each literal a std::string of its full length; without it the text would
  // end at the first embedded NUL.
  const Row rows[] = {
      {"no reply", std::nullopt, std::nullopt},
      {"no JSON", Json("not json"), std::nullopt},
      {"no object", Json("[1,2]"), std::nullopt},
      {"a code that is text", Json(R"({"code":"200"})"), std::nullopt},
      {"a result", Json(R"({"code":200,"message":"ok"})"), 200},
      {"a result and a NUL", Json("{\"code\":200,\"message\":\"ok\"}\0"s), 200},
      {"a result, a NUL and more", Json("{\"code\":402,\"message\":\"Wrong Password\"}\0\0}{x"s), 402},
      {"a NUL inside the message", Json("{\"code\":200,\"message\":\"o\0k\"}"s), std::nullopt},
      {"a NUL before the object closes", Json("{\"code\":200\0}"s), std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(WiFiDeviceNetworkInterface::readStatus(row.reply).statusCode, row.code) << row.name;
}

// A device that writes a NUL after the JSON of every reply: the status poll
// and each step's result are read as from any other.
TEST_F(AccessPointInterfaceTest, ANulAfterTheReplysJsonIsNotRead) {
  // The fixture's own device is changed in place, so its base address, and with it the setting,
  // stays as SetUp left it.
  auto options = device.options();
  options.afterReply = std::string(1, '\0');
  device.reconfigure(options);
  std::vector<StatusStruct> statuses;
  auto keep = [&](std::optional<Json> reply) { statuses.push_back(WiFiDeviceNetworkInterface::readStatus(reply)); };
  api().postWifiDetails("HomeWiFi", "secret pass", keep);
  // Each step waits for its own callback before the next call, so statuses 0, 1 and 2 line up with
  // the credentials, the status and the uuid.
  ASSERT_TRUE(runUntil([&] { return statuses.size() == 1; }, "the credentials' result"));
  api().getJSON(api().checkIsWifiConnected, keep);
  ASSERT_TRUE(runUntil([&] { return statuses.size() == 2; }, "the status"));
  api().postUuid("user-1", keep);
  ASSERT_TRUE(runUntil([&] { return statuses.size() == 3; }, "the uuid's result"));
  EXPECT_EQ(statuses[0].message, "Credentials received");
  EXPECT_EQ(statuses[1].message, "Connected");
  EXPECT_EQ(statuses[2].message, "Uuid received");
  for (const auto& status : statuses) EXPECT_EQ(status.statusCode, 200);
}

TEST_F(AccessPointInterfaceTest, TwoPollsInFlightEachGetTheirOwnReply) {
  sim::SimulatedAccessPoint::Options options;
  // With joinAfterPolls at 2, one of the two overlapping polls gets 202 and the other 200; which
  // arrives first is not fixed, hence the sort below.
  options.joinAfterPolls = 2;
  sim::SimulatedAccessPoint joining(options);
  platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, joining.baseAddress());
  WiFiDeviceNetworkInterface local;
  std::vector<int64_t> codes;
  auto keep = [&](std::optional<Json> reply) {
    codes.push_back(WiFiDeviceNetworkInterface::readStatus(reply).statusCode.value_or(0));
  };
  local.getJSON(local.checkIsWifiConnected, keep);
  local.getJSON(local.checkIsWifiConnected, keep);
  drain();
  ASSERT_EQ(codes.size(), 2u);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int64_t>{200, 202}));
}

TEST_F(AccessPointInterfaceTest, DeviceCheckAndUnreachableDevice) {
  std::optional<Json> identity;
  api().getJSON(api().isKasDevice, [&](std::optional<Json> reply) { identity = reply; });
  drain();
  ASSERT_TRUE(identity && identity->is_object());
  EXPECT_EQ((*identity)["name"], "Smart_Fan");
  EXPECT_EQ(device.requests().back().method, "GET");

  // With a base that is not a URL, postUuid calls back at once with no reply: called is checked
  // without draining.
  platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, "not a url/");
  WiFiDeviceNetworkInterface broken;
  bool called = false;
  broken.postUuid("u", [&](std::optional<Json> reply) {
    called = true;
    EXPECT_FALSE(reply);
  });
  EXPECT_TRUE(called);
}

}  // namespace
