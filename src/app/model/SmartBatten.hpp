/*
 * Holds one mesh batten's record behind the shared device view: its identifier is the decimal text
 * of deviceId (12 gives "12"), and it is absent when deviceId is.
 */
#pragma once
// A dimmable mesh batten light. `dimming` is its on/off state as the screens
// use it: 0 on, 100 off.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/SmartDeviceObject.hpp"

class SmartBatten : public SmartDeviceObject {
 public:
  std::optional<int64_t> id;
  std::optional<int64_t> intensity = 0;
  // Starts at 100, so a new record reads as off.
  std::optional<int64_t> dimming = 100;
  std::optional<int64_t> warmWhite = 127;
  std::optional<int64_t> coolWhite = 127;
  std::optional<std::string> name;
  std::optional<int64_t> deviceId;
  std::optional<int64_t> isFavourite;
  std::optional<std::string> placeUid;
  std::optional<std::string> floorUid;
  std::optional<std::string> roomUid;
  std::optional<std::string> smartDeviceUid;
  std::optional<std::string> userUid;
  std::optional<int64_t> active = 1;
  std::optional<std::string> uuid;

  std::optional<std::string> identifier() const override { return decimalText(deviceId); }
  DeviceType type() const override { return DeviceType::batten; }
  std::string deviceName() const override { return name.value_or(""); }
  std::optional<std::string> smartDeviceuid() const override { return smartDeviceUid; }
  // Only a dimming of exactly 0 reads as on; 100, an absent value, or anything between, such as
  // 50, gives 0.
  int64_t deviceStatus() const override { return dimming && *dimming == 0 ? 1 : 0; }
};
