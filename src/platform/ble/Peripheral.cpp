/*
 * Wraps one remote device's GATT session over a BleRadio. Discovery requests and writes go
 * straight to the radio. The discovered layout is kept in gatt_, with Service and Characteristic
 * objects built from it and reused by UUID across rediscoveries. Delegate callbacks are posted to
 * the main run loop through weak pointers, so they are skipped if the peripheral or service is
 * gone.
 */
#include "platform/ble/Peripheral.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"

namespace platform {
namespace {

// A missing or empty filter accepts every UUID; otherwise only listed ones pass, so filter {A}
// rejects B.
bool wanted(const std::optional<std::vector<BleUUID>>& filter, const BleUUID& uuid) {
  return !filter || filter->empty() || std::find(filter->begin(), filter->end(), uuid) != filter->end();
}

}  // namespace

Peripheral::Peripheral(std::string identifier, std::shared_ptr<BleRadio> radio)
    : identifier_(std::move(identifier)), radio_(std::move(radio)) {}

void Peripheral::discoverServices(const std::optional<std::vector<BleUUID>>& serviceUUIDs) {
  if (state_ != PeripheralState::Connected) return;
  // Only the filter is stored here; the radio is asked for every service.
  wantedServices_ = serviceUUIDs;
  radio_->discoverServices(identifier_);
}

void Peripheral::discoverCharacteristics(const std::optional<std::vector<BleUUID>>& characteristicUUIDs,
                                         const std::shared_ptr<Service>& service) {
  if (state_ != PeripheralState::Connected || !service) return;
  // The layout comes from the last service report, not from the radio, so this completes without a
  // radio round trip.
  auto info = std::find_if(gatt_.begin(), gatt_.end(), [&](const GattServiceInfo& s) { return s.uuid == service->uuid(); });
  std::vector<std::shared_ptr<Characteristic>> list;
  // A service absent from gatt_ ends up with no characteristics, and the callback still reports no
  // error.
  if (info != gatt_.end()) {
    for (const auto& c : info->characteristics) {
      if (!wanted(characteristicUUIDs, c.uuid)) continue;
      // Keep the objects already handed out for the same characteristic.
      auto existing = service->characteristic(c.uuid);
      list.push_back(existing ? existing : std::make_shared<Characteristic>(c.uuid, c.properties, service));
    }
  }
  service->setCharacteristics(std::move(list));
  // shared_from_this requires the peripheral to be owned by a shared_ptr.
  std::weak_ptr<Peripheral> weakSelf = shared_from_this();
  std::weak_ptr<Service> weakService = service;
  RunLoop::main().post([weakSelf, weakService] {
    auto self = weakSelf.lock();
    auto svc = weakService.lock();
    if (self && svc && self->delegate_) self->delegate_->didDiscoverCharacteristicsForService(*self, *svc, std::nullopt);
  });
}

void Peripheral::writeValue(ByteView data, const Characteristic& characteristic, WriteType) {
  if (state_ != PeripheralState::Connected) return;
  auto service = characteristic.service();
  if (!service) return;
  // Every write goes out without response, whatever WriteType is passed.
  radio_->writeWithoutResponse(identifier_, service->uuid(), characteristic.uuid(), data);
}

void Peripheral::setNotifyValue(bool enabled, const Characteristic& characteristic) {
  if (state_ != PeripheralState::Connected) return;
  auto service = characteristic.service();
  if (!service) return;
  radio_->setNotify(identifier_, service->uuid(), characteristic.uuid(), enabled);
}

void Peripheral::readRSSI() {
  if (state_ != PeripheralState::Connected) return;
  radio_->readRSSI(identifier_);
}

std::shared_ptr<Characteristic> Peripheral::findCharacteristic(const BleUUID& service,
                                                               const BleUUID& characteristic) const {
  // Returns the first matching characteristic; a service with the right UUID but lacking it lets
  // the search go on.
  for (const auto& s : services_)
    if (s->uuid() == service)
      if (auto c = s->characteristic(characteristic)) return c;
  return nullptr;
}

void Peripheral::setState(PeripheralState state) {
  state_ = state;
  // A link that ended takes its attribute handles with it.
  if (state == PeripheralState::Disconnected) {
    services_.clear();
    gatt_.clear();
  }
}

void Peripheral::takeServices(const std::vector<GattServiceInfo>& infos,
                              const std::optional<std::vector<BleUUID>>& filter) {
  std::vector<std::shared_ptr<Service>> list;
  // The layout is rebuilt from the filtered report, so services not in it disappear from both
  // lists.
  gatt_.clear();
  for (const auto& info : infos) {
    if (!wanted(filter, info.uuid)) continue;
    gatt_.push_back(info);
    auto existing = std::find_if(services_.begin(), services_.end(),
                                 [&](const std::shared_ptr<Service>& s) { return s->uuid() == info.uuid; });
    // Reusing the existing Service keeps pointers that callers hold valid across rediscovery.
    list.push_back(existing != services_.end() ? *existing : std::make_shared<Service>(info.uuid, weak_from_this()));
  }
  services_ = std::move(list);
}

}  // namespace platform
