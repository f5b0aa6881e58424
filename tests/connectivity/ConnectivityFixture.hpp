#pragma once
// The connectivity tests' phone: the mesh app layer on the simulated radio
// (MeshAppFixture), this layer's hooks installed into it, a signed-in user
// with the pass-phrase values stored and the cache open with its tables, a
// fake road monitor listener, and helpers that put a switch board or batten
// into the cache and on the air.
#include <memory>
#include <string>
#include <vector>

#include "app/model/Device.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/ConnectionStatuProtocol.hpp"
#include "connectivity/MeshLayerHooks.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/MeshAppFixture.hpp"
#include "platform/Dispatch.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace connectivity_test {

using platform::Bytes;

// Records every event of the road monitors, in order.
class RecordingConnectivity : public ConnectionStatuProtocol {
 public:
  void connected(DeviceIdentifier to) override { events.push_back("connected " + name(to)); }
  void pathDisconnected(DeviceIdentifier road) override { events.push_back("disconnected " + name(road)); }
  void bridgeScanTimedOut() override { events.push_back("timed out"); }
  void gatewayConnectFailed() override { events.push_back("gateway failed"); }
  void pathAvailable(bool bluetooth) override { events.push_back(bluetooth ? "available ble" : "available net"); }
  void pathLost(bool bluetooth) override { events.push_back(bluetooth ? "lost ble" : "lost net"); }
  void gatewayLost() override { events.push_back("gateway lost"); }
  std::vector<std::string> events;

 private:
  static std::string name(DeviceIdentifier d) {
    return d == DeviceIdentifier::ble ? "ble" : d == DeviceIdentifier::wifi ? "wifi" : "app";
  }
};

class ConnectivityFixture : public mesh_app_test::MeshAppFixture {
 protected:
  void SetUp() override {
    MeshAppFixture::SetUp();
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    PassphraseParameters::store(7, "salt-of-user", "hash-salt-of-user");
    ASSERT_TRUE(cache().connection());
    ASSERT_TRUE(cache().getCrypto());
    NWCacheStore::setupTables(*cache().connection());
    MeshLayerHooks::install();
  }
  void TearDown() override {
    nodes.clear();
    MeshAppFixture::TearDown();
  }

  static CacheManager& cache() { return CacheManager::shared(); }
  static Cryptogrpahy& crypto() { return *CacheManager::shared().getCrypto(); }

  // Runs the main queue and the cache queue until both are idle.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      cache().cacheDispatchQueue().waitIdle();
      drain();
    }
  }

  // A switch board `deviceId` of kind `kind` with `loads` loads on its first
  // channels (ordinals 1..n, uuids "<deviceId>-<n>") in the cache.
  void cacheBoard(int64_t deviceId, int loads, const std::string& kind = "SWITCH") {
    std::vector<int64_t> ordinals;
    for (int n = 1; n <= loads; ++n) ordinals.push_back(n);
    cacheBoard(deviceId, ordinals, kind);
  }
  // The same with loads on the channels `ordinals` (uuids "<deviceId>-<ordinal>").
  void cacheBoard(int64_t deviceId, const std::vector<int64_t>& ordinals, const std::string& kind = "SWITCH") {
    auto board = std::make_shared<SmartDevice>();
    board->uid = "board-" + std::to_string(deviceId);
    board->deviceId = deviceId;
    board->deviceType = kind;
    board->hardwareUid = "hw-" + std::to_string(deviceId);
    NWCacheStore::List<SmartDevice> boards{board};
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(*cache().connection(), boards, crypto()));
    NWCacheStore::List<::Device> list;
    for (int64_t n : ordinals) {
      auto d = std::make_shared<::Device>();
      d->uuid = std::to_string(deviceId) + "-" + std::to_string(n);
      d->name = "Load " + std::to_string(n);
      d->deviceId = deviceId;
      d->ordinal = n;
      d->switchboardUid = board->uid;
      list.push_back(d);
    }
    ASSERT_TRUE(NWCacheStore::insertDevices(*cache().connection(), list, crypto()));
  }
  void cacheBatten(int64_t deviceId, const std::string& kind = "BATTEN") {
    cacheBoard(deviceId, 0, kind);
    auto batten = std::make_shared<SmartBatten>();
    batten->deviceId = deviceId;
    batten->name = "Batten";
    NWCacheStore::List<SmartBatten> list{batten};
    ASSERT_TRUE(NWCacheStore::insertBattens(*cache().connection(), list, crypto()));
  }
  std::shared_ptr<SmartBatten> cachedBatten(int64_t deviceId) {
    return NWCacheStore::fetchBatten(*cache().connection(), deviceId, crypto());
  }
  int64_t loadStatus(int64_t deviceId, int64_t ordinal) {
    return NWCacheStore::fetchDeviceById(*cache().connection(), ordinal, deviceId, crypto())->status;
  }

  // A bridge in use with the user's pass phrase set, and BLEManager told.
  void meshWithBridge() {
    DIZDevicesManager::sharedInstance().setNetworkPassPhrase(PassphraseUtil::makeNetworkPassphrase());
    addBridge("A", -60);
    startCentral(this);
    runFor(7);
    ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
  }
  // A simulated mesh device behind the bridge, keyed with the current key.
  sim::SimMeshNode& addNode(uint16_t deviceId) {
    auto& registry = DIZDeviceManager::sharedInstance();
    nodes.push_back(std::make_unique<sim::SimMeshNode>(deviceId, air, registry.getReverseNetworkKeyHash(),
                                                       registry.networkIv()));
    return *nodes.back();
  }

  std::vector<std::unique_ptr<sim::SimMeshNode>> nodes;
};

}  // namespace connectivity_test
