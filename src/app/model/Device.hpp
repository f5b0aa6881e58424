#pragma once
// One load of a switch board: one switch channel that a user turns on or off.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/BleDevice.hpp"

struct Device : BleDevice {
  std::optional<int64_t> id;
  int64_t status = 0;  // 1 on, 0 off
  std::optional<std::string> name;
  std::optional<int64_t> deviceId;  // the switch board's mesh device id
  std::optional<int64_t> resourceid;
  std::optional<int64_t> identifier;  // the channel's bit, see switchBitMask
  std::optional<std::string> switchboardUid;
  std::optional<std::string> roomUid;
  std::optional<std::string> facilityUid;
  std::optional<std::string> floorUid;
  std::optional<int64_t> ordinal;  // channel number 1 to 8
  std::optional<std::string> uuid;
  std::optional<std::string> deviceType;
  std::optional<bool> favourite;
  std::optional<std::string> placeUid;
  std::optional<int64_t> active = 1;
  bool isSwitchBusy = false;

  std::string deviceName() const override { return name.value_or(""); }
  int64_t bleDeviceId() const override { return deviceId.value_or(0); }
  std::string deviceUuid() const override { return uuid.value_or(""); }
};

// A socket load. Declared with the data model; nothing builds, reads or sends it.
struct DevicesSocket {
  std::optional<int64_t> id;
  int64_t status = 0;
  std::optional<std::string> name;
  std::optional<int64_t> deviceId;
  std::optional<int64_t> createdTime;
  std::optional<std::string> switchboardUid;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<int64_t> ordinal;
  std::optional<std::string> uuid;
  std::optional<std::string> deviceType;
  std::optional<bool> favourite;
  std::optional<std::string> placeUid;
};
