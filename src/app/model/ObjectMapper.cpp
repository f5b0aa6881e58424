/*
 * Builds ordered JSON objects for the data-model records with one small Writer. Each toJson chains
 * put calls in field order, adds list calls for child records, and then takes the finished object.
 * list recurses into the toJson overload for the element type, so a Place becomes one nested tree
 * of floors, rooms, switch boards and their device kinds. Optional fields are written only when
 * present, plain fields always, and optional byte buffers as hex text.
 */
#include "app/model/ObjectMapper.hpp"

#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Bytes.hpp"
#include "platform/Json.hpp"

namespace ObjectMapper {
namespace {

// Writes fields in order, leaving empty ones out.
class Writer {
 public:
  // An absent optional adds no key at all, so the output does not show whether a field is missing
  // or was never set.
  template <typename T>
  Writer& put(const char* key, const std::optional<T>& value) {
    if (value) json_[key] = *value;
    return *this;
  }
  // This non-template overload is preferred over the template above for an optional Bytes, so the
  // bytes are written as hex text and not handed to the JSON converter.
  Writer& put(const char* key, const std::optional<platform::Bytes>& value) {
    if (value) json_[key] = platform::toHex(*value);
    return *this;
  }
  // Non-optional fields, such as status or the gateway's counters, are always written, including
  // their defaults of 0 or false.
  template <typename T>
  Writer& put(const char* key, const T& value) {
    json_[key] = value;
    return *this;
  }
  // Null pointers are skipped, so three records with one null give an array of two, and an empty
  // vector still writes []. Each element is converted by the toJson overload for Record in this
  // namespace.
  template <typename Record>
  Writer& list(const char* key, const std::vector<std::shared_ptr<Record>>& records) {
    Json array = Json::array();
    for (const auto& r : records)
      if (r) array.push_back(toJson(*r));
    json_[key] = std::move(array);
    return *this;
  }
  // Moves the object out; each toJson uses a fresh Writer and does not touch it after take.
  Json take() { return std::move(json_); }

