#pragma once
// The phone's one Bluetooth central for the mesh. It scans for
// advertisements and hands each to the mesh library, recognises mesh bridges
// among them, gathers bridge candidates for five seconds and hands the chosen
// ones to the bridge roaming (which decides what to connect), discovers the
// connected bridges and gives them to the mesh library as bearers, feeds
// every notified characteristic value to the mesh library, and reports power
// and bridge state to the connectivity layer (registered below, as it sits
// above this layer).
//
// Invariants:
//  - the radio scans exactly while `scannerEnablers` is not empty and the
//    central is powered on (also when the owners asked before power-on);
//  - `connectedPeripherals` holds the bridges whose connection completed and
//    whose end has not been seen; `connecting_bridges` the candidates heard
//    since the last evaluation that are not connected;
//  - `discoveredBridges` holds each bridge at most once.
//  - the connectivity layer hears of a bridge (`bridgeConected`) once per
//    connection, after the mesh library took the bridge in as a bearer: the
//    status queries sent on that notice go out through it.
//
// Transitions of a bridge:
//   heard (not connected)     -> candidate       didDiscoverPeripheral
//   candidate                 -> handed on        evaluateCandidates (5 s later)
//   handed on                 -> connected        didConnectPeripheral
//   connected                 -> in the mesh      didDiscoverCharacteristicsForService
//                                 (and announced to the connectivity layer, the first time)
//   connected / in the mesh   -> gone             didDisconnectPeripheral
//   connected (weak, 2 held)  -> cancelled        applyTwoBridgeRule
//
// Thread: the main thread (the run loop); the central reports there.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mesh/app/CBPeripheralInfo.hpp"
#include "mesh/app/DIZOwnerSet.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Seam.hpp"
#include "platform/ble/CentralManager.hpp"
#include "platform/ble/Peripheral.hpp"

// Told of power and bridge events; every method is optional.
class DIZBluetoothLEDelegate {
 public:
  virtual ~DIZBluetoothLEDelegate() = default;
  virtual void CBPowerIsOff() {}
  virtual void CBPoweredOn() {}
  virtual void discoveredBridge() {}
  virtual void didConnectBridge(platform::Peripheral&) {}
  virtual bool respondsToDidConnectBridge() const { return false; }
};

// The connectivity layer's Bluetooth router, as this layer needs it.
class DIZBluetoothLEConnectivity {
 public:
  virtual ~DIZBluetoothLEConnectivity() = default;
  virtual void bluetoothConnected() = 0;
  virtual void bluetoothDisconnected() = 0;
  virtual void bridgeConected() = 0;
  virtual void bridgeDisconnected() = 0;
  virtual bool isBridgeConnected() const = 0;
};

class DIZBluetoothLE final : public platform::CentralManagerDelegate, public platform::PeripheralDelegate {
 public:
  static constexpr const char* kSetScannerEnabledNotification = "DIZSetScannerEnabled";
  static constexpr const char* kGatewayResponseNotification = "ResponseReceived.gateway";
  static constexpr const char* kDeleteGatewayResponseNotification = "ResponseReceived.deleteGateway";
  static constexpr const char* kBridgeConnectedNotification = "BridgeconnectedNotification";
  static constexpr const char* kUpdateRssiNotification = "UpdateRSSI";
  static constexpr const char* kManufacturerDataKey = "kCBAdvDataManufacturerData";
  static constexpr const char* kScanStateDefault = "scan_state";
  static constexpr const char* kMeshSimNotifyCharacteristic = "C4EDC000-9DAF-11E3-800A-00025B000B00";
  static constexpr double kCandidateEvaluationDelay = 5.0;  // seconds from an advertisement to its evaluation
  static constexpr float kWeakBridgeRssi = -90.0f;          // dBm: at or below, a bridge may be dropped

  static DIZBluetoothLE& sharedInstance();
  DIZBluetoothLE();
  ~DIZBluetoothLE() override;
  DIZBluetoothLE(const DIZBluetoothLE&) = delete;
  DIZBluetoothLE& operator=(const DIZBluetoothLE&) = delete;

