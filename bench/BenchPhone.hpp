#pragma once
// The phone's side of a benchmark on the simulated radio: connects the
// central to a bridge, discovers it and hands it to the mesh service, and
// feeds the bridge's notified values to the mesh service, as the app layer
// does.
#include <memory>
#include <optional>

#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/ble/CentralManager.hpp"
#include "platform/ble/Characteristic.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ble/Peripheral.hpp"
#include "sim/radio/SimBridge.hpp"

class BenchPhone : public platform::CentralManagerDelegate, public platform::PeripheralDelegate {
 public:
  // Hears the bridge once, connects it and lets the mesh service take it
  // into use, on the test clock.
  static void connect(platform::CentralManager& central, sim::SimBridge& bridge) {
    platform::RunLoop::main().runFor(0.1);
    central.scanForPeripherals(std::nullopt, {.allowDuplicates = true});
    bridge.startAdvertising();
    platform::RunLoop::main().runFor(0.1);
    if (auto p = central.peripheral(bridge.identifier())) central.connect(p);
    platform::RunLoop::main().runFor(0.5);
    central.stopScan();
    bridge.stopAdvertising();
  }

  void didConnectPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p) override {
    p->setDelegate(this);
    p->discoverServices();
  }
  void didDiscoverServices(platform::Peripheral& p, const std::optional<platform::Error>&) override {
    for (const auto& s : p.services()) p.discoverCharacteristics(std::nullopt, s);
  }
  void didDiscoverCharacteristicsForService(platform::Peripheral& p, platform::Service&,
                                            const std::optional<platform::Error>&) override {
    MeshServiceApi::sharedInstance().connectBridge(p.shared_from_this(), 1);
  }
  void didUpdateValueForCharacteristic(platform::Peripheral& p, platform::Characteristic& c,
                                       const std::optional<platform::Error>&) override {
    if (auto service = c.service())
      MeshServiceApi::sharedInstance().processMeshAdvert(
          MeshAdvert::notification(p.shared_from_this(), service->characteristic(c.uuid()), c.value()), std::nullopt);
  }
};
