/*
 * Holds one mesh fan's record behind the shared device view, identified by the decimal text of
 * deviceId; its on/off state comes from the reported speed, not the chosen one.
 */
#pragma once
// A mesh fan.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/SmartDeviceObject.hpp"

class SmartFan : public SmartDeviceObject {
 public:
  std::optional<int64_t> id;
  std::optional<int64_t> userSetSpeed = 0;  // the speed the user chose
  std::optional<int64_t> speed = 0;         // the speed last reported
  std::optional<std::string> name;
  std::optional<int64_t> deviceId;
  std::optional<int64_t> isFavourite;
  std::optional<std::string> placeUid;
  std::optional<std::string> floorUid;
  std::optional<std::string> roomUid;
  std::optional<std::string> smartDeviceUid;
  std::optional<std::string> userUid;
  std::optional<std::string> uuid;
  std::optional<int64_t> active = 1;

  std::optional<std::string> identifier() const override { return decimalText(deviceId); }
  DeviceType type() const override { return DeviceType::fan; }
  std::string deviceName() const override { return name.value_or(""); }
  std::optional<std::string> smartDeviceuid() const override { return smartDeviceUid; }
  // Any reported speed of 1 or more is on; 0 (the default) or an absent speed reads as off,
  // whatever userSetSpeed holds.
  int64_t deviceStatus() const override { return speed && *speed >= 1 ? 1 : 0; }
};
