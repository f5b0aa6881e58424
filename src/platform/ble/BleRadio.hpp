#pragma once
// The narrow interface between the Bluetooth central and whatever radio sits
// under it. The central (CentralManager) turns these calls and events into
// the platform's objects, states and delegate calls; a backend only moves
// bytes and reports what happened. The simulated radio of sim/radio is the
// backend of the tests and the launcher.
//
// Peripherals are named by an identifier text that stays the same for as long
// as the radio knows the device. Every event is reported on the main thread
// (the run loop), never from inside the call that caused it.
#include <memory>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/ble/AdvertisementData.hpp"
#include "platform/ble/BleUUID.hpp"

namespace platform {

// The central's power states, numbered as the platform numbers them.
enum class CentralManagerState : int {
  Unknown = 0,
  Resetting = 1,
  Unsupported = 2,
  Unauthorized = 3,
  PoweredOff = 4,
  PoweredOn = 5,
};

struct GattCharacteristicInfo {
  BleUUID uuid;
  uint8_t properties = 0;  // CharacteristicProperty bits
};

struct GattServiceInfo {
  BleUUID uuid;
  std::vector<GattCharacteristicInfo> characteristics;
};

// What a radio reports to the central attached to it.
class BleRadioListener {
 public:
  virtual ~BleRadioListener() = default;
  virtual void radioDidUpdateState(CentralManagerState state) = 0;
  virtual void radioDidReceiveAdvertisement(const std::string& peripheralId, const std::string& name,
                                            const AdvertisementData& data, int rssi) = 0;
  virtual void radioDidConnect(const std::string& peripheralId) = 0;
  virtual void radioDidFailToConnect(const std::string& peripheralId) = 0;
  // A link ended: cancelled by the central or lost.
  virtual void radioDidDisconnect(const std::string& peripheralId, bool cancelledByCentral) = 0;
  virtual void radioDidDiscoverServices(const std::string& peripheralId, const std::vector<GattServiceInfo>& services,
                                        bool ok) = 0;
  virtual void radioDidUpdateNotificationState(const std::string& peripheralId, const BleUUID& service,
                                               const BleUUID& characteristic, bool enabled, bool ok) = 0;
  virtual void radioDidUpdateValue(const std::string& peripheralId, const BleUUID& service,
                                   const BleUUID& characteristic, const Bytes& value) = 0;
  virtual void radioDidReadRSSI(const std::string& peripheralId, int rssi, bool ok) = 0;
};

class BleRadio {
 public:
  virtual ~BleRadio() = default;

  // One central listens at a time; attaching another replaces it. Detaching
  // the current listener stops its scan and drops its links.
  virtual void attach(BleRadioListener* listener) = 0;
  virtual void detach(BleRadioListener* listener) = 0;
  virtual CentralManagerState state() const = 0;

  // Scanning reports every advertisement heard; the central filters.
  virtual void startScan() = 0;
  virtual void stopScan() = 0;

  virtual void connect(const std::string& peripheralId) = 0;
  virtual void cancelConnection(const std::string& peripheralId) = 0;
  virtual void discoverServices(const std::string& peripheralId) = 0;
  // Takes the bytes at once; nothing is reported back.
  virtual void writeWithoutResponse(const std::string& peripheralId, const BleUUID& service,
                                    const BleUUID& characteristic, ByteView value) = 0;
  virtual void setNotify(const std::string& peripheralId, const BleUUID& service, const BleUUID& characteristic,
                         bool enabled) = 0;
  virtual void readRSSI(const std::string& peripheralId) = 0;

  // The radio that new centrals use. Until one is set, centrals find a radio
  // that stays unsupported.
  static void setShared(std::shared_ptr<BleRadio> radio);
  static std::shared_ptr<BleRadio> shared();
};

}  // namespace platform
