/*
 * Builds, on first request, one record map per cached model class, pairing each column of that
 * class's CacheSchema table with the field it holds and its encoding from CacheFields. Each map is
 * a function-local static that refers to the table, which is also static, so both last for the
 * whole process and each is built once, even when several threads ask first. A map's field order
 * sets the column order of its INSERT and bindings, but reading looks each column up by name in
 * the table, so the two orders need not agree. A column name the table lacks reads as NULL and
 * puts an unknown column in the INSERT.
 */
#include "cache/CacheRecords.hpp"

const CacheRecordMap<Place>& CacheRecords::place() {
  using F = CacheFields<Place>;
  // The list puts `name` before `description`, while the table stores `description` first. Writes
  // follow this list and reads go by name, so the difference does no harm; `description` fills
  // `descrip`.
  static const CacheRecordMap<Place> map(
      CacheSchema::place(),
      {F::integer("id", &Place::id), F::integer("status", &Place::status), F::text("uuid", &Place::uuid),
       F::text("userUid", &Place::userUid), F::text("templateUid", &Place::templateUid),
       F::text("name", &Place::name), F::text("description", &Place::descrip),
       F::real("createdTime", &Place::createdTime), F::real("modifiedTime", &Place::modifiedTime),
       F::text("createdOn", &Place::createdOn), F::text("modifiedOn", &Place::modifiedOn),
       F::text("createdBy", &Place::createdBy), F::text("submittedTime", &Place::submittedTime),
       F::integer("gwEnabled", &Place::gwEnabled)});
  // All 14 columns are written and read. Selecting `gwEnabled` relies on older files having been
  // given that column by the migration.
  return map;
}

const CacheRecordMap<Floor>& CacheRecords::floor() {
  using F = CacheFields<Floor>;
  // The 13 fields follow the table's own column order one for one.
  static const CacheRecordMap<Floor> map(
      CacheSchema::floors(),
      {F::integer("id", &Floor::id), F::text("uuid", &Floor::uuid), F::text("userUid", &Floor::userUid),
       F::text("facilityUid", &Floor::facilityUid), F::text("templateUid", &Floor::templateUid),
       F::text("name", &Floor::name), F::text("description", &Floor::descrip),
       F::real("createdTime", &Floor::createdTime), F::real("modifiedTime", &Floor::modifiedTime),
       F::text("createdOn", &Floor::createdOn), F::text("modifiedOn", &Floor::modifiedOn),
       F::text("createdBy", &Floor::createdBy), F::text("placeUid", &Floor::placeUid)});
  return map;
}

const CacheRecordMap<Room>& CacheRecords::room() {
  using F = CacheFields<Room>;
  // `isFavourite` is written as the text true or false. It is read back through
  // boolFromCacheString, which also accepts True and False, and any other text leaves `favourite`
  // empty.
  static const CacheRecordMap<Room> map(
      CacheSchema::room(),
      {F::integer("id", &Room::id), F::integer("status", &Room::status), F::text("uuid", &Room::uuid),
       F::text("userUid", &Room::userUid), F::text("floorUid", &Room::floorUid),
       F::text("facilityUid", &Room::facilityUid), F::text("name", &Room::name),
       F::integer("masterCount", &Room::masterCount), F::text("roomType", &Room::roomType),
       F::flag("isFavourite", &Room::favourite), F::text("placeUid", &Room::placeUid)});
  return map;
}

