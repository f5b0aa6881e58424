#pragma once
// Keeps the phone connected to as many mesh bridges as the connect mode asks
// for (0, 1 or 2) and moves to better bridges when the connected ones get
// weak: once a second it forgets dead links, measures the RSSI of two
// connected bridges over a window of the last ten samples, publishes both
// averages to the central (whose two-bridge rule drops the weak one when a
// better candidate is heard), and switches the central's scanner on while
// fewer bridges than wanted are connected or an average is at or below
// −90 dBm.
//
// Invariants:
//  - `connectedBridges` and `connectingBridges` are disjoint;
//  - connecting + connected never exceeds the connect mode through
//    didDiscoverBridgeDevice;
//  - each sample window holds at most ten samples after a tick.
//
// Transitions of a bridge:
//   untracked   -> connecting   didDiscoverBridgeDevice (room left)
//   connecting  -> connected    connectedPeripheral
//   any         -> untracked    disconnectedPeripheral, timerThread (link dead),
//                               bleConnectionModeChanged (mode lowered)
// Of the roaming: idle (mode 0), searching (fewer than the mode), measuring.
//
// Thread: the main thread; the timer is on the main run loop.
#include <cstdint>
#include <deque>
#include <memory>

#include "mesh/app/CBPeripheralInfo.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ble/AdvertisementData.hpp"

class DIZBluetoothLE;

class DIZBridgeRoaming {
 public:
  static constexpr const char* kRefreshNotification = "kDIZBridgeDiscoveryViewControllerWillRefreshUINotification";
  static constexpr double kTickInterval = 1.0;   // seconds between measurements
  static constexpr size_t kWindowSamples = 10;   // RSSI samples averaged per bridge
  static constexpr float kWeakRssi = -90.0f;     // dBm: at or below, look for a better bridge

  static DIZBridgeRoaming& sharedInstance();
  DIZBridgeRoaming();
  ~DIZBridgeRoaming();
  DIZBridgeRoaming(const DIZBridgeRoaming&) = delete;
  DIZBridgeRoaming& operator=(const DIZBridgeRoaming&) = delete;

  // The connection decision for a bridge the central chose; always an empty map.
  platform::Value::Map didDiscoverBridgeDevice(DIZBluetoothLE& central,
                                               const std::shared_ptr<platform::Peripheral>& peripheral,
                                               const platform::AdvertisementData& advertisement, int rssi);
  void connectedPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral);
  void disconnectedPeripheral(const std::shared_ptr<platform::Peripheral>& peripheral);
  void bleConnectionModeChanged(const platform::Notification& notification);
  void bleListenModeChanged(const platform::Notification& notification);
  void timerThread();

  float bridgeOneAvg() const { return bridgeOneAvg_; }
  float bridgeTwoAvg() const { return bridgeTwoAvg_; }
  const PeripheralSet& connectedBridges() const { return connectedBridges_; }
  const PeripheralSet& connectingBridges() const { return connectingBridges_; }
  const std::deque<int>& firstPeriperalRSSIAvg() const { return firstPeriperalRSSIAvg_; }
  const std::deque<int>& secondPeripheralRSSIAvg() const { return secondPeripheralRSSIAvg_; }
  const std::shared_ptr<platform::Peripheral>& bridgeOnePeripheral() const { return bridgeOnePeripheral_; }
  const std::shared_ptr<platform::Peripheral>& bridgeTwoPeripheral() const { return bridgeTwoPeripheral_; }
  uint64_t numberOfConnectedBridges() const { return numberOfConnectedBridges_; }

 private:
  void setupListeners();
  void forgetDeadPeripherals();
  void measure(DIZBluetoothLE& central);
  void postRefresh();

  float bridgeOneAvg_ = 0.0f;
  float bridgeTwoAvg_ = 0.0f;
  PeripheralSet connectedBridges_;
  PeripheralSet connectingBridges_;
  std::deque<int> firstPeriperalRSSIAvg_;
  std::deque<int> secondPeripheralRSSIAvg_;
  std::shared_ptr<platform::Peripheral> bridgeOnePeripheral_;
  std::shared_ptr<platform::Peripheral> bridgeTwoPeripheral_;
  uint64_t numberOfConnectedBridges_ = 0;
  bool tickBusy_ = false;
  std::shared_ptr<platform::Timer> timer_;
  platform::NotificationCenter::Token connectModeObserver_ = 0;
  platform::NotificationCenter::Token listenModeObserver_ = 0;
};
