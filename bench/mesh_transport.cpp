// bench-deps: mesh_core sim_radio platform_ble platform
// One command from a model interface through the model base, the transport
// and the Bluetooth central to the bytes a simulated bridge receives on its
// characteristic: filing the blocks, building and sealing the packet, the
// duplicate table, splitting and writing. The bridge only takes the bytes
// (it is on no mesh), so what is measured is the phone's own work. Target:
// under 10 microseconds per packet (the radio's shortest connection interval
// is 7.5 ms). The mesh log is off, as a release build's debug lines are.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "MeshBridgeSetup.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace {

// What a power model interface does for set state.
class PowerModel : public ZUZozevApi {
 public:
  using Success = std::function<void(uint16_t, uint8_t)>;
  std::optional<int> setPowerState(uint16_t deviceId, uint8_t state, Success success, FailureBlock failure) {
    auto id = assignBlocks(std::move(success), std::move(failure));
    platform::Bytes message = createPacket(deviceId, id ? 0x8901 : 0x8900, 2);
    message.push_back(state);
    DAVEDE::sharedInstance().createMCP(message, id, id.has_value());
    return id;
  }
};

using bench_support::Setup;

// An unacknowledged command: no blocks, no TID, no resend record.
void BM_UnacknowledgedCommand(benchmark::State& state) {
  Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  PowerModel model;
  size_t before = setup.bridge->writeCount();
  for (auto _ : state) model.setPowerState(0x0005, 1, nullptr, nullptr);
  state.counters["writes/command"] =
      static_cast<double>(setup.bridge->writeCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnacknowledgedCommand)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// An acknowledged command: blocks filed under a fresh request id, the TID
// appended, a resend record with its run-loop timer kept (restarted when the
// id comes round again).
void BM_AcknowledgedCommand(benchmark::State& state) {
  Setup setup(sim::SimBridge::Pairs::Both);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  PowerModel model;
  auto success = [](uint16_t, uint8_t) {};
  auto failure = [](const platform::Error&) {};
  for (auto _ : state) model.setPowerState(0x0005, 1, success, failure);
}
BENCHMARK(BM_AcknowledgedCommand)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A long model message (28 bytes on the air) written in two parts on the
// first characteristic pair.
void BM_LongMessageTwoWrites(benchmark::State& state) {
  Setup setup(sim::SimBridge::Pairs::FirstOnly);
  if (!setup.ready()) return state.SkipWithError("the bridge did not connect");
  platform::Bytes message = ZUZozevApi::createPacket(0x0005, 0xEF10, 2);
  message.insert(message.end(), 9, 0x5A);
  for (auto _ : state) DAVEDE::sharedInstance().createMCP(message, std::nullopt, false);
}
BENCHMARK(BM_LongMessageTwoWrites)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
