#pragma once
// A phone connected to one simulated bridge, as the app layer connects it,
// for the benchmarks of the mesh library: fresh singletons on the test
// clock, the mesh log off, the bridge in use by the transport. The bridge
// only takes the bytes (it is on no mesh), so what is measured is the
// phone's own work.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchPhone.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ble/CentralManager.hpp"
#include "sim/radio/SimBridge.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimRadio.hpp"

namespace bench_support {

struct Setup {
  std::string home;
  std::shared_ptr<sim::SimRadio> radio = sim::SimRadio::create();
  std::shared_ptr<sim::SimBridge> bridge;
  BenchPhone phone;
  std::shared_ptr<platform::CentralManager> central;

  // `air`: the mesh the bridge is on (none: it only takes the bytes).
  explicit Setup(sim::SimBridge::Pairs pairs, std::shared_ptr<sim::SimMeshAir> air = nullptr) {
    home = (std::filesystem::temp_directory_path() / ("razad-bench-" + std::to_string(::getpid()))).string();
    platform::FileManager::setHome(home);
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useTestClock();
    MeshLog::setSink(nullptr);
    DIZDeviceManager::sharedInstance().setNetworkKeyFromString("bench network");
    bridge = std::make_shared<sim::SimBridge>("BRIDGE", "Bridge", std::move(air), pairs);
    bridge->setRecordWrites(false);
    radio->add(bridge);
    central = platform::CentralManager::create(&phone, radio);
    BenchPhone::connect(*central, *bridge);
  }
  ~Setup() {
    central.reset();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  bool ready() const { return DAVEDE::sharedInstance().bridges().size() == 1; }
};

}  // namespace bench_support
