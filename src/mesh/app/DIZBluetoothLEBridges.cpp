// The central's side of a bridge's link: connection, discovery of its mesh
// characteristics, notified values, RSSI reads and the end of the link.
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZBridgeRoaming.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Log.hpp"
#include "platform/ble/Characteristic.hpp"
#include "platform/ble/Service.hpp"

namespace {

// Uses the advertised name when there is one, otherwise the identifier, so every log line names
// the link.
std::string nameOf(const platform::Peripheral& p) { return p.name().value_or(p.identifier()); }

}  // namespace

void DIZBluetoothLE::didConnectPeripheral(platform::CentralManager&,
                                          const std::shared_ptr<platform::Peripheral>& peripheral) {
  log("did connect peripheral " + nameOf(*peripheral));
  // The peripheral is recorded before discovery so that didDisconnectPeripheral, which ignores
  // unrecorded peripherals, still handles a drop during discovery.
  insertPeripheral(connectedPeripherals_, peripheral);
  connectedPeripheral_ = peripheral;
  // The delegate is set before discovery starts so the discovery callbacks arrive here.
  peripheral->setDelegate(this);
  peripheral->discoverServices();
  // The bridge-connected notification is posted only when the delegate answers
  // respondsToDidConnectBridge.
  if (bleDelegate_ && bleDelegate_->respondsToDidConnectBridge()) {
    bleDelegate_->didConnectBridge(*peripheral);
    platform::NotificationCenter::defaultCenter().post(kBridgeConnectedNotification);
  }
  // Roaming moves the peripheral from connecting to connected, which frees its slot in the
  // connect-mode count.
  DIZBridgeRoaming::sharedInstance().connectedPeripheral(peripheral);
  log("BRIDGE CONNECTED " + nameOf(*peripheral));
  // Announced once the mesh library can send through it (discovery below).
  unannouncedBridges_.insert(peripheral->identifier());
  if (bleDelegate_) bleDelegate_->discoveredBridge();
}

void DIZBluetoothLE::didDisconnectPeripheral(platform::CentralManager&,
                                             const std::shared_ptr<platform::Peripheral>& peripheral,
                                             const std::optional<platform::Error>&) {
  // A peripheral that this class never saw connect is ignored, so the mesh library, connectivity
  // and roaming hear nothing about it.
  if (!containsPeripheral(connectedPeripherals_, *peripheral)) return;
  connectedPeripherals_.erase(peripheral->identifier());
  unannouncedBridges_.erase(peripheral->identifier());
  MeshServiceApi::sharedInstance().disconnectBridge(peripheral);
  log("BRIDGE DISCONNECTED : " + nameOf(*peripheral));
  // Connectivity is told only when the last connected bridge is gone.
  if (connectedPeripherals_.empty() && connectivity_) connectivity_->bridgeDisconnected();
  DIZBridgeRoaming::sharedInstance().disconnectedPeripheral(peripheral);
}

void DIZBluetoothLE::didDiscoverServices(platform::Peripheral& peripheral, const std::optional<platform::Error>& error) {
  // A discovery result for a link that has since dropped is ignored.
  if (error || peripheral.state() != platform::PeripheralState::Connected) return;
  // Passing nullopt asks for every characteristic of each service.
  for (const auto& service : peripheral.services()) peripheral.discoverCharacteristics(std::nullopt, service);
}

void DIZBluetoothLE::didDiscoverCharacteristicsForService(platform::Peripheral& peripheral, platform::Service& service,
                                                          const std::optional<platform::Error>& error) {
  if (error) return;
  // The peripheral must be owned by a shared_ptr, because the mesh API and roaming keep shared
  // references to it.
  auto shared = peripheral.shared_from_this();
  const auto listenMode = static_cast<int>(ZUZozevSettings::sharedInstance().getBleListenMode());
  // This runs for every service whose characteristics arrive, passing the listen mode as it is at
  // that moment.
  MeshServiceApi::sharedInstance().connectBridge(shared, listenMode);
  const platform::BleUUID notifyUuid(kMeshSimNotifyCharacteristic);
  for (const auto& c : service.characteristics())
    if (c->uuid() == notifyUuid) subscribeToMeshSimNotifyChar(peripheral, *c);
  CBPeripheralInfo::of(peripheral).isBridgeService = true;
  if (bleDelegate_) bleDelegate_->didConnectBridge(peripheral);
  DIZBridgeRoaming::sharedInstance().connectedPeripheral(shared);
  // The bridge now carries mesh messages and its answers are subscribed to.
  if (unannouncedBridges_.erase(peripheral.identifier()) && connectivity_) connectivity_->bridgeConected();
}

void DIZBluetoothLE::didUpdateNotificationStateForCharacteristic(platform::Peripheral& peripheral,
                                                                 platform::Characteristic& characteristic,
                                                                 const std::optional<platform::Error>& error) {
  log(std::string(error ? "Can't subscribe" : "Did subscribe") + " for notification to " +
      characteristic.uuid().uuidString() + " of " + nameOf(peripheral));
}

void DIZBluetoothLE::didUpdateValueForCharacteristic(platform::Peripheral& peripheral,
                                                     platform::Characteristic& characteristic,
                                                     const std::optional<platform::Error>&) {
  // A characteristic with no service is dropped.
  auto service = characteristic.service();
  if (!service) return;
  // The notified value is wrapped as a notification advert from this bridge, with its service's
  // matching characteristic, and handed to the mesh library.
  MeshServiceApi::sharedInstance().processMeshAdvert(
      MeshAdvert::notification(peripheral.shared_from_this(), service->characteristic(characteristic.uuid()),
                               characteristic.value()),
      std::nullopt);
}

void DIZBluetoothLE::didReadRSSI(platform::Peripheral& peripheral, int rssi,
                                 const std::optional<platform::Error>& error) {
  // A failed read leaves the last value, which the roaming samples again.
  if (error) return;
  // The stored value is what DIZBridgeRoaming::measure samples on its next tick.
  CBPeripheralInfo::of(peripheral).rssi = rssi;
  // Observers receive the RSSI as text together with the peripheral's identifier.
  platform::NotificationCenter::defaultCenter().post(
      kUpdateRssiNotification, {{"RSSI", std::to_string(rssi)}, {"identifier", peripheral.identifier()}});
}

void DIZBluetoothLE::logStoredRssi(const platform::Peripheral& peripheral) {
  const auto& rssi = CBPeripheralInfo::of(peripheral).rssi;
  // Prints "(null)" while no RSSI has been stored for the peripheral.
  log("pheripheral rssi " + (rssi ? std::to_string(*rssi) : std::string("(null)")));
}

void DIZBluetoothLE::peripheralDidUpdateRSSI(platform::Peripheral& peripheral, const std::optional<platform::Error>&) {
  logStoredRssi(peripheral);
  if (containsPeripheral(connectedPeripherals_, peripheral)) logStoredRssi(peripheral);
  if (bleDelegate_) bleDelegate_->discoveredBridge();
}

void DIZBluetoothLE::didUpdateValueForDescriptor(platform::Peripheral& peripheral, platform::Descriptor&,
                                                 const std::optional<platform::Error>&) {
  logStoredRssi(peripheral);
}
