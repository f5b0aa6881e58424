// The Wi-Fi fan record's derived values and the IoT-hub status records'
// starting values and coding keys.
#include <gtest/gtest.h>

#include "app/model/LiveStatus.hpp"
#include "app/model/Parser.hpp"
#include "app/model/ReplyRecords.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"

using platform::parseJson;

// A default fan has every optional absent. deviceStatus is 1 once speed is 100, and 0 both for
// speed 0 and for no speed, while the name accessors return the stored texts.
TEST(WifiFanRecord, StatusFollowsPowerAndNameFallsBackToEmpty) {
  WifiFan fan;
  EXPECT_FALSE(fan.id || fan.name || fan.macAddress || fan.deviceId || fan.roomName || fan.deviceMetaUid);
  EXPECT_EQ(fan.speed, 0);
  EXPECT_EQ(fan.deviceStatus(), 0);
  EXPECT_EQ(fan.deviceName(), "");
  fan.speed = 100;
  EXPECT_EQ(fan.deviceStatus(), 1);
  fan.speed.reset();
  EXPECT_EQ(fan.deviceStatus(), 0);
  fan.name = "Bedroom";
  fan.roomName = "Upstairs";
  fan.smartDeviceUid = "sd-1";
  EXPECT_EQ(fan.deviceName(), "Bedroom");
  EXPECT_EQ(fan.devRoomName(), "Upstairs");
  EXPECT_EQ(fan.smartDeviceuid(), "sd-1");
}

TEST(WifiFanRecord, ReaderTakesOnlyValuesOfTheRightKind) {
  Parser parser;
  std::vector<std::shared_ptr<WifiFan>> list;
  // "userSetSpeed" arrives as the string "3", so it stays absent, while the numeric "active" and
  // "deviceId" and the string "hubName" are taken.
  parser.parseWifiFan(*parseJson(R"({"userSetSpeed": "3", "active": 0, "deviceId": 9, "hubName": "hub"})"), list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0]->userSetSpeed);  // a level given as text is no level
  EXPECT_EQ(list[0]->wifiFanStatus, 0);
  EXPECT_EQ(list[0]->active, 0);
  EXPECT_EQ(list[0]->deviceId, 9);
  EXPECT_EQ(list[0]->hubName, "hub");
}

TEST(IotHubRecords, EmptyValuesToStartFrom) {
  IotHubLiveStatusResponse status = IotHubLiveStatusResponse::makeEmpty();
  // makeEmpty starts connState at 1 rather than absent, with every other field absent.
  EXPECT_EQ(status.connState, 1);
  EXPECT_FALSE(status.payload || status.state || status.uuid || status.deviceId || status.connectedTime ||
               status.receivedTime || status.firmwareVersion || status.diagTime || status.diagPayload);
  IotDeviceMessage message = IotDeviceMessage::makeEmpty();
  EXPECT_FALSE(message.opCode || message.sourceId || message.sourceIdNumber || message.payload ||
               message.destinationId || message.destinationIdNumber || message.provision1 || message.provision2);
}

TEST(IotHubRecords, ErrorRecordWritesAndReadsOnlyPresentFields) {
  IotErrorResponse error;
  error.code = IotErrorResponse::kDeviceOffline;
  // encode writes only present optionals, so with just the code set the JSON holds only "code".
  EXPECT_EQ(error.encode().dump(), R"({"code":404103})");
  error.trackingId = "t-1";
  error.message = "Device is offline";
  IotErrorResponse back = IotErrorResponse::decode(error.encode());
  EXPECT_EQ(back.code, 404103);
  EXPECT_EQ(back.trackingId, "t-1");
  EXPECT_EQ(back.message, "Device is offline");
  // decode drops values of the wrong JSON kind, so a string code and a numeric message both stay
  // absent, and a top-level array yields no code.
  IotErrorResponse odd = IotErrorResponse::decode(*parseJson(R"({"code": "404103", "message": 5})"));
  EXPECT_FALSE(odd.code || odd.message || odd.trackingId);
  EXPECT_FALSE(IotErrorResponse::decode(*parseJson("[]")).code);
}
