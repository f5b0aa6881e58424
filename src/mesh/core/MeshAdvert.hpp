#pragma once
// What the Bluetooth central hands the mesh library for one advertisement or
// one notified characteristic value.
//  - An advertisement: the advertisement data, with the advertising
//    peripheral (the central's "DIZ_PERIPHERAL").
//  - A notified value: the connectable flag set to NO, the peripheral
//    ("DIZ_PERIPHERAL"), the characteristic
//    ("DIZ_didUpdateValueForCharacteristic") and its value
//    ("DIZ_NotifiedValueForCharacteristic").
#include <memory>
#include <optional>

#include "platform/Bytes.hpp"
#include "platform/ble/AdvertisementData.hpp"

namespace platform {
class Characteristic;
class Peripheral;
}  // namespace platform

struct MeshAdvert {
  platform::AdvertisementData advertisement;
  std::shared_ptr<platform::Peripheral> peripheral;
  std::shared_ptr<platform::Characteristic> updatedCharacteristic;
  std::optional<platform::Bytes> notifiedValue;

  bool isNotification() const { return peripheral && updatedCharacteristic && notifiedValue.has_value(); }

  static MeshAdvert notification(std::shared_ptr<platform::Peripheral> peripheral,
                                 std::shared_ptr<platform::Characteristic> characteristic, platform::Bytes value) {
    MeshAdvert advert;
    advert.advertisement.isConnectable = false;
    advert.peripheral = std::move(peripheral);
    advert.updatedCharacteristic = std::move(characteristic);
    advert.notifiedValue = std::move(value);
    return advert;
  }
};
