// Battens, fans, the gateway, Wi-Fi fans and access-point identities: their
// key tables, the defaults they keep and their read-only views.
#include <gtest/gtest.h>

#include "app/model/GatewayDevice.hpp"
#include "app/model/Parser.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"

using platform::parseJson;

namespace {

// Runs any list mapper through a member-function pointer, so every device kind is tested the same
// way: it expects exactly one record appended and returns it, or null when the mapper appended
// none.
template <typename Record>
std::shared_ptr<Record> parseOne(void (Parser::*mapper)(const Parser::Object&, std::vector<std::shared_ptr<Record>>&),
                                 const char* json) {
  // A fresh Parser per call, rather than Parser::shared().
  Parser parser;
  std::vector<std::shared_ptr<Record>> list;
  (parser.*mapper)(*parseJson(json), list);
  EXPECT_EQ(list.size(), 1u);
  return list.empty() ? nullptr : list.front();
}

TEST(ParserDevices, ABattenKeepsItsLevelsAndLosesAMissingActive) {
  // The reply's "dimming" 0 is not read either: dimming keeps its default 100, and warmWhite and
  // coolWhite keep 127.
  auto b = parseOne(&Parser::parseSmartBatten, R"({"deviceId": 12, "intensity": 50, "dimming": 0})");
  EXPECT_EQ(b->deviceId, 12);
  // identifier() is the decimal text of deviceId, so 12 gives "12".
  EXPECT_EQ(b->identifier(), "12");
  EXPECT_EQ(b->intensity, 0);  // not a batten key
  EXPECT_EQ(b->dimming, 100);
  EXPECT_EQ(b->warmWhite, 127);
  EXPECT_EQ(b->coolWhite, 127);
  // deviceStatus follows dimming: with the default 100 it reports 0, and once dimming is set to 0
  // below it reports 1.
  EXPECT_EQ(b->deviceStatus(), 0);
  EXPECT_FALSE(b->active);  // missing key replaces the default 1
  EXPECT_FALSE(b->isFavourite);
  EXPECT_EQ(b->type(), DeviceType::batten);
  EXPECT_EQ(b->deviceName(), "");
  b->dimming = 0;
  EXPECT_EQ(b->deviceStatus(), 1);
}

TEST(ParserDevices, AFanWithATextDeviceIdHasNoIdentifier) {
  // The text "12" does not fill the integer deviceId, so identifier() is empty too; "speed" 3 is
  // not read, and deviceStatus turns from 0 to 1 only once speed is set by hand.
  auto f = parseOne(&Parser::parseSmartFan,
                    R"({"deviceId": "12", "name": "Fan", "active": 1, "smartDeviceUid": "sd-1", "speed": 3})");
  EXPECT_FALSE(f->deviceId);
  EXPECT_FALSE(f->identifier());
  EXPECT_EQ(f->deviceName(), "Fan");
  EXPECT_EQ(f->smartDeviceuid(), "sd-1");
  EXPECT_EQ(f->speed, 0);  // not read
  EXPECT_EQ(f->deviceStatus(), 0);
  f->speed = 3;
  EXPECT_EQ(f->deviceStatus(), 1);
  EXPECT_EQ(f->type(), DeviceType::fan);
}

TEST(ParserDevices, AGatewayReadsAllItsKeysWithZeroForMissingFlags) {
  // The text "3" under "gatewayStatus" is no number, so the default 0 stays; the missing
  // isTestCompleted also reads 0.
  auto g = parseOne(&Parser::parseGatewayDevice, R"({"name": "Hub", "wifiSsid": "HomeNet",
      "wifiBssid": "aa:bb:cc:dd:ee:ff", "isWifiConfigured": 1, "gatewayStatus": "3", "mqttPassword": "pw",
      "hubDeviceUid2": "h2", "uuid": "gw-1"})");
  EXPECT_EQ(g->wifiSsid, "HomeNet");
  EXPECT_EQ(g->wifiBssid, "aa:bb:cc:dd:ee:ff");
  EXPECT_EQ(g->isWifiConfigured, 1);
  EXPECT_EQ(g->isTestCompleted, 0);
  EXPECT_EQ(g->gatewayStatus, 0);  // text is not a number
  EXPECT_EQ(g->mqttPassword, "pw");
  EXPECT_EQ(g->hubDeviceUid2, "h2");
  EXPECT_FALSE(g->deviceId);
  EXPECT_FALSE(g->active);
  EXPECT_EQ(g->bleDeviceId(), 0);
  EXPECT_EQ(g->deviceUuid(), "gw-1");
  // deviceStatus is 1 here although the reply carries no state key.
  EXPECT_EQ(g->deviceStatus(), 1);
  // identifier() and bleDeviceId() both come from deviceId: empty and 0 while it is empty, "32768"
  // and 32768 once it is set.
  EXPECT_FALSE(g->identifier());
  g->deviceId = 32768;
  EXPECT_EQ(g->identifier(), "32768");
  EXPECT_EQ(g->bleDeviceId(), 32768);
}

TEST(ParserDevices, AWifiFanKeepsTheFieldsItDoesNotRead) {
  // macAddress becomes identifier() and userSetSpeed is read; speed, dhmKey, isSynced and roomName
  // are not, and active ends empty rather than at its default 1.
  auto f = parseOne(&Parser::parseWifiFan, R"({"macAddress": "11:22:33:44:55:66", "userSetSpeed": 4,
      "speed": 100, "dhmKey": "k", "isSynced": 1, "roomName": "Hall"})");
  EXPECT_EQ(f->identifier(), "11:22:33:44:55:66");
  EXPECT_EQ(f->userSetSpeed, 4);
  EXPECT_EQ(f->wifiFanStatus, 0);
  EXPECT_EQ(f->speed, 0);
  EXPECT_FALSE(f->dhmKey);
  EXPECT_FALSE(f->isSynced);
  EXPECT_FALSE(f->roomName);
  EXPECT_FALSE(f->active);
  EXPECT_EQ(f->type(), DeviceType::wifiFan);
  EXPECT_EQ(f->deviceStatus(), 0);
}

TEST(ParserDevices, AnAccessPointIdentityReadsTextsOnly) {
  Parser parser;
  // parseWifiDevice fills text fields from text values only, so the numbers under "id" and
  // "deviceId" leave those fields empty.
  auto reply = *parseJson(R"({"id": 7, "name": "Fan AP", "category": "fan", "type": "WIFIFAN",
      "mac": "aa:bb", "deviceId": 3})");
  WifiDevice d = parser.parseWifiDevice(&reply);
  EXPECT_FALSE(d.id);  // a number is not text
  EXPECT_EQ(d.name, "Fan AP");
  EXPECT_EQ(d.category, "fan");
  EXPECT_EQ(d.type, "WIFIFAN");
  EXPECT_EQ(d.mac, "aa:bb");
  EXPECT_FALSE(d.deviceId);

  // A null reply gives a WifiDevice with every field empty.
  WifiDevice none = parser.parseWifiDevice(nullptr);
  EXPECT_FALSE(none.id || none.name || none.category || none.type || none.mac || none.deviceId);
}

}  // namespace
