// bench-deps: screens cache platform_ui
// The zone screen on a place of 2 floors x 20 rooms x 5 switch boards x 5
// loads (500 loads): from making the screen to its place page drawn with
// every floor tile and count, and the redraw after "UpdateSwitchesUI"; the
// Care screen on the same place (half its rooms in Care), from making it to
// its first page drawn.
// Targets: first page under 16 ms wall, redraw under 8 ms. The cache is a
// real file in a temporary home folder; commands go to a recorder, not a
// radio. Each page's tree is read on the cache queue: the figures are wall
// time and the whole process's CPU time, so the queue's work counts.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScreenBenchHome.hpp"
#include "app/model/AppNotifications.hpp"
#include "platform/Dispatch.hpp"
#include "platform/NotificationCenter.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "screens/places/CareViewController.hpp"

namespace {

// Shown beside each figure: the page waits for a read on the cache queue.
constexpr const char* kQueueOnPath = "cache queue on the path";

struct Fixture : screen_bench::Phone {
  Fixture() : Phone({2, 20, 5, 5}) {}
  std::shared_ptr<ZoneViewController> openZone() {
    auto zone = ZoneViewController::instantiate();
    show(zone);
    zone->selectSegment(ZoneViewController::kSmartSwitchesTag);
    platform::drainAllQueues();
    return zone;
  }
  std::shared_ptr<CareViewController> openCare() {
    auto care = CareViewController::instantiate();
    show(care);
    platform::drainAllQueues();
    return care;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ZoneFirstPage(benchmark::State& state) {
  auto& f = fixture();
  state.SetLabel(kQueueOnPath);
  for (auto _ : state) benchmark::DoNotOptimize(f.openZone());
}
BENCHMARK(BM_ZoneFirstPage)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CareFirstPage(benchmark::State& state) {
  auto& f = fixture();
  state.SetLabel(kQueueOnPath);
  for (auto _ : state) benchmark::DoNotOptimize(f.openCare());
}
BENCHMARK(BM_CareFirstPage)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RedrawOnUpdateSwitchesUI(benchmark::State& state) {
  auto& f = fixture();
  auto zone = f.openZone();
  state.SetLabel(kQueueOnPath);
  for (auto _ : state) {
    platform::NotificationCenter::defaultCenter().post(AppNotification::updateSwitchesUI);
    platform::drainAllQueues();
  }
}
BENCHMARK(BM_RedrawOnUpdateSwitchesUI)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
