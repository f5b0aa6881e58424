// bench-deps: screens cache platform_ui
// The first frame of a large home: 2,000 loads (4 floors x 10 rooms x 10
// switch boards x 5 loads) in the enciphered cache. From making the home's
// zone screen to the frame of its Smart Switches page drawn (the place's name,
// the first floor's page with its counts and room tiles): the main thread's
// time, which waits for the screens' first-frame reads on the cache queue.
// What the screens queue for later (the boards' queries, the reads that
// follow) runs after the frame, outside the figure.
// Target: one frame, 16 ms, wall time on the main thread (its CPU time beside
// it: the rest of the wall time it spends waiting for the cache queue).
#include <benchmark/benchmark.h>

#include <string>

#include "ScreenBenchHome.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/home/ZoneViewController.hpp"

namespace {

screen_bench::Phone& phone() {
  static screen_bench::Phone p({4, 10, 10, 5});
  return p;
}

void BM_LargeHomeFirstFrame(benchmark::State& state) {
  auto& p = phone();
  bool counted = true;
  for (auto _ : state) {
    auto zone = ZoneViewController::instantiate();
    p.show(zone);
    zone->selectSegment(ZoneViewController::kSmartSwitchesTag);
    // The first floor's 100 boards, every other load on.
    counted = counted && platform::ui::Renderer::render().text.find("200 Active / 500 Devices") != std::string::npos;
    state.PauseTiming();
    platform::drainAllQueues();
    state.ResumeTiming();
  }
  if (!counted) state.SkipWithError("the frame did not show the first floor's counts");
}
BENCHMARK(BM_LargeHomeFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
