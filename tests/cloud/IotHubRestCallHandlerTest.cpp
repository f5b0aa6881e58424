// The IoT-hub operations against the simulated cloud.
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "app/model/ObjectMapper.hpp"
#include "app/model/SmartDevice.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"

namespace cloud_test {
namespace {

using platform::Json;

class IotHubTest : public CloudTest {
 protected:
  // Signs in and fetches a token so later requests carry an Authorization header. It then gives
  // the user place P1 and clears the requests, so each test sees only its own.
  void SetUp() override {
    CloudTest::SetUp();
    userUuid = addSignedInUser();
    NetworkUtility::getAuthToken(std::nullopt, [](auto) {});
    settle();
    cloud().withData([&](sim::CloudData& data) {
      data.places["P1"] = Json{{"uuid", "P1"}, {"userUid", userUuid}, {"floors", Json::array()}};
    });
    cloud().clearRequests();
  }
  IotHubRestCallHandler& hub() { return IotHubRestCallHandler::shared(); }
  // Only requests under /api/ count, which leaves out the token grant.
  std::vector<sim::CloudRequest> sent() { return cloud().requests("/api/"); }

  static std::shared_ptr<SmartDevice> device(const std::string& uuid) {
    auto d = std::make_shared<SmartDevice>();
    d->uuid = uuid;
    d->name = "Fan";
    d->authCode = 1234;
    return d;
  }
  static Json replyDictionary(const CloudReply& reply) {
    // Most replies in these tests come as JSON text. This parses that text and gives a null Json
    // for no reply, a reply that is not text, or text that is not JSON.
    return reply && reply->is_string() ? platform::parseJson(reply->get<std::string>()).value_or(Json()) : Json();
  }

  std::string userUuid;
};

TEST_F(IotHubTest, ACommandEnvelopeIsPostedUnchanged) {
  Json envelope = {{"deviceUid", "D1"}, {"command", 1}, {"value", "ON"}};
  auto r = receiver();
  hub().sendCommand(envelope, completionInto(r));
  settle();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].method, "POST");
  EXPECT_EQ(sent()[0].target, "/api/iot/operation");
  // The envelope goes out exactly as its compact dump, with no field added.
  EXPECT_EQ(sent()[0].body, envelope.dump());
  EXPECT_TRUE(sent()[0].hasHeader("Authorization"));
  EXPECT_EQ(replyDictionary(r->reply)["code"], "200");
  cloud().withData([&](sim::CloudData& data) { EXPECT_EQ(data.commands, std::vector<Json>{envelope}); });
}

TEST_F(IotHubTest, DeviceStatusAndLiveStatus) {
  Json record = {{"uuid", "G 1"}, {"connState", "ON"}, {"payload", "{}"}};
  cloud().withData([&](sim::CloudData& data) { data.liveStatus["G 1"] = record; });
  auto status = receiver();
  hub().getDeviceStatus(std::string("G 1"), std::string("SmartGateway"), completionInto(status));
  settle();
  // The uid is escaped as one segment, "G 1" becoming "G%201", while the entity type goes into the
  // query.
  EXPECT_EQ(sent()[0].target, "/api/iot/device/G%201/status?entityType=SmartGateway");
  EXPECT_EQ(replyDictionary(status->reply), record);

  // Neither uid nor type: both places are empty and the request still goes.
  cloud().clearRequests();
  hub().getDeviceStatus(std::nullopt, std::nullopt, [](auto) {});
  settle();
  EXPECT_EQ(sent()[0].target, "/api/iot/device//status?entityType=");

  cloud().clearRequests();
  auto live = receiver();
  // The time mark is sent as the time query and then reset to 0, so the second poll asks from 0.
  IotHubRestCallHandler::liveStatusTimeMark = 17;
  hub().getLiveStatus(completionInto(live));
  settle();
  hub().getLiveStatus([](auto) {});
  settle();
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[0].target, "/api/iot/liveStatus?time=17");
  EXPECT_EQ(sent()[1].target, "/api/iot/liveStatus?time=0");
  EXPECT_EQ(IotHubRestCallHandler::liveStatusTimeMark, 0);
  EXPECT_EQ(replyDictionary(live->reply), (Json{{"G 1", record}}));
}

TEST_F(IotHubTest, ProvisioningEncodesTheUuid) {
  auto r = receiver();
  hub().provisionDevice("a b/c", "WifiFan", completionInto(r));
  settle();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].method, "GET");
  // Both the blank and the slash of the uuid are escaped, which keeps it one segment.
  EXPECT_EQ(sent()[0].target, "/api/iot/provision/a%20b%2Fc?entityType=WifiFan");
  Json reply = replyDictionary(r->reply);
  EXPECT_EQ(reply["hubDeviceUid"], "hub-a b/c");
  EXPECT_EQ(reply["deviceMetaUid"], "meta-WifiFan");
  EXPECT_TRUE(reply.contains("hubName"));
  EXPECT_TRUE(reply.contains("hubDeviceUid2"));
}

