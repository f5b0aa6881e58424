// bench-deps: connectivity sim_radio
// The whole Bluetooth road of one switch command: ControlManager picks the
// road, BLEManager rebuilds the pass phrase and hands it to the mesh layer,
// builds the ten-byte switch frame, and the mesh layer seals and writes it to
// the simulated bridge's characteristic; the operation is recorded for the
// history. Target: under 10 microseconds of the phone's own work per command.
#include <benchmark/benchmark.h>

#include "MeshBridgeSetup.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ControlManager.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "mesh/models/MeshModels.hpp"
#include "platform/Log.hpp"

namespace {

void BM_ControlManagerToBridge(benchmark::State& state) {
  bench_support::Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  registerMeshModels();
  platform::Log::setSink(nullptr);  // log lines are not the phone's work under test
  PassphraseParameters::store(7, "bench-salt", "bench-hash-salt");
  BLEManager::shared().isBridgeConnected = true;

  ControlObject object;
  object.deviceID = 5;
  object.withSwitch = 2;
  object.status = 1;
  object.deviceUid = "load-5-2";
  object.type = CommandType::deviceOp;
  object.entityType = "SmartDevice";
  object.typeOfCommand = CommandModeType::deviceOp;

  size_t before = setup.bridge->writeCount();
  for (auto _ : state) {
    object.status = 1 - *object.status;
    ControlManager::shared().sendCommand(object);
  }
  platform::Log::restoreDefault();
  double writes = static_cast<double>(setup.bridge->writeCount() - before) / static_cast<double>(state.iterations());
  if (writes < 1) state.SkipWithError("the commands did not reach the bridge");
  state.counters["writes/command"] = writes;
}
BENCHMARK(BM_ControlManagerToBridge)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
