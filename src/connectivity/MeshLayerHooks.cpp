#include "connectivity/MeshLayerHooks.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDevicesManager.hpp"

namespace {

// Holds no state: every report looks up the current BLEManager, so it stays
// valid across a reset of the singletons.
class BridgeReports final : public DIZBluetoothLEConnectivity {
 public:
  void bluetoothConnected() override { BLEManager::shared().bluetoothConnected(); }
  void bluetoothDisconnected() override { BLEManager::shared().bluetoothDisconnected(); }
  void bridgeConected() override { BLEManager::shared().bridgeConected(); }
  void bridgeDisconnected() override { BLEManager::shared().bridgeDisconnected(); }
  bool isBridgeConnected() const override { return BLEManager::shared().isBridgeConnected; }
};

}  // namespace

namespace MeshLayerHooks {

void install() {
  static BridgeReports reports;
  DIZBluetoothLE::sharedInstance().setConnectivity(&reports);
  DIZDevicesManager::sharedInstance().setBlockDataReceiver([](uint16_t sourceDeviceId, const platform::Bytes& data) {
    ServiceUtility().processRecievedDataFromMeshWithDeviceId(sourceDeviceId, data);
  });
}

}  // namespace MeshLayerHooks
