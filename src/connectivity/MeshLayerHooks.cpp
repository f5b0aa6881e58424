#include "connectivity/MeshLayerHooks.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/DIZPassPhraseSource.hpp"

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

// The pass phrase of a new default place, built from the signed-in user's
// values; nothing while no user has signed in.
class PassPhraseSource final : public DIZPassPhraseSource {
 public:
  std::optional<platform::SecretText> generatePhaprase() override {
    platform::SecretText phrase = BLEManager::shared().generatePhaprase();
    if (phrase.empty()) return std::nullopt;
    return phrase;
  }
};

}  // namespace

namespace MeshLayerHooks {

void install() {
  static BridgeReports reports;
  static PassPhraseSource passPhrase;
  DIZPassPhraseSeam::set(&passPhrase);
  DIZBluetoothLE::sharedInstance().setConnectivity(&reports);
  DIZDevicesManager::sharedInstance().setBlockDataReceiver([](uint16_t sourceDeviceId, const platform::Bytes& data) {
    ServiceUtility().processRecievedDataFromMeshWithDeviceId(sourceDeviceId, data);
  });
}

}  // namespace MeshLayerHooks
