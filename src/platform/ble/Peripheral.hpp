#pragma once
// A remote peripheral as the central sees it (the stand-in for CBPeripheral):
// its link state, its discovered services and the GATT operations the mesh
// needs: discovery, writes without response, notifications and RSSI reads
// (each read reported twice: didReadRSSI, then peripheralDidUpdateRSSI).
// Results reach the peripheral's delegate on the main thread, never from
// inside the call that asked for them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/ble/BleRadio.hpp"
#include "platform/ble/BleUUID.hpp"
#include "platform/ble/Characteristic.hpp"
#include "platform/ble/Descriptor.hpp"
#include "platform/ble/Service.hpp"

namespace platform {

class Peripheral;
class CentralManager;

// Numbered as the platform numbers them.
enum class PeripheralState : int { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

// Error domain of the Bluetooth stand-in and the codes it uses.
inline constexpr const char* kBleErrorDomain = "CBErrorDomain";
enum BleErrorCode : int {
  kBleErrorUnknown = 0,
  kBleErrorConnectionTimeout = 6,
  kBleErrorPeripheralDisconnected = 7,
  kBleErrorConnectionFailed = 10,
};

// Optional callbacks: each does nothing unless overridden.
class PeripheralDelegate {
 public:
  virtual ~PeripheralDelegate() = default;
  virtual void didDiscoverServices(Peripheral&, const std::optional<Error>&) {}
  virtual void didDiscoverCharacteristicsForService(Peripheral&, Service&, const std::optional<Error>&) {}
  virtual void didUpdateNotificationStateForCharacteristic(Peripheral&, Characteristic&, const std::optional<Error>&) {}
  virtual void didUpdateValueForCharacteristic(Peripheral&, Characteristic&, const std::optional<Error>&) {}
  virtual void didReadRSSI(Peripheral&, int /*rssi*/, const std::optional<Error>&) {}
  // The older report of the same RSSI read, made right after didReadRSSI.
  virtual void peripheralDidUpdateRSSI(Peripheral&, const std::optional<Error>&) {}
  virtual void didUpdateValueForDescriptor(Peripheral&, Descriptor&, const std::optional<Error>&) {}
};

class Peripheral : public std::enable_shared_from_this<Peripheral> {
 public:
  enum class WriteType { WithoutResponse };

  Peripheral(std::string identifier, std::shared_ptr<BleRadio> radio);

  const std::string& identifier() const { return identifier_; }
  const std::optional<std::string>& name() const { return name_; }
  PeripheralState state() const { return state_; }
  const std::vector<std::shared_ptr<Service>>& services() const { return services_; }

  // Not owned; the delegate clears itself before it goes away.
  void setDelegate(PeripheralDelegate* delegate) { delegate_ = delegate; }
  PeripheralDelegate* delegate() const { return delegate_; }

  // Each does nothing unless the peripheral is connected.
  void discoverServices(const std::optional<std::vector<BleUUID>>& serviceUUIDs = std::nullopt);
  void discoverCharacteristics(const std::optional<std::vector<BleUUID>>& characteristicUUIDs,
                               const std::shared_ptr<Service>& service);
  void writeValue(ByteView data, const Characteristic& characteristic, WriteType type);
  void setNotifyValue(bool enabled, const Characteristic& characteristic);
  void readRSSI();

 private:
  friend class CentralManager;

  std::shared_ptr<Characteristic> findCharacteristic(const BleUUID& service, const BleUUID& characteristic) const;
  void setState(PeripheralState state);
  void setName(const std::string& name) { name_ = name; }
  void takeServices(const std::vector<GattServiceInfo>& infos, const std::optional<std::vector<BleUUID>>& wanted);

  std::string identifier_;
  std::shared_ptr<BleRadio> radio_;
  std::optional<std::string> name_;
  PeripheralState state_ = PeripheralState::Disconnected;
  PeripheralDelegate* delegate_ = nullptr;
  std::vector<std::shared_ptr<Service>> services_;
  std::vector<GattServiceInfo> gatt_;  // the layout the last discovery reported
  std::optional<std::vector<BleUUID>> wantedServices_;
};

}  // namespace platform