TEST_F(IotHubTest, DeviceRecordsAreStoredAndDeletedAsPrettyArrays) {
  platform::Keychain::shared().set("PlaceUID", "P1");
  auto added = receiver();
  hub().addDevice({device("D1"), device("D2")}, completionInto(added));
  settle();
  ASSERT_EQ(sent().size(), 1u);
  auto add = sent()[0];
  EXPECT_EQ(add.method, "POST");
  EXPECT_EQ(add.target, "/api/place/P1/devices");
  // The body lists each device as ObjectMapper renders it; the check for a newline with a
  // two-space indent shows the body is pretty-printed.
  EXPECT_EQ(bodyOf(add), Json::array({ObjectMapper::toJson(*device("D1")), ObjectMapper::toJson(*device("D2"))}));
  EXPECT_NE(add.body.find("\n  "), std::string::npos);
  // Unlike the operations above, addDevice hands back the reply already parsed as a JSON object.
  ASSERT_TRUE(added->reply && added->reply->is_object());  // parsed JSON
  EXPECT_EQ((*added->reply)["code"], "200");

  cloud().clearRequests();
  auto deleted = receiver();
  hub().deleteDevice({device("D1")}, completionInto(deleted));
  settle();
  ASSERT_EQ(sent().size(), 1u);
  auto del = sent()[0];
  EXPECT_EQ(del.method, "PUT");
  EXPECT_EQ(del.target, "/api/iot/devices/delete");
  EXPECT_EQ(bodyOf(del), Json::array({ObjectMapper::toJson(*device("D1"))}));
  EXPECT_EQ(replyDictionary(deleted->reply)["code"], "200");
  cloud().withData([](sim::CloudData& data) {
    // The delete removed D1 from the place and left D2.
    ASSERT_EQ(data.placeDevices["P1"].size(), 1u);
    EXPECT_EQ(data.placeDevices["P1"][0]["uuid"], "D2");
  });

  cloud().clearRequests();
  hub().deleteDevice({}, [](auto) {});
  settle();
  // An empty device list still sends a request, with the body "[]".
  EXPECT_EQ(sent()[0].body, "[]");
}

TEST_F(IotHubTest, AddDeviceWithoutPlaceAsksForNothing) {
  int calls = 0;
  hub().addDevice({device("D1")}, [&](CloudReply reply) {
    ++calls;
    EXPECT_FALSE(reply.has_value());
  });
  // With no PlaceUID stored, the completion has already run before settle, with no reply.
  EXPECT_EQ(calls, 1);
  settle();
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(IotHubTest, APlaceUidIsPutInAsOneSegment) {
  platform::Keychain::shared().set("PlaceUID", "../x y");
  hub().addDevice({}, [](auto) {});
  settle();
  ASSERT_EQ(sent().size(), 1u);
  // The place uid is escaped like any value, so "../x y" cannot climb out of the place path.
  EXPECT_EQ(sent()[0].target, "/api/place/..%2Fx%20y/devices");
}

TEST_F(IotHubTest, WithoutTheEndpointTableEveryOperationAnswersNothingAtOnce) {
  std::string empty = razad_test::makeTempDir();
  platform::Settings::set("resources.dir", empty);
  platform::Keychain::shared().set("PlaceUID", "P1");
  EXPECT_TRUE(IotHubRestCallHandler::loadCommunication().empty());
  std::vector<std::function<void(CloudCompletion)>> operations = {
      [&](auto c) { hub().sendCommand(Json::object(), c); },
      [&](auto c) { hub().getDeviceStatus(std::string("u"), std::string("t"), c); },
      [&](auto c) { hub().getLiveStatus(c); },
      [&](auto c) { hub().deleteDevice({device("D1")}, c); },
      [&](auto c) { hub().provisionDevice("u", "t", c); },
      [&](auto c) { hub().addDevice({device("D1")}, c); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    auto r = receiver();
    operations[i](completionInto(r));
    // Each completion runs synchronously and once, with no reply, and no request reaches the
    // cloud.
    ASSERT_EQ(r->calls, 1);
    EXPECT_FALSE(r->reply.has_value());
  }
  settle();
  razad_test::removeTree(empty);
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(IotHubTest, ABlankInAnUnencodedEndpointMakesNoURL) {
  // A trailing blank on the base makes the addresses that are not encoded unparseable, since
  // CloudURL refuses raw blanks.
  platform::Settings::set("cloud.baseUrl", cloud().apiBaseUrl() + " ");
  auto r = receiver();
  hub().sendCommand(Json::object(), completionInto(r));
  ASSERT_EQ(r->calls, 1);
  // sendCommand therefore answers with nothing at once.
  EXPECT_FALSE(r->reply.has_value());
  // The encoded operations escape it.
  hub().provisionDevice("u", "t", [](auto) {});
  settle();
  ASSERT_EQ(cloud().requests().size(), 1u);
  EXPECT_EQ(cloud().requests()[0].target, "/api%20/iot/provision/u?entityType=t");
}

}  // namespace
}  // namespace cloud_test
