#pragma once
// A fan that joins the home Wi-Fi network itself and is controlled through the
// cloud. `macAddress` ties cloud replies and live status to the record.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/SmartDeviceObject.hpp"

class WifiFan : public SmartDeviceObject {
 public:
  std::optional<int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> dhmKey;
  std::optional<std::string> macAddress;
  std::optional<std::string> wifiSsid;
  std::optional<std::string> wifiBssid;
  std::optional<std::string> wifiIpAddress;
  int64_t wifiFanStatus = 0;  // 1 once the fan is configured onto the home network
  std::optional<int64_t> deviceId;
  std::optional<std::string> uuid;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<std::string> userUid;
  std::optional<std::string> placeUid;
  std::optional<std::string> roomName;
  std::optional<std::string> floorName;
  std::optional<std::string> smartDeviceUid;
  std::optional<int64_t> active = 1;
  std::optional<std::string> mqttUrl;
  std::optional<std::string> mqttPort;
  std::optional<std::string> mqttUserName;
  std::optional<std::string> mqttPassword;
  std::optional<int64_t> userSetSpeed = 0;  // speed level 1 to 5
  std::optional<int64_t> speed = 0;         // 100 on, 0 off
  std::optional<int64_t> isFavourite;
  std::optional<double> recentUpdatedTime;  // last live status showing it connected
  std::optional<int64_t> isSynced;
  std::optional<std::string> deviceMetaUid;
  std::optional<std::string> hubDeviceUid;
  std::optional<std::string> hubDeviceUid2;
  std::optional<std::string> hubName;

  std::optional<std::string> identifier() const override { return macAddress; }
  DeviceType type() const override { return DeviceType::wifiFan; }
  std::string deviceName() const override { return name.value_or(""); }
  std::optional<std::string> smartDeviceuid() const override { return smartDeviceUid; }
  int64_t deviceStatus() const override { return speed && *speed >= 1 ? 1 : 0; }
  std::optional<std::string> devRoomName() const { return roomName; }
};
