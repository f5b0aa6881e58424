#pragma once
// The add-device screen's lists: a kind of device with its tiles. Plain values.
#include <optional>
#include <string>
#include <vector>

#include "app/model/DeviceKinds.hpp"

struct NewDevice {
  std::optional<std::string> name;
  std::optional<std::string> icon;
  bool isSelected = false;
  DeviceType type = DeviceType::light;
};

struct AddDevice {
  std::optional<std::string> deviceType;
  bool isSelected = false;
  std::vector<NewDevice> devicesList;
};
