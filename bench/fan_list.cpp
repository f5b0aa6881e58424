// bench-deps: screens razad_launcher
// The "Smart Device" page of 500 Wi-Fi fans in the enciphered cache, all
// heard from: one live-status notification for one fan reaches the page
// (the fan found, its time stored on the cache queue, the page redrawn and
// the screen rendered); and the page opened, from making it to its first
// drawn page (the fans read on the cache queue). Target: under 16 ms wall
// for each; both wait for the cache queue, so the CPU time is the whole
// process's.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Dispatch.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/home/DeviceListViewController.hpp"

namespace {

using namespace platform::ui;

constexpr int kFans = 500;

std::string macOf(int i) { return "18fe34" + std::to_string(100000 + i); }

// A signed-in phone with 500 fans cached, showing the fan page.
class FanPage : public bench_app::Phone {
 public:
  FanPage() : bench_app::Phone("fans") {
    if (!delegate) return;
    auto& cache = CacheManager::shared();
    std::vector<std::shared_ptr<WifiFan>> fans;
    for (int i = 0; i < kFans; ++i) {
      auto fan = std::make_shared<WifiFan>();
      fan->macAddress = macOf(i);
      fan->name = "Fan " + std::to_string(i);
      fan->speed = i % 2 ? 100 : 0;
      fan->userSetSpeed = 1 + i % 5;
      fans.push_back(fan);
    }
    ready = NWCacheStore::insertWifiFans(*cache.connection(), fans, *cache.getCrypto());
    screen = DeviceListViewController::instantiate();
    show(screen);
    for (int i = 0; i < kFans; ++i) liveStatus(i);
  }
  ~FanPage() { screen.reset(); }
  static void liveStatus(int fan) {
    platform::NotificationCenter::defaultCenter().post(
        AppNotification::wifiDeviceStatus,
        {{"macAddress", macOf(fan)}, {"timestamp", platform::RunLoop::main().now()}});
    platform::drainAllQueues();
  }

  bool ready = false;
  std::shared_ptr<DeviceListViewController> screen;
};

void BM_FanPageRedrawnOnLiveStatus(benchmark::State& state) {
  FanPage page;
  if (!page.ready || page.screen->presenter->smartDeviceList.size() != kFans)
    return state.SkipWithError("the page does not hold 500 fans");
  size_t drawn = 0;
  int fan = 0;
  state.SetLabel("cache queue on the path");
  for (auto _ : state) {
    FanPage::liveStatus(fan++ % kFans);
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_FanPageRedrawnOnLiveStatus)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FanPageFirstDrawn(benchmark::State& state) {
  FanPage page;
  if (!page.ready) return state.SkipWithError("the fans were not stored");
  state.SetLabel("cache queue on the path");
  size_t drawn = 0;
  for (auto _ : state) {
    auto screen = DeviceListViewController::instantiate();
    page.show(screen);
    drawn += Renderer::render().text.size();
    if (screen->presenter->smartDeviceList.size() != kFans) return state.SkipWithError("the page has not 500 fans");
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_FanPageFirstDrawn)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