  void powerOnCentralManager();
  void powerOffCentralManager();
  void startScan();
  void stopScan();
  // The radio scans while at least one source wants it; each source counts once.
  void setScanner(bool enable, const void* source);
  void connectPeripheralNoCheck(const std::shared_ptr<platform::Peripheral>& peripheral);
  void connectPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral);
  void disconnectPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral);
  void disconnectPeripheralExplicitley();
  void disConnectMeshDevices();
  void removeDiscoveredPeripheralsExceptConnected();
  void subscribeToMeshSimNotifyChar(platform::Peripheral& peripheral, const platform::Characteristic& characteristic);

  const std::shared_ptr<platform::CentralManager>& centralManager() const { return centralManager_; }
  float briddgeOneRssiAvg() const { return briddgeOneRssiAvg_; }
  void setBriddgeOneRssiAvg(float value) { briddgeOneRssiAvg_ = value; }
  float bridgeTwoRssiAvg() const { return bridgeTwoRssiAvg_; }
  void setBridgeTwoRssiAvg(float value) { bridgeTwoRssiAvg_ = value; }
  const std::vector<std::shared_ptr<platform::Peripheral>>& discoveredBridges() const { return discoveredBridges_; }
  const DIZOwnerSet& scannerEnablers() const { return scannerEnablers_; }
  const PeripheralSet& connectedPeripherals() const { return connectedPeripherals_; }
  void clearConnectedPeripherals() { connectedPeripherals_.clear(); }
  const std::shared_ptr<platform::Peripheral>& connectedPeripheral() const { return connectedPeripheral_; }
  const PeripheralSet& connectingBridges() const { return connecting_bridges_; }
  // Not owned; each clears itself before it goes away.
  void setBleDelegate(DIZBluetoothLEDelegate* delegate) { bleDelegate_ = delegate; }
  DIZBluetoothLEDelegate* bleDelegate() const { return bleDelegate_; }
  void setConnectivity(DIZBluetoothLEConnectivity* connectivity) { connectivity_ = connectivity; }
  DIZBluetoothLEConnectivity* connectivity() const { return connectivity_; }

  // platform::CentralManagerDelegate
  void centralManagerDidUpdateState(platform::CentralManager& central) override;
  void didDiscoverPeripheral(platform::CentralManager& central, const std::shared_ptr<platform::Peripheral>& peripheral,
                             const platform::AdvertisementData& data, int rssi) override;
  void didConnectPeripheral(platform::CentralManager& central,
                            const std::shared_ptr<platform::Peripheral>& peripheral) override;
  void didDisconnectPeripheral(platform::CentralManager& central,
                               const std::shared_ptr<platform::Peripheral>& peripheral,
                               const std::optional<platform::Error>& error) override;
  // platform::PeripheralDelegate
  void didDiscoverServices(platform::Peripheral& peripheral, const std::optional<platform::Error>& error) override;
  void didDiscoverCharacteristicsForService(platform::Peripheral& peripheral, platform::Service& service,
                                            const std::optional<platform::Error>& error) override;
  void didUpdateNotificationStateForCharacteristic(platform::Peripheral& peripheral,
                                                   platform::Characteristic& characteristic,
                                                   const std::optional<platform::Error>& error) override;
  void didUpdateValueForCharacteristic(platform::Peripheral& peripheral, platform::Characteristic& characteristic,
                                       const std::optional<platform::Error>& error) override;
  void didReadRSSI(platform::Peripheral& peripheral, int rssi, const std::optional<platform::Error>& error) override;
  // Log the stored RSSI; the first also tells the delegate of a bridge.
  void peripheralDidUpdateRSSI(platform::Peripheral& peripheral, const std::optional<platform::Error>& error) override;
  void didUpdateValueForDescriptor(platform::Peripheral& peripheral, platform::Descriptor& descriptor,
                                   const std::optional<platform::Error>& error) override;

  // The scheduled step: hands the pending candidates to the roaming.
  void evaluateCandidates(const platform::AdvertisementData& advertisement, int rssi);

 private:
  static void log(const std::string& text);
  void postGatewayAcknowledgements(const platform::AdvertisementData& data);
  void applyTwoBridgeRule(int candidateRssi);
  static void logStoredRssi(const platform::Peripheral& peripheral);

  std::shared_ptr<platform::CentralManager> centralManager_;
  float briddgeOneRssiAvg_ = 0.0f;
  float bridgeTwoRssiAvg_ = 0.0f;
  std::vector<std::shared_ptr<platform::Peripheral>> discoveredBridges_;
  DIZBluetoothLEDelegate* bleDelegate_ = nullptr;
  platform::SetterHook<DIZBluetoothLEConnectivity*> connectivity_ = nullptr;
  DIZOwnerSet scannerEnablers_;
  PeripheralSet connectedPeripherals_;
  std::shared_ptr<platform::Peripheral> connectedPeripheral_;
  PeripheralSet connecting_bridges_;
  std::set<std::string> unannouncedBridges_;  // connected, not yet a bearer of the mesh library
  platform::NotificationCenter::Token scannerObserver_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards evaluations scheduled for later
};
