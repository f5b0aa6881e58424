#pragma once
// A GATT characteristic of a connected peripheral (the stand-in for
// CBCharacteristic). Its value is the last one read or notified.
#include <memory>
#include <utility>

#include "platform/Bytes.hpp"
#include "platform/ble/BleUUID.hpp"

namespace platform {

class Service;

// Characteristic property bits, as the attribute protocol numbers them.
enum CharacteristicProperty : uint8_t {
  kPropertyRead = 0x02,
  kPropertyWriteWithoutResponse = 0x04,
  kPropertyWrite = 0x08,
  kPropertyNotify = 0x10,
};

class Characteristic {
 public:
  Characteristic(BleUUID uuid, uint8_t properties, std::weak_ptr<Service> service)
      : uuid_(std::move(uuid)), properties_(properties), service_(std::move(service)) {}

  const BleUUID& uuid() const { return uuid_; }
  uint8_t properties() const { return properties_; }
  const Bytes& value() const { return value_; }
  bool isNotifying() const { return notifying_; }
  std::shared_ptr<Service> service() const { return service_.lock(); }

  // Set by the central as values and notification states arrive.
  void setValue(Bytes value) { value_ = std::move(value); }
  void setNotifying(bool on) { notifying_ = on; }

 private:
  BleUUID uuid_;
  uint8_t properties_;
  std::weak_ptr<Service> service_;
  Bytes value_;
  bool notifying_ = false;
};

}  // namespace platform
