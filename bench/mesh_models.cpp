// bench-deps: mesh_models mesh_actions mesh_core sim_radio platform_ble platform
// A light-level set from the light model's call to the bytes a simulated
// bridge receives: the bearer choice, the message built from the
// catalogue's row, then the transport's sealing and writing. Target: under
// 10 microseconds per command.
#include <benchmark/benchmark.h>

#include "MeshBridgeSetup.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/MeshModels.hpp"

namespace {

// The dimmer's road: no blocks, the unacknowledged opcode, sent once.
void BM_LightLevelSet(benchmark::State& state) {
  bench_support::Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  registerMeshModels();
  auto& light = LightModelApi::sharedInstance();
  size_t before = setup.bridge->writeCount();
  unsigned level = 0;
  for (auto _ : state) light.setLevel(0x0005, ++level & 0xFF, nullptr, nullptr);
  state.counters["writes/command"] =
      static_cast<double>(setup.bridge->writeCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LightLevelSet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with a success block: blocks filed, TID appended, a resend record kept.
void BM_LightLevelSetAcknowledged(benchmark::State& state) {
  bench_support::Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  registerMeshModels();
  auto& light = LightModelApi::sharedInstance();
  auto success = [](uint16_t, const LightColor&, uint8_t, uint32_t, uint8_t) {};
  for (auto _ : state) light.setLevel(0x0005, 0x40, success, nullptr);
}
BENCHMARK(BM_LightLevelSetAcknowledged)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
