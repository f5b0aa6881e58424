#pragma once
// A GATT service of a connected peripheral (the stand-in for CBService). Its
// characteristics are filled in by a characteristic discovery.
#include <memory>
#include <utility>
#include <vector>

#include "platform/ble/BleUUID.hpp"
#include "platform/ble/Characteristic.hpp"

namespace platform {

class Peripheral;

class Service {
 public:
  Service(BleUUID uuid, std::weak_ptr<Peripheral> peripheral) : uuid_(std::move(uuid)), peripheral_(std::move(peripheral)) {}

  const BleUUID& uuid() const { return uuid_; }
  bool isPrimary() const { return true; }
  const std::vector<std::shared_ptr<Characteristic>>& characteristics() const { return characteristics_; }
  std::shared_ptr<Peripheral> peripheral() const { return peripheral_.lock(); }

  void setCharacteristics(std::vector<std::shared_ptr<Characteristic>> list) { characteristics_ = std::move(list); }
  std::shared_ptr<Characteristic> characteristic(const BleUUID& uuid) const {
    for (const auto& c : characteristics_)
      if (c->uuid() == uuid) return c;
    return nullptr;
  }

 private:
  BleUUID uuid_;
  std::weak_ptr<Peripheral> peripheral_;
  std::vector<std::shared_ptr<Characteristic>> characteristics_;
};

}  // namespace platform
