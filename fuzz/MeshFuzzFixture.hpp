#pragma once
// The mesh library as the phone runs it, for the mesh fuzz programs: the main
// run loop on the test clock, a fixed network key and IV, one delegate that
// takes every report (so reports are queued and run), and packets handed in
// as mesh service data of an advertisement, as the Bluetooth central does.
//
// The transport remembers every packet it took in for a while and the
// registry every device that announced itself, so the library is started
// afresh every kInputsPerStart inputs to keep memory bounded.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzEnvironment.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace razad_fuzz {

class MeshFuzzFixture : public MeshServiceApiDelegate {
 public:
  static constexpr size_t kInputsPerStart = 4096;

  // LLVMFuzzerInitialize's work (its answer returned): makes the fixture.
  static int initialize() {
    shared();
    return 0;
  }

  // The program's one fixture, kept for the life of the process.
  static MeshFuzzFixture& shared() {
    static MeshFuzzFixture* const fixture = new MeshFuzzFixture();
    return *fixture;
  }

  // Called before each input.
  void beginInput() {
    if (++inputs_ % kInputsPerStart == 0) start();
  }

  // The keys of the network the phone is in.
  const MCPKeys& keys() const { return *keys_; }

  // Hands a packet in as the central would; what the library posted to the
  // main queue runs before this returns.
  int receive(const platform::Bytes& packet) {
    MeshAdvert advert;
    advert.advertisement.serviceData.emplace_back(mesh_gatt::meshService(), packet);
    int result = MeshServiceApi::sharedInstance().processMeshAdvert(advert, -60);
    platform::RunLoop::main().drain();
    return result;
  }

 private:
  MeshFuzzFixture() {
    prepareEnvironment();
    MeshLog::setSink({});  // no log line per packet
    start();
  }

  void start() {
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useTestClock();
    auto& registry = DIZDeviceManager::sharedInstance();
    const platform::Bytes key = {0x46, 0x75, 0x7a, 0x7a, 0x20, 0x6e, 0x65, 0x74,
                                 0x77, 0x6f, 0x72, 0x6b, 0x20, 0x6b, 0x65, 0x79};
    const platform::Bytes iv = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    if (!registry.setNetworkKey(key) || !registry.setNetworkIv(iv)) violated("the fixed network key was refused");
    keys_ = MCPKeys::make(registry.getReverseNetworkKeyHash(), registry.networkIv());
    if (!keys_) violated("no control packet keys from the fixed network key");
    registry.setDiscoveryEnabled(true);
    MeshServiceApi::sharedInstance().addDelegate(this);
  }

  size_t inputs_ = 0;
  std::optional<MCPKeys> keys_;
};

}  // namespace razad_fuzz
