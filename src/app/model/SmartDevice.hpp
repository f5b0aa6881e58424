#pragma once
// One mesh node or smart product in a room: a switch board with its loads, or
// the holder of battens, fans, the gateway or Wi-Fi fans. It owns the records
// of its five lists; it refers to its room, floor and place by uid only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

struct Device;
class SmartBatten;
class SmartFan;
class GatewayDevice;
class WifiFan;

struct SmartDevice {
  std::optional<int64_t> id;
  std::optional<int64_t> deviceHash;
  std::optional<int64_t> isAssociated;
  std::optional<int64_t> isFavourite;
  std::optional<int64_t> deviceId;  // mesh address commands are sent to
  std::optional<std::string> name;
  std::optional<int64_t> appearance;
  std::optional<int64_t> modelHigh;
  std::optional<int64_t> modelLow;
  std::optional<int64_t> authCode;
  std::optional<int64_t> model;
  std::optional<int64_t> placeId;
  std::optional<int64_t> refId;
  std::optional<int64_t> numGroups;
  std::optional<int64_t> databaseId;
  std::optional<double> uuidHigh;  // upper half of the 128-bit UUID, as a real
  std::optional<double> uuidLow;
  std::optional<platform::Bytes> dmKey;
  std::optional<std::string> strDmKey;
  std::optional<int64_t> associated;
  std::optional<std::string> uid;  // the node's mesh UUID as text
  std::optional<std::string> roomUid;
  std::optional<std::string> facilityUid;
  std::optional<std::string> floorUid;
  std::vector<std::shared_ptr<::Device>> devices;  // the board's loads
  std::vector<std::shared_ptr<SmartBatten>> smartBattens;
  std::vector<std::shared_ptr<SmartFan>> smartFans;
  std::vector<std::shared_ptr<GatewayDevice>> smartGateways;
  std::vector<std::shared_ptr<WifiFan>> wifiFans;
  std::optional<std::string> placeUid;
  std::optional<std::string> deviceType;  // a kind text such as "SWITCH" or "GATEWAY"
  std::optional<int64_t> active = 1;
  std::optional<std::string> uuid;
  std::optional<std::string> hardwareUid;
  std::optional<int64_t> isSynced;
  std::optional<std::string> deviceMetaUid;
  std::optional<std::string> hubDeviceUid;
  std::optional<std::string> hubDeviceUid2;
  std::optional<std::string> hubName;
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::optional<std::string> mobileModel;
  std::optional<std::string> mobileOsVersion;
  std::optional<std::string> mobileMfr;
  std::optional<int64_t> apmodeStatus;
  std::optional<std::string> rssi;
  std::optional<std::string> wifiConn;
};
