#pragma once
// The read-only view through which device lists and set-up screens treat
// battens, fans, the gateway and Wi-Fi fans alike. Computed on every read.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/DeviceKinds.hpp"

class SmartDeviceObject {
 public:
  virtual ~SmartDeviceObject() = default;
  virtual std::optional<std::string> identifier() const = 0;
  virtual DeviceType type() const = 0;
  virtual std::string deviceName() const = 0;  // empty text when the record has no name
  virtual std::optional<std::string> smartDeviceuid() const = 0;
  virtual int64_t deviceStatus() const = 0;  // 1 on, 0 off
};

// The decimal text of a mesh device id; absent when the id is.
inline std::optional<std::string> decimalText(const std::optional<int64_t>& value) {
  if (!value) return std::nullopt;
  return std::to_string(*value);
}
