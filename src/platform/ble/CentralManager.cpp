/*
 * Turns raw radio events into peripheral objects, state changes and delegate calls for one
 * central. create() attaches the central to its radio as listener and posts the first state report
 * to the main run loop through a weak pointer, so a central destroyed before then gets no
 * callback. Peripherals are kept by identifier and made on first advertisement or connect. Each
 * radio event looks its peripheral up, drops events that don't fit its current state, updates that
 * state and then calls the central's or the peripheral's delegate.
 */
#include "platform/ble/CentralManager.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"

namespace platform {
namespace {

Error bleError(int code, const char* description) {
  return Error(kBleErrorDomain, code, {{"NSLocalizedDescription", description}});
}

// With no filter or an empty list, every advertisement passes. Otherwise one listed service UUID
// found in the filter is enough, and an advertisement without service UUIDs fails.
bool passesFilter(const std::optional<std::vector<BleUUID>>& filter, const AdvertisementData& data) {
  if (!filter || filter->empty()) return true;
  if (!data.serviceUUIDs) return false;
  for (const auto& uuid : *data.serviceUUIDs)
    if (std::find(filter->begin(), filter->end(), uuid) != filter->end()) return true;
  return false;
}

}  // namespace

std::shared_ptr<CentralManager> CentralManager::create(CentralManagerDelegate* delegate,
                                                       std::shared_ptr<BleRadio> radio) {
  std::shared_ptr<CentralManager> central(new CentralManager(delegate, std::move(radio)));
  central->radio_->attach(central.get());
  // The platform reports the first state after creation, on the main queue.
  std::weak_ptr<CentralManager> weak = central;
  RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->radioDidUpdateState(self->radio_->state());
  });
  return central;
}

CentralManager::CentralManager(CentralManagerDelegate* delegate, std::shared_ptr<BleRadio> radio)
    : delegate_(delegate), radio_(std::move(radio)) {}

// Detaching first keeps radio events from reaching a central being destroyed; then every
// peripheral it knew is marked Disconnected.
CentralManager::~CentralManager() {
  radio_->detach(this);
  for (auto& [id, p] : peripherals_) p->setState(PeripheralState::Disconnected);
}

void CentralManager::scanForPeripherals(const std::optional<std::vector<BleUUID>>& serviceUUIDs, ScanOptions options) {
  if (state_ != CentralManagerState::PoweredOn) return;
  scanFilter_ = serviceUUIDs;
  scanOptions_ = options;
  // Clearing the reported set on each call means a repeated scan call reports already-seen
  // peripherals again, even without duplicates.
  reportedThisScan_.clear();
  // The radio is told to start only when not already scanning; a second call just swaps the filter
  // and options.
  if (!scanning_) radio_->startScan();
  scanning_ = true;
}

void CentralManager::stopScan() {
  if (!scanning_) return;
  scanning_ = false;
  radio_->stopScan();
}

void CentralManager::connect(const std::shared_ptr<Peripheral>& peripheral) {
  if (!peripheral || state_ != CentralManagerState::PoweredOn) return;
  if (peripheral->state() != PeripheralState::Disconnected) return;
  // Registering here lets a peripheral never heard advertising still get its radioDidConnect,
  // which finds it with known().
  peripherals_[peripheral->identifier()] = peripheral;
  peripheral->setState(PeripheralState::Connecting);
  radio_->connect(peripheral->identifier());
}

void CentralManager::cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral) {
  if (!peripheral) return;
  switch (peripheral->state()) {
    case PeripheralState::Connecting:
    case PeripheralState::Connected:
      // Once Disconnecting, a late radioDidConnect is ignored, since that needs Connecting;
      // Disconnected comes from radioDidDisconnect.
      peripheral->setState(PeripheralState::Disconnecting);
      radio_->cancelConnection(peripheral->identifier());
      break;
    default:
      break;
  }
}

std::shared_ptr<Peripheral> CentralManager::peripheral(const std::string& identifier) const { return known(identifier); }

std::shared_ptr<Peripheral> CentralManager::known(const std::string& identifier) const {
  auto it = peripherals_.find(identifier);
  return it == peripherals_.end() ? nullptr : it->second;
}

std::shared_ptr<Peripheral> CentralManager::peripheralFor(const std::string& identifier) {
  // operator[] inserts an empty slot that is filled at once, so an identifier always maps to one
  // Peripheral object.
  auto& slot = peripherals_[identifier];
  if (!slot) slot = std::make_shared<Peripheral>(identifier, radio_);
  return slot;
}

void CentralManager::radioDidUpdateState(CentralManagerState state) {
  if (state == state_) return;
  state_ = state;
  if (state != CentralManagerState::PoweredOn) {
    // Power lost: the scan ends and every link with it.
    scanning_ = false;
    for (auto& [id, p] : peripherals_) p->setState(PeripheralState::Disconnected);
  }
  if (delegate_) delegate_->centralManagerDidUpdateState(*this);
}

