// Parser: battens, fans, the gateway, Wi-Fi fans and a device's access-point
// identity. Every element yields exactly one record; a mapped field is set from
// the element even when its key is missing, which replaces the default.
#include "app/model/GatewayDevice.hpp"
#include "app/model/JsonFields.hpp"
#include "app/model/Parser.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"

namespace jf = json_fields;

namespace {

// The fields that batten, fan, gateway and Wi-Fi fan records read alike.
template <typename Record>
void readCommonFields(const Parser::Object& o, Record& r) {
  // Reads the shared fields into any record type that has these members; batten, fan, gateway and
  // Wi-Fi fan parsing all start here, so a key changed here changes all four.
  r.id = jf::integer(o, "id");
  r.name = jf::text(o, "name");
  r.deviceId = jf::integer(o, "deviceId");
  r.roomUid = jf::text(o, "roomUid");
  r.userUid = jf::text(o, "userUid");
  r.floorUid = jf::text(o, "floorUid");
  r.smartDeviceUid = jf::text(o, "smartDeviceUid");
  r.placeUid = jf::text(o, "placeUid");
  // active is read as an integer, so under the strict kind rule a JSON boolean leaves it empty.
  r.active = jf::integer(o, "active");
  r.uuid = jf::text(o, "uuid");
}

}  // namespace

// Appends exactly one batten per call with only the common fields, even when the element has none
// of the keys.
void Parser::parseSmartBatten(const Object& o, std::vector<std::shared_ptr<SmartBatten>>& list) {
  auto b = std::make_shared<SmartBatten>();
  readCommonFields(o, *b);
  list.push_back(std::move(b));
}

// Fans carry the same common fields and nothing else.
void Parser::parseSmartFan(const Object& o, std::vector<std::shared_ptr<SmartFan>>& list) {
  auto f = std::make_shared<SmartFan>();
  readCommonFields(o, *f);
  list.push_back(std::move(f));
}

// A gateway adds its Wi-Fi, MQTT and hub details to the common fields; mqttPort is read as text,
// so a numeric port is left empty.
void Parser::parseGatewayDevice(const Object& o, std::vector<std::shared_ptr<GatewayDevice>>& list) {
  auto g = std::make_shared<GatewayDevice>();
  readCommonFields(o, *g);
  g->dhmKey = jf::text(o, "dhmKey");
  g->wifiSsid = jf::text(o, "wifiSsid");
  g->wifiBssid = jf::text(o, "wifiBssid");
  g->wifiIpAddress = jf::text(o, "wifiIpAddress");
  g->isWifiConfigured = jf::integerOrZero(o, "isWifiConfigured");
  g->isMqttConfigured = jf::integerOrZero(o, "isMqttConfigured");
  g->isTestCompleted = jf::integerOrZero(o, "isTestCompleted");
  g->gatewayStatus = jf::integerOrZero(o, "gatewayStatus");
  g->mqttUrl = jf::text(o, "mqttUrl");
  g->mqttPort = jf::text(o, "mqttPort");
  g->mqttUserName = jf::text(o, "mqttUserName");
  g->mqttPassword = jf::text(o, "mqttPassword");
  g->macAddress = jf::text(o, "macAddress");
  g->deviceMetaUid = jf::text(o, "deviceMetaUid");
  g->hubDeviceUid = jf::text(o, "hubDeviceUid");
  g->hubDeviceUid2 = jf::text(o, "hubDeviceUid2");
  g->hubName = jf::text(o, "hubName");
  list.push_back(std::move(g));
}

// A Wi-Fi fan adds its speed, status, Wi-Fi and hub details; the element is appended even when
// every key is missing.
void Parser::parseWifiFan(const Object& o, std::vector<std::shared_ptr<WifiFan>>& list) {
  auto f = std::make_shared<WifiFan>();
  readCommonFields(o, *f);
  f->macAddress = jf::text(o, "macAddress");
  f->userSetSpeed = jf::integer(o, "userSetSpeed");
  f->wifiFanStatus = jf::integerOrZero(o, "wifiFanStatus");
  f->wifiSsid = jf::text(o, "wifiSsid");
  f->wifiBssid = jf::text(o, "wifiBssid");
  f->wifiIpAddress = jf::text(o, "wifiIpAddress");
  f->deviceMetaUid = jf::text(o, "deviceMetaUid");
  f->hubDeviceUid = jf::text(o, "hubDeviceUid");
  f->hubName = jf::text(o, "hubName");
  f->hubDeviceUid2 = jf::text(o, "hubDeviceUid2");
  list.push_back(std::move(f));
}

WifiDevice Parser::parseWifiDevice(const Object* object) {
  WifiDevice device;
  // A null object gives a default device with no field read.
  if (!object) return device;
  // Here id is read as text, unlike the integer id of the other records, so a numeric id leaves it
  // empty.
  device.id = jf::text(*object, "id");
  device.name = jf::text(*object, "name");
  device.category = jf::text(*object, "category");
  device.type = jf::text(*object, "type");
  device.mac = jf::text(*object, "mac");
  return device;
}