// Names all 39 columns of the table. `lattitude` fills `latitude` and `smartDeviceType` fills
// `deviceType`. `uuidHigh` and `uuidLow` use the real encoding, so a whole value such as 5 is
// stored as the text 5.0.
const CacheRecordMap<SmartDevice>& CacheRecords::switchboard() {
  using F = CacheFields<SmartDevice>;
  using S = SmartDevice;
  // The raw key bytes are never stored (the key is kept as text in
  // `strDmKey`), and the sync flag is written but left to the sync operations.
  static const CacheRecordMap<SmartDevice> map(
      CacheSchema::switchboards(),
      {F::integer("id", &S::id), F::integer("deviceHash", &S::deviceHash),
       F::integer("isAssociated", &S::isAssociated), F::integer("isFavourite", &S::isFavourite),
       F::integer("deviceId", &S::deviceId), F::text("name", &S::name), F::integer("appearance", &S::appearance),
       F::integer("modelHigh", &S::modelHigh), F::integer("modelLow", &S::modelLow),
       F::integer("authCode", &S::authCode), F::integer("model", &S::model), F::integer("placeId", &S::placeId),
       F::integer("refId", &S::refId), F::integer("numGroups", &S::numGroups),
       F::integer("databaseId", &S::databaseId), F::real("uuidHigh", &S::uuidHigh), F::real("uuidLow", &S::uuidLow),
       F::alwaysNull("dmKey"), F::text("strDmKey", &S::strDmKey), F::integer("associated", &S::associated),
       F::text("uid", &S::uid), F::text("roomUid", &S::roomUid), F::text("facilityUid", &S::facilityUid),
       F::text("floorUid", &S::floorUid), F::text("placeUid", &S::placeUid),
       F::text("smartDeviceType", &S::deviceType), F::integer("active", &S::active), F::text("uuid", &S::uuid),
       F::text("hardwareUid", &S::hardwareUid), F::writeOnly(F::integer("isSynced", &S::isSynced)),
       F::text("deviceMetaUid", &S::deviceMetaUid), F::text("lattitude", &S::latitude),
       F::text("longitude", &S::longitude), F::text("mobileModel", &S::mobileModel),
       F::text("mobileOsVersion", &S::mobileOsVersion), F::text("mobileMfr", &S::mobileMfr),
       F::integer("apmodeStatus", &S::apmodeStatus), F::text("rssi", &S::rssi), F::text("wifiConn", &S::wifiConn)});
  return map;
}

// `status` is the only required field. A status of 3 binds the enciphered text 3, and a status
// that deciphers to no integer loads as 0 instead of staying empty.
const CacheRecordMap<Device>& CacheRecords::device() {
  using F = CacheFields<Device>;
  // The table keeps no `active`: a load read back has the 1 of a new Device.
  static const CacheRecordMap<Device> map(
      CacheSchema::devices(),
      {F::integer("id", &Device::id), F::required("status", &Device::status), F::text("name", &Device::name),
       F::integer("deviceId", &Device::deviceId), F::integer("resourceid", &Device::resourceid),
       F::integer("identifier", &Device::identifier), F::text("switchboardUid", &Device::switchboardUid),
       F::text("roomUid", &Device::roomUid), F::text("facilityUid", &Device::facilityUid),
       F::text("floorUid", &Device::floorUid), F::integer("ordinal", &Device::ordinal),
       F::text("uuid", &Device::uuid), F::text("deviceType", &Device::deviceType),
       F::flag("isFavourite", &Device::favourite), F::text("placeUid", &Device::placeUid)});
  return map;
}

const CacheRecordMap<SmartBatten>& CacheRecords::batten() {
  using F = CacheFields<SmartBatten>;
  using B = SmartBatten;
  // The 15 fields match the table's columns. `isFavourite` is an integer here, not the true/false
  // text that rooms and devices use.
  static const CacheRecordMap<SmartBatten> map(
      CacheSchema::battens(),
      {F::integer("id", &B::id), F::integer("intensity", &B::intensity), F::integer("dimming", &B::dimming),
       F::integer("warmWhite", &B::warmWhite), F::integer("coolWhite", &B::coolWhite), F::text("name", &B::name),
       F::integer("deviceId", &B::deviceId), F::integer("isFavourite", &B::isFavourite),
       F::text("placeUid", &B::placeUid), F::text("floorUid", &B::floorUid), F::text("roomUid", &B::roomUid),
       F::text("smartDeviceUid", &B::smartDeviceUid), F::text("userUid", &B::userUid), F::text("uuid", &B::uuid),
       F::integer("active", &B::active)});
  return map;
}

const CacheRecordMap<SmartFan>& CacheRecords::fan() {
  using F = CacheFields<SmartFan>;
  // Same shape as the batten map without the light levels: all 13 columns of `fans`, each written
  // and read.
  static const CacheRecordMap<SmartFan> map(
      CacheSchema::fans(),
      {F::integer("id", &SmartFan::id), F::integer("userSetSpeed", &SmartFan::userSetSpeed),
       F::integer("speed", &SmartFan::speed), F::text("name", &SmartFan::name),
       F::integer("deviceId", &SmartFan::deviceId), F::integer("isFavourite", &SmartFan::isFavourite),
       F::text("placeUid", &SmartFan::placeUid), F::text("floorUid", &SmartFan::floorUid),
       F::text("roomUid", &SmartFan::roomUid), F::text("smartDeviceUid", &SmartFan::smartDeviceUid),
       F::text("userUid", &SmartFan::userUid), F::text("uuid", &SmartFan::uuid),
       F::integer("active", &SmartFan::active)});
  return map;
}

