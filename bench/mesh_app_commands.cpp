// bench-deps: mesh_app mesh_models mesh_actions mesh_core sim_radio platform_ble platform
// A switch command from the device registry's sendData to the bytes on the
// simulated bridge's characteristic: the bearer and bridge check, the data
// block built by the data model, then the transport's sealing and writing.
// Target: under 10 microseconds of the phone's own work per command.
#include <benchmark/benchmark.h>

#include "MeshBridgeSetup.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/models/MeshModels.hpp"
#include "platform/Log.hpp"

namespace {

void BM_SwitchCommandSendData(benchmark::State& state) {
  bench_support::Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  registerMeshModels();
  platform::Log::setSink(nullptr);  // the log line of each command is not the phone's work under test
  auto& registry = DIZDevicesManager::sharedInstance();
  // A switch-board frame: board, switch, state and the rest of its 8 bytes.
  const platform::Bytes frame{0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x5A};
  size_t before = setup.bridge->writeCount();
  bool sent = true;
  for (auto _ : state) sent &= registry.sendData(0x8002, frame);
  platform::Log::restoreDefault();
  if (!sent) state.SkipWithError("a command was not sent");
  state.counters["writes/command"] =
      static_cast<double>(setup.bridge->writeCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SwitchCommandSendData)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