void CentralManager::radioDidReceiveAdvertisement(const std::string& peripheralId, const std::string& name,
                                                  const AdvertisementData& data, int rssi) {
  if (!scanning_ || !passesFilter(scanFilter_, data)) return;
  // insert() returns false for an identifier already reported this scan, which drops the
  // advertisement; with allowDuplicates the set is neither checked nor filled.
  if (!scanOptions_.allowDuplicates && !reportedThisScan_.insert(peripheralId).second) return;
  auto peripheral = peripheralFor(peripheralId);
  if (!name.empty()) peripheral->setName(name);
  if (delegate_) delegate_->didDiscoverPeripheral(*this, peripheral, data, rssi);
}

void CentralManager::radioDidConnect(const std::string& peripheralId) {
  auto peripheral = known(peripheralId);
  if (!peripheral || peripheral->state() != PeripheralState::Connecting) return;
  peripheral->setState(PeripheralState::Connected);
  if (delegate_) delegate_->didConnectPeripheral(*this, peripheral);
}

void CentralManager::radioDidFailToConnect(const std::string& peripheralId) {
  auto peripheral = known(peripheralId);
  if (!peripheral || peripheral->state() != PeripheralState::Connecting) return;
  peripheral->setState(PeripheralState::Disconnected);
  if (delegate_)
    delegate_->didFailToConnectPeripheral(*this, peripheral, bleError(kBleErrorConnectionFailed, "Connection failed."));
}

void CentralManager::radioDidDisconnect(const std::string& peripheralId, bool cancelledByCentral) {
  auto peripheral = known(peripheralId);
  // Any state but Disconnected accepts the event, so a loss while Connecting or Disconnecting is
  // reported too; a cancel by the central carries no error.
  if (!peripheral || peripheral->state() == PeripheralState::Disconnected) return;
  peripheral->setState(PeripheralState::Disconnected);
  std::optional<Error> error;
  if (!cancelledByCentral)
    error = bleError(kBleErrorPeripheralDisconnected, "The specified device has disconnected from us.");
  if (delegate_) delegate_->didDisconnectPeripheral(*this, peripheral, error);
}

void CentralManager::radioDidDiscoverServices(const std::string& peripheralId,
                                              const std::vector<GattServiceInfo>& services, bool ok) {
  auto peripheral = known(peripheralId);
  // Results for a peripheral no longer Connected are dropped without telling its delegate.
  if (!peripheral || peripheral->state() != PeripheralState::Connected) return;
  std::optional<Error> error;
  if (ok)
    peripheral->takeServices(services, peripheral->wantedServices_);
  else
    error = bleError(kBleErrorUnknown, "Service discovery failed.");
  if (auto* d = peripheral->delegate()) d->didDiscoverServices(*peripheral, error);
}

void CentralManager::radioDidUpdateNotificationState(const std::string& peripheralId, const BleUUID& service,
                                                     const BleUUID& characteristic, bool enabled, bool ok) {
  auto peripheral = known(peripheralId);
  // Unlike value updates, notification-state and RSSI results are not gated on Connected, only on
  // the peripheral and characteristic being known.
  if (!peripheral) return;
  auto c = peripheral->findCharacteristic(service, characteristic);
  if (!c) return;
  std::optional<Error> error;
  if (ok)
    c->setNotifying(enabled);
  else
    error = bleError(kBleErrorUnknown, "Notification state could not be changed.");
  if (auto* d = peripheral->delegate()) d->didUpdateNotificationStateForCharacteristic(*peripheral, *c, error);
}

void CentralManager::radioDidUpdateValue(const std::string& peripheralId, const BleUUID& service,
                                         const BleUUID& characteristic, const Bytes& value) {
  auto peripheral = known(peripheralId);
  if (!peripheral || peripheral->state() != PeripheralState::Connected) return;
  auto c = peripheral->findCharacteristic(service, characteristic);
  if (!c) return;
  // The value is stored before the delegate runs, so the delegate reads the new value from the
  // characteristic.
  c->setValue(value);
  if (auto* d = peripheral->delegate()) d->didUpdateValueForCharacteristic(*peripheral, *c, std::nullopt);
}

void CentralManager::radioDidReadRSSI(const std::string& peripheralId, int rssi, bool ok) {
  auto peripheral = known(peripheralId);
  if (!peripheral) return;
  std::optional<Error> error;
  // On failure the rssi is still passed on as the radio gave it, together with the error.
  if (!ok) error = bleError(kBleErrorUnknown, "RSSI could not be read.");
  if (auto* d = peripheral->delegate()) d->didReadRSSI(*peripheral, rssi, error);
  // The first callback may have replaced the delegate.
  if (auto* d = peripheral->delegate()) d->peripheralDidUpdateRSSI(*peripheral, error);
}

}  // namespace platform
