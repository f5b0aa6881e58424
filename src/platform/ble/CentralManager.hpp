#pragma once
// The phone's Bluetooth central role (the stand-in for CBCentralManager):
// power state, scanning with or without duplicate reports, connecting and
// cancelling, over a BleRadio backend. Created with create(); its delegate
// hears every event on the main thread.
//
// Scanning without duplicates reports each peripheral once per scan; with
// duplicates every advertisement heard is reported. A service filter keeps
// only advertisements that list one of the given service UUIDs.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/ble/AdvertisementData.hpp"
#include "platform/ble/BleRadio.hpp"
#include "platform/ble/Peripheral.hpp"

namespace platform {

class CentralManager;

// Optional callbacks: each does nothing unless overridden.
class CentralManagerDelegate {
 public:
  virtual ~CentralManagerDelegate() = default;
  virtual void centralManagerDidUpdateState(CentralManager&) {}
  virtual void didDiscoverPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&, const AdvertisementData&,
                                     int /*rssi*/) {}
  virtual void didConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&) {}
  virtual void didFailToConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&,
                                          const std::optional<Error>&) {}
  virtual void didDisconnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&,
                                       const std::optional<Error>&) {}
};

struct ScanOptions {
  bool allowDuplicates = false;
};

class CentralManager final : public BleRadioListener, public std::enable_shared_from_this<CentralManager> {
 public:
  // The state starts Unknown; the first state report follows on the main
  // queue. The delegate is not owned.
  static std::shared_ptr<CentralManager> create(CentralManagerDelegate* delegate,
                                                std::shared_ptr<BleRadio> radio = BleRadio::shared());
  ~CentralManager() override;
  CentralManager(const CentralManager&) = delete;
  CentralManager& operator=(const CentralManager&) = delete;

  CentralManagerState state() const { return state_; }
  bool isScanning() const { return scanning_; }
  void setDelegate(CentralManagerDelegate* delegate) { delegate_ = delegate; }
  CentralManagerDelegate* delegate() const { return delegate_; }

  // Does nothing unless powered on. A new call replaces the filter and options.
  void scanForPeripherals(const std::optional<std::vector<BleUUID>>& serviceUUIDs, ScanOptions options = {});
  void stopScan();
  void connect(const std::shared_ptr<Peripheral>& peripheral);
  void cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral);
  // The peripheral object for an identifier heard before, or null.
  std::shared_ptr<Peripheral> peripheral(const std::string& identifier) const;

  // BleRadioListener
  void radioDidUpdateState(CentralManagerState state) override;
  void radioDidReceiveAdvertisement(const std::string& peripheralId, const std::string& name,
                                    const AdvertisementData& data, int rssi) override;
  void radioDidConnect(const std::string& peripheralId) override;
  void radioDidFailToConnect(const std::string& peripheralId) override;
  void radioDidDisconnect(const std::string& peripheralId, bool cancelledByCentral) override;
  void radioDidDiscoverServices(const std::string& peripheralId, const std::vector<GattServiceInfo>& services,
                                bool ok) override;
  void radioDidUpdateNotificationState(const std::string& peripheralId, const BleUUID& service,
                                       const BleUUID& characteristic, bool enabled, bool ok) override;
  void radioDidUpdateValue(const std::string& peripheralId, const BleUUID& service, const BleUUID& characteristic,
                           const Bytes& value) override;
  void radioDidReadRSSI(const std::string& peripheralId, int rssi, bool ok) override;

 private:
  CentralManager(CentralManagerDelegate* delegate, std::shared_ptr<BleRadio> radio);
  std::shared_ptr<Peripheral> peripheralFor(const std::string& identifier);
  std::shared_ptr<Peripheral> known(const std::string& identifier) const;

  CentralManagerDelegate* delegate_;
  std::shared_ptr<BleRadio> radio_;
  CentralManagerState state_ = CentralManagerState::Unknown;
  bool scanning_ = false;
  ScanOptions scanOptions_;
  std::optional<std::vector<BleUUID>> scanFilter_;
  std::set<std::string> reportedThisScan_;
  std::map<std::string, std::shared_ptr<Peripheral>> peripherals_;
};

}  // namespace platform
