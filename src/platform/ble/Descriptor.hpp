#pragma once
// A GATT descriptor of a characteristic (the stand-in for CBDescriptor): its
// UUID and the last value read. No radio backend reads descriptors, so none
// is reported yet; a peripheral's delegate may still take the callback.
#include <memory>
#include <utility>

#include "platform/Bytes.hpp"
#include "platform/ble/BleUUID.hpp"

namespace platform {

class Characteristic;

class Descriptor {
 public:
  Descriptor(BleUUID uuid, std::weak_ptr<Characteristic> characteristic)
      : uuid_(std::move(uuid)), characteristic_(std::move(characteristic)) {}

  const BleUUID& uuid() const { return uuid_; }
  const Bytes& value() const { return value_; }
  std::shared_ptr<Characteristic> characteristic() const { return characteristic_.lock(); }
  void setValue(Bytes value) { value_ = std::move(value); }

 private:
  BleUUID uuid_;
  std::weak_ptr<Characteristic> characteristic_;
  Bytes value_;
};

}  // namespace platform