 private:
  Json json_ = Json::object();
};

}  // namespace

Json toJson(const Place& p) {
  Writer w;
  w.put("id", p.id).put("status", p.status).put("uuid", p.uuid).put("userUid", p.userUid);
  w.put("templateUid", p.templateUid).put("name", p.name).put("descrip", p.descrip);
  w.put("createdTime", p.createdTime).put("modifiedTime", p.modifiedTime).put("createdOn", p.createdOn);
  w.put("modifiedOn", p.modifiedOn).put("createdBy", p.createdBy).put("submittedTime", p.submittedTime);
  // floors is always written, as [] when the place has none.
  w.put("gwEnabled", p.gwEnabled).list("floors", p.floors);
  return w.take();
}

Json toJson(const Floor& f) {
  Writer w;
  w.put("id", f.id).put("uuid", f.uuid).put("userUid", f.userUid).put("facilityUid", f.facilityUid);
  w.put("templateUid", f.templateUid).put("name", f.name).put("descrip", f.descrip);
  w.put("createdTime", f.createdTime).put("modifiedTime", f.modifiedTime).put("createdOn", f.createdOn);
  // The nested rooms array in turn carries each room's own switchboards list.
  w.put("modifiedOn", f.modifiedOn).put("createdBy", f.createdBy).list("rooms", f.rooms);
  w.put("placeUid", f.placeUid);
  return w.take();
}

Json toJson(const Room& r) {
  Writer w;
  w.put("id", r.id).put("status", r.status).put("uuid", r.uuid).put("userUid", r.userUid);
  w.put("floorUid", r.floorUid).put("facilityUid", r.facilityUid).put("name", r.name);
  w.put("masterCount", r.masterCount).put("roomType", r.roomType);
  // switchboards is itself optional. A room with no board vector gets no switchboards key, while
  // one with an empty vector gets [].
  if (r.switchboards) w.list("switchboards", *r.switchboards);
  w.put("favourite", r.favourite).put("placeUid", r.placeUid);
  return w.take();
}

Json toJson(const SmartDevice& d) {
  Writer w;
  // dmKey is an optional byte buffer, so it goes through the Bytes overload and appears as hex
  // text; strDmKey is written separately as stored.
  w.put("id", d.id).put("deviceHash", d.deviceHash).put("isAssociated", d.isAssociated);
  w.put("isFavourite", d.isFavourite).put("deviceId", d.deviceId).put("name", d.name);
  w.put("appearance", d.appearance).put("modelHigh", d.modelHigh).put("modelLow", d.modelLow);
  w.put("authCode", d.authCode).put("model", d.model).put("placeId", d.placeId).put("refId", d.refId);
  w.put("numGroups", d.numGroups).put("databaseId", d.databaseId).put("uuidHigh", d.uuidHigh);
  w.put("uuidLow", d.uuidLow).put("dmKey", d.dmKey).put("strDmKey", d.strDmKey);
  w.put("associated", d.associated).put("uid", d.uid).put("roomUid", d.roomUid);
  w.put("facilityUid", d.facilityUid).put("floorUid", d.floorUid);
  // All five child lists are always written, each as [] when empty, so every board carries all
  // five keys whatever its kind.
  w.list("devices", d.devices).list("smartBattens", d.smartBattens).list("smartFans", d.smartFans);
  w.list("smartGateways", d.smartGateways).list("wifiFans", d.wifiFans);
  w.put("placeUid", d.placeUid).put("deviceType", d.deviceType).put("active", d.active).put("uuid", d.uuid);
  w.put("hardwareUid", d.hardwareUid).put("isSynced", d.isSynced).put("deviceMetaUid", d.deviceMetaUid);
  w.put("hubDeviceUid", d.hubDeviceUid).put("hubDeviceUid2", d.hubDeviceUid2).put("hubName", d.hubName);
  w.put("latitude", d.latitude).put("longitude", d.longitude).put("mobileModel", d.mobileModel);
  w.put("mobileOsVersion", d.mobileOsVersion).put("mobileMfr", d.mobileMfr);
  w.put("apmodeStatus", d.apmodeStatus).put("rssi", d.rssi).put("wifiConn", d.wifiConn);
  return w.take();
}

Json toJson(const Device& d) {
  Writer w;
  // status is plain and always written. identifier is written as stored, which for parsed loads is
  // the bit the Parser derived from ordinal.
  w.put("id", d.id).put("status", d.status).put("name", d.name).put("deviceId", d.deviceId);
  w.put("resourceid", d.resourceid).put("identifier", d.identifier).put("switchboardUid", d.switchboardUid);
  w.put("roomUid", d.roomUid).put("facilityUid", d.facilityUid).put("floorUid", d.floorUid);
  w.put("ordinal", d.ordinal).put("uuid", d.uuid).put("deviceType", d.deviceType);
  w.put("favourite", d.favourite).put("placeUid", d.placeUid).put("active", d.active);
  w.put("isSwitchBusy", d.isSwitchBusy);
  return w.take();
}

// Same rules for the socket record; createdTime appears here and not in the load's output.
Json toJson(const DevicesSocket& d) {
  Writer w;
  w.put("id", d.id).put("status", d.status).put("name", d.name).put("deviceId", d.deviceId);
  w.put("createdTime", d.createdTime).put("switchboardUid", d.switchboardUid).put("roomUid", d.roomUid);
  w.put("floorUid", d.floorUid).put("ordinal", d.ordinal).put("uuid", d.uuid);
  w.put("deviceType", d.deviceType).put("favourite", d.favourite).put("placeUid", d.placeUid);
  return w.take();
}

Json toJson(const SmartBatten& b) {
  Writer w;
  w.put("id", b.id).put("intensity", b.intensity).put("dimming", b.dimming).put("warmWhite", b.warmWhite);
  w.put("coolWhite", b.coolWhite).put("name", b.name).put("deviceId", b.deviceId);
  w.put("isFavourite", b.isFavourite).put("placeUid", b.placeUid).put("floorUid", b.floorUid);
  w.put("roomUid", b.roomUid).put("smartDeviceUid", b.smartDeviceUid).put("userUid", b.userUid);
  w.put("active", b.active).put("uuid", b.uuid);
  return w.take();
}

Json toJson(const SmartFan& f) {
  Writer w;
  w.put("id", f.id).put("userSetSpeed", f.userSetSpeed).put("speed", f.speed).put("name", f.name);
  w.put("deviceId", f.deviceId).put("isFavourite", f.isFavourite).put("placeUid", f.placeUid);
  w.put("floorUid", f.floorUid).put("roomUid", f.roomUid).put("smartDeviceUid", f.smartDeviceUid);
  w.put("userUid", f.userUid).put("uuid", f.uuid).put("active", f.active);
  return w.take();
}

Json toJson(const GatewayDevice& g) {
  Writer w;
  w.put("id", g.id).put("name", g.name).put("dhmKey", g.dhmKey).put("wifiSsid", g.wifiSsid);
  w.put("wifiBssid", g.wifiBssid).put("wifiIpAddress", g.wifiIpAddress);
  // These four are plain integers, so a fresh gateway writes them all as 0.
  w.put("isWifiConfigured", g.isWifiConfigured).put("isMqttConfigured", g.isMqttConfigured);
  w.put("isTestCompleted", g.isTestCompleted).put("gatewayStatus", g.gatewayStatus);
  w.put("deviceId", g.deviceId).put("uuid", g.uuid).put("roomUid", g.roomUid).put("floorUid", g.floorUid);
  w.put("userUid", g.userUid).put("placeUid", g.placeUid).put("smartDeviceUid", g.smartDeviceUid);
  w.put("active", g.active).put("mqttUrl", g.mqttUrl).put("mqttPort", g.mqttPort);
  w.put("mqttUserName", g.mqttUserName).put("mqttPassword", g.mqttPassword).put("macAddress", g.macAddress);
  w.put("deviceMetaUid", g.deviceMetaUid).put("hubDeviceUid2", g.hubDeviceUid2);
  w.put("hubDeviceUid", g.hubDeviceUid).put("hubName", g.hubName);
  return w.take();
}

// The Wi-Fi fan's room and floor names are written as plain stored fields next to their uids.
Json toJson(const WifiFan& f) {
  Writer w;
  w.put("id", f.id).put("name", f.name).put("dhmKey", f.dhmKey).put("macAddress", f.macAddress);
  w.put("wifiSsid", f.wifiSsid).put("wifiBssid", f.wifiBssid).put("wifiIpAddress", f.wifiIpAddress);
  w.put("wifiFanStatus", f.wifiFanStatus).put("deviceId", f.deviceId).put("uuid", f.uuid);
  w.put("roomUid", f.roomUid).put("floorUid", f.floorUid).put("userUid", f.userUid).put("placeUid", f.placeUid);
  w.put("roomName", f.roomName).put("floorName", f.floorName).put("smartDeviceUid", f.smartDeviceUid);
  w.put("active", f.active).put("mqttUrl", f.mqttUrl).put("mqttPort", f.mqttPort);
  w.put("mqttUserName", f.mqttUserName).put("mqttPassword", f.mqttPassword);
  w.put("userSetSpeed", f.userSetSpeed).put("speed", f.speed).put("isFavourite", f.isFavourite);
  w.put("recentUpdatedTime", f.recentUpdatedTime).put("isSynced", f.isSynced);
  w.put("deviceMetaUid", f.deviceMetaUid).put("hubDeviceUid", f.hubDeviceUid);
  w.put("hubDeviceUid2", f.hubDeviceUid2).put("hubName", f.hubName);
  return w.take();
}

// tenantUid is a plain string, so it is always written, as "" when the setting was empty. The -1
// no-reply markers are written as ordinary numbers.
Json toJson(const DeviceOpHistory& h) {
  Writer w;
  w.put("id", h.id).put("command", h.command).put("currentState", h.currentState).put("deviceUid", h.deviceUid);
  w.put("userUid", h.userUid).put("placeUid", h.placeUid).put("deviceName", h.deviceName);
  w.put("placeName", h.placeName).put("isSynced", h.isSynced).put("type", h.type).put("tenantUid", h.tenantUid);
  w.put("respReceivedState", h.respReceivedState).put("respReceivedTime", h.respReceivedTime);
  w.put("commandSentTime", h.commandSentTime);
  return w.take();
}

}  // namespace ObjectMapper
