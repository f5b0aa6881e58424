// bench-deps: screens razad_launcher
// The "Smart Device" page of 500 Wi-Fi fans in the enciphered cache, all
// heard from: one live-status notification for one fan reaches the page
// (the fan found, its time stored on the cache queue, the page redrawn and
// the screen rendered). Target: under 16 ms.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include <unistd.h>

#include <filesystem>

#include "app/model/AppNotifications.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/DeviceListViewController.hpp"
#include "startup/StartupRegistration.hpp"

namespace {

using namespace platform::ui;

constexpr int kFans = 500;

std::string macOf(int i) { return "18fe34" + std::to_string(100000 + i); }

// A fresh home folder with the application launched and 500 fans cached.
class FanPage {
 public:
  FanPage() {
    if (home_.empty()) return;
    app_ = bench_app::launch();
    platform::UserDefaults::standard().set("userUid", "user-1");
    auto& cache = CacheManager::shared();
    NWCacheStore::setupTables(*cache.connection());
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
    app_->window->setRootViewController(std::make_shared<NavigationController>(screen));
    app_->window->makeKeyAndVisible();
    platform::drainAllQueues();
    for (int i = 0; i < kFans; ++i) liveStatus(i);
  }
  ~FanPage() {
    screen.reset();
    if (app_) app_->window->setRootViewController(nullptr);
    platform::drainAllQueues();
    platform::Singletons::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  static void liveStatus(int fan) {
    platform::NotificationCenter::defaultCenter().post(
        AppNotification::wifiDeviceStatus,
        {{"macAddress", macOf(fan)}, {"timestamp", platform::RunLoop::main().now()}});
    platform::drainAllQueues();
  }

  bool ready = false;
  std::shared_ptr<DeviceListViewController> screen;

 private:
  std::string home_ = bench_app::freshHome("fans");
  std::shared_ptr<ApplicationDelegate> app_;
};

void BM_FanPageRedrawnOnLiveStatus(benchmark::State& state) {
  FanPage page;
  if (!page.ready || page.screen->presenter->smartDeviceList.size() != kFans)
    return state.SkipWithError("the page does not hold 500 fans");
  size_t drawn = 0;
  int fan = 0;
  for (auto _ : state) {
    FanPage::liveStatus(fan++ % kFans);
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_FanPageRedrawnOnLiveStatus)->Unit(benchmark::kMillisecond);

}  // namespace
