#pragma once
// A phone and a small simulated mesh for the transport's tests: the phone's
// central (a minimal stand-in for the app layer's, wired to the mesh
// service as the app layer wires it), one simulated bridge and one mesh node
// on the simulated air, the network key set, the run loop on the test clock
// and the mesh log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Singletons.hpp"
#include "platform/ble/CentralManager.hpp"
#include "sim/radio/SimBridge.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "sim/radio/SimRadio.hpp"
#include "support/AppTest.hpp"

namespace mesh_test {

// Connects the bridges it is told to, discovers them and hands them to the
// mesh service; feeds every advertisement and notified value to the mesh
// service; scans while the mesh library wants it.
class TestCentral : public platform::CentralManagerDelegate,
                    public platform::PeripheralDelegate,
                    public MeshServiceApiDelegate {
 public:
  explicit TestCentral(std::optional<int> listenMode = 1) : listenMode_(listenMode) {
    central_ = platform::CentralManager::create(this);
    MeshServiceApi::sharedInstance().setCentralManager(central_);
    MeshServiceApi::sharedInstance().addDelegate(this);
  }
  ~TestCentral() override {
    if (platform::ResettableSingleton<MeshServiceApi>::exists()) MeshServiceApi::sharedInstance().removeDelegate(this);
  }

  platform::CentralManager& central() { return *central_; }
  void setListenMode(std::optional<int> mode) { listenMode_ = mode; }

  // Connects the peripheral with this identifier (it must have been heard, or
  // it is made known here).
  std::shared_ptr<platform::Peripheral> connect(const std::string& identifier) {
    auto p = central_->peripheral(identifier);
    if (!p) {
      // Hear it once: scan briefly.
      central_->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
      platform::RunLoop::main().runFor(1.5);
      p = central_->peripheral(identifier);
    }
    if (p) central_->connect(p);
    return p;
  }

  std::vector<bool> scannerWishes;
  std::vector<int> advertResults;
  std::vector<std::optional<int>> timeouts;

  // CentralManagerDelegate
  void didDiscoverPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p,
                             const platform::AdvertisementData& data, int rssi) override {
    MeshAdvert advert;
    advert.advertisement = data;
    advert.peripheral = p;
    advertResults.push_back(MeshServiceApi::sharedInstance().processMeshAdvert(advert, rssi));
  }
  void didConnectPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p) override {
    p->setDelegate(this);
    p->discoverServices();
  }
  void didDisconnectPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p,
                               const std::optional<platform::Error>&) override {
    MeshServiceApi::sharedInstance().disconnectBridge(p);
  }
  // PeripheralDelegate
  void didDiscoverServices(platform::Peripheral& p, const std::optional<platform::Error>& error) override {
    if (error) return;
    for (const auto& s : p.services()) p.discoverCharacteristics(std::nullopt, s);
  }
  void didDiscoverCharacteristicsForService(platform::Peripheral& p, platform::Service&,
                                            const std::optional<platform::Error>& error) override {
    if (!error) MeshServiceApi::sharedInstance().connectBridge(p.shared_from_this(), listenMode_);
  }
  void didUpdateValueForCharacteristic(platform::Peripheral& p, platform::Characteristic& c,
                                       const std::optional<platform::Error>&) override {
    auto service = c.service();
    if (!service) return;
    MeshServiceApi::sharedInstance().processMeshAdvert(
        MeshAdvert::notification(p.shared_from_this(), service->characteristic(c.uuid()), c.value()), std::nullopt);
  }
  // MeshServiceApiDelegate
  bool respondsToSetScannerEnabled() const override { return true; }
  void setScannerEnabled(bool enabled) override {
    scannerWishes.push_back(enabled);
    if (enabled)
      central_->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
    else
      central_->stopScan();
  }
  void didTimeoutMessage(std::optional<int> requestId) override { timeouts.push_back(requestId); }

 private:
  std::optional<int> listenMode_;
  std::shared_ptr<platform::CentralManager> central_;
};

class MeshRadioFixture : public razad_test::AppTest {
 protected:
  static constexpr uint16_t kNodeId = 0x0005;

  void SetUp() override {
    razad_test::AppTest::SetUp();
    MeshLog::setSink([this](const std::string& line) { log.push_back(line); });
    radio = sim::SimRadio::create();
    platform::BleRadio::setShared(radio);
    air = sim::SimMeshAir::create();
    auto& registry = DIZDeviceManager::sharedInstance();
    registry.setNetworkKeyFromString("kitchen lights");
    registry.setNetworkIv(platform::Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  }

  void TearDown() override {
    central.reset();
    node.reset();
    bridge.reset();
    radio.reset();
    platform::BleRadio::setShared(nullptr);
    razad_test::AppTest::TearDown();
    MeshLog::restoreDefault();
  }

  // A bridge on the air and a node behind it, the bridge connected and in
  // use by the transport.
  void buildMesh(sim::SimBridge::Pairs pairs = sim::SimBridge::Pairs::Both, std::optional<int> listenMode = 1) {
    bridge = std::make_shared<sim::SimBridge>("BRIDGE-1", "Bridge 1", air, pairs);
    radio->add(bridge);
    bridge->startAdvertising();
    auto& registry = DIZDeviceManager::sharedInstance();
    node = std::make_unique<sim::SimMeshNode>(kNodeId, air, registry.getReverseNetworkKeyHash(), registry.networkIv());
    central = std::make_unique<TestCentral>(listenMode);
    runFor(0.1);  // the central's first state report
    peripheral = central->connect("BRIDGE-1");
    runFor(0.5);
    ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
    central->central().stopScan();
  }

  MCPKeys keys() const {
    auto& registry = DIZDeviceManager::sharedInstance();
    return *MCPKeys::make(registry.getReverseNetworkKeyHash(), registry.networkIv());
  }

  // Seals an unsealed packet (sequence number first) as a peer would and
  // appends the TTL byte.
  platform::Bytes sealed(const platform::Bytes& packet, uint8_t ttl = 255) const {
    auto k = keys();
    auto body = *DIZMCP::encryptMcpPayload(packet, k);
    auto mac = *DIZMCP::createMacForMCP(body, k);
    body.insert(body.end(), mac.begin(), mac.end());
    body.push_back(ttl);
    return body;
  }

  // Opens a packet as written to a bridge (TTL included).
  platform::Bytes opened(const platform::Bytes& onAir) const { return *DIZMCP::decryptMtlPacket(onAir, keys()); }

  std::shared_ptr<sim::SimRadio> radio;
  std::shared_ptr<sim::SimMeshAir> air;
  std::shared_ptr<sim::SimBridge> bridge;
  std::unique_ptr<sim::SimMeshNode> node;
  std::unique_ptr<TestCentral> central;
  std::shared_ptr<platform::Peripheral> peripheral;
  std::vector<std::string> log;
};

}  // namespace mesh_test
