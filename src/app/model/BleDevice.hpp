#pragma once
// The common view of an item in the device lists (a load or the gateway).
// Every member is computed on each read.
#include <cstdint>
#include <string>

class BleDevice {
 public:
  virtual ~BleDevice() = default;
  virtual std::string deviceName() const = 0;  // never absent: empty text instead
  virtual int64_t bleDeviceId() const = 0;     // 0 when the record has no device id
  virtual std::string deviceUuid() const = 0;  // never absent: empty text instead
};
