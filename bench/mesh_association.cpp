// bench-deps: mesh_core sim_radio platform_ble platform
// One whole association of a simulated device through a simulated bridge on
// the test clock's simulated radio: the provisioner machine, the packet
// builders, the transport, the bridge and the device, from the request to
// the success block. Target: under 2 ms of the phone's own CPU time besides
// the two key exchanges (bench_mesh_ecdh times those: one key pair and one
// shared secret on each side). The mesh log is off.
#include <benchmark/benchmark.h>

#include <memory>

#include "MeshBridgeSetup.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimUnassociatedDevice.hpp"

namespace {

void BM_WholeAssociation(benchmark::State& state) {
  auto air = sim::SimMeshAir::create();
  air->setDelay(0.001);
  bench_support::Setup setup(sim::SimBridge::Pairs::Both, air);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  const platform::Bytes code{1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t seed = 0;
  int associated = 0;
  for (auto _ : state) {
    platform::Bytes uuid(16, ++seed);
    uuid[0] = static_cast<uint8_t>(associated >> 8);
    sim::SimUnassociatedDevice device(uuid, air, code);
    MeshServiceApi::sharedInstance().associateDevice(
        device.deviceHash(), code, std::nullopt,
        [&](uint16_t, const platform::Bytes&, const platform::Bytes&, std::optional<int>) { ++associated; }, nullptr,
        nullptr);
    platform::RunLoop::main().runFor(0.2);
  }
  if (associated != static_cast<int>(state.iterations())) state.SkipWithError("an association did not complete");
}
BENCHMARK(BM_WholeAssociation)->Unit(benchmark::kMicrosecond);

}  // namespace