// `id` is left out of the INSERT, so the table's autoincrementing key assigns it, and it is read
// back without deciphering. The table's `deviceUid` and `isFavourite` are named by neither writer
// nor reader, so a new row has them NULL. When a row with the same `smartDeviceUid` is replaced,
// its replacement gets a new id. The four required flags always bind a value, as their NOT NULL
// columns demand.
const CacheRecordMap<GatewayDevice>& CacheRecords::gateway() {
  using F = CacheFields<GatewayDevice>;
  using G = GatewayDevice;
  static const CacheRecordMap<GatewayDevice> map(
      CacheSchema::gateway(),
      {F::rowId("id", &G::id), F::text("deviceName", &G::name), F::text("dhmKey", &G::dhmKey),
       F::text("ssid", &G::wifiSsid), F::text("bssid", &G::wifiBssid), F::text("ipaddress", &G::wifiIpAddress),
       F::required("isWifiConfigured", &G::isWifiConfigured), F::required("isMqttConfigured", &G::isMqttConfigured),
       F::required("isTestCompeleted", &G::isTestCompleted), F::required("gatewayStatus", &G::gatewayStatus),
       F::integer("deviceId", &G::deviceId), F::text("uuid", &G::uuid), F::text("roomUid", &G::roomUid),
       F::text("floorUid", &G::floorUid), F::text("userUid", &G::userUid), F::text("placeUid", &G::placeUid),
       F::text("smartDeviceUid", &G::smartDeviceUid), F::integer("active", &G::active),
       F::text("mqttUrl", &G::mqttUrl), F::text("mqttPort", &G::mqttPort), F::text("mqttUserName", &G::mqttUserName),
       F::text("mqttPassword", &G::mqttPassword), F::text("gatewayMacAddress", &G::macAddress),
       F::text("deviceMetaUid", &G::deviceMetaUid), F::text("hubDeviceUid", &G::hubDeviceUid),
       F::text("hubName", &G::hubName), F::text("secondaryKey", &G::hubDeviceUid2)});
  return map;
}

const CacheRecordMap<WifiFan>& CacheRecords::wifiFan() {
  using F = CacheFields<WifiFan>;
  using W = WifiFan;
  // Built like the gateway map: the key comes from autoincrement, and `wifiFanDeviceStatus` always
  // binds a value. The table's `url` and `isFavourite` are never named. Unlike the switchboard
  // map, `isSynced` is both written and read here.
  static const CacheRecordMap<WifiFan> map(
      CacheSchema::wifiFan(),
      {F::rowId("id", &W::id), F::text("deviceName", &W::name), F::text("dhmKey", &W::dhmKey),
       F::text("ssid", &W::wifiSsid), F::text("bssid", &W::wifiBssid), F::text("macAddress", &W::macAddress),
       F::text("ipaddress", &W::wifiIpAddress), F::required("wifiFanDeviceStatus", &W::wifiFanStatus),
       F::integer("deviceId", &W::deviceId), F::text("uuid", &W::uuid), F::text("roomUid", &W::roomUid),
       F::text("floorUid", &W::floorUid), F::text("userUid", &W::userUid), F::text("placeUid", &W::placeUid),
       F::text("smartDeviceUid", &W::smartDeviceUid), F::integer("active", &W::active),
       F::text("mqttUrl", &W::mqttUrl), F::text("mqttPort", &W::mqttPort), F::text("mqttUserName", &W::mqttUserName),
       F::text("mqttPassword", &W::mqttPassword), F::integer("userSetSpeed", &W::userSetSpeed),
       F::integer("speed", &W::speed), F::real("recentUpdatedTime", &W::recentUpdatedTime),
       F::integer("isSynced", &W::isSynced), F::text("deviceMetaUid", &W::deviceMetaUid),
       F::text("hubDeviceUid", &W::hubDeviceUid), F::text("hubName", &W::hubName),
       F::text("secondaryKey", &W::hubDeviceUid2)});
  return map;
}
