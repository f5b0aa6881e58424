#pragma once
// A phone whose mesh app layer runs on the simulated radio: fresh singletons
// on the test clock, the model interfaces registered, a network key set, and
// helpers to put bridges on the air at a given signal strength and to start
// the app layer's central.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "mesh/app/DIZBridgeRoaming.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ble/BleRadio.hpp"
#include "sim/radio/SimBridge.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimRadio.hpp"
#include "support/AppTest.hpp"

namespace mesh_app_test {

class MeshAppFixture : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    MeshLog::setSink([](const std::string&) {});
    radio = sim::SimRadio::create();
    platform::BleRadio::setShared(radio);
    air = sim::SimMeshAir::create();
    registerMeshModels();
    auto& registry = DIZDeviceManager::sharedInstance();
    registry.setNetworkKeyFromString("hall lights");
    registry.setNetworkIv(platform::Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  }

  void TearDown() override {
    for (auto token : observers) platform::NotificationCenter::defaultCenter().removeObserver(token);
    platform::Singletons::resetAll();
    bridges.clear();
    radio.reset();
    platform::BleRadio::setShared(nullptr);
    razad_test::AppTest::TearDown();
    MeshLog::restoreDefault();
  }

  // A bridge on the air, advertising every second at `rssi`.
  std::shared_ptr<sim::SimBridge> addBridge(const std::string& id, int rssi) {
    auto bridge = std::make_shared<sim::SimBridge>(id, "Bridge " + id, air);
    bridge->setRssi(rssi);
    radio->add(bridge);
    bridge->startAdvertising();
    bridges.push_back(bridge);
    return bridge;
  }

  // The app layer's central, powered on, scanning for `owner`.
  DIZBluetoothLE& startCentral(const void* owner) {
    auto& central = DIZBluetoothLE::sharedInstance();
    runFor(0.1);  // the first state report
    central.setScanner(true, owner);
    return central;
  }

  // Selects a place (once) and stores the bridge connect mode in its settings.
  void setConnectMode(int mode) {
    if (!DIZAppStateManager::sharedInstance().selectedPlace()) {
      auto& store = DIZDatabaseManager::sharedInstance();
      DIZAppStateManager::sharedInstance().setSelectedPlace(
          store.managedObjectContext().insertNewObject("DIZPlaceEntity"));
      store.loadDatabase();
    }
    ZUZozevSettings::sharedInstance().setBleConnectMode(mode);
  }

  // Counts the posts of `name`, keeping their user information.
  std::shared_ptr<std::vector<platform::Value::Map>> observe(const std::string& name) {
    auto seen = std::make_shared<std::vector<platform::Value::Map>>();
    observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [seen](const platform::Notification& n) { seen->push_back(n.userInfo); }));
    return seen;
  }

  static std::vector<std::string> identifiers(const PeripheralSet& set) {
    std::vector<std::string> ids;
    for (const auto& [id, p] : set) ids.push_back(id);
    return ids;
  }

  std::shared_ptr<sim::SimRadio> radio;
  std::shared_ptr<sim::SimMeshAir> air;
  std::vector<std::shared_ptr<sim::SimBridge>> bridges;
  std::vector<platform::NotificationCenter::Token> observers;
};

}  // namespace mesh_app_test
