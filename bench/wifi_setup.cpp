// bench-deps: setup_wifi app razad_launcher
// A place of 500 Wi-Fi fans (and their device records) in the enciphered
// cache: the add-device screen opened (presenter, lists, screen rendered), the
// naming screen of one fan opened (form built, screen rendered), and one
// duplicate-name check against the cache.
// Target: under 16 ms for each screen, under 1 ms for the check.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include <unistd.h>

#include <filesystem>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "startup/StartupRegistration.hpp"

namespace {

using namespace platform::ui;

constexpr int kDevices = 500;

struct Phone {
  std::string folder = bench_app::freshHome("wifi");
  std::shared_ptr<ApplicationDelegate> delegate;
  bool ready = false;

  Phone() {
    if (folder.empty()) return;
    delegate = bench_app::launch();
    platform::UserDefaults::standard().set("userUid", "user-1");
    platform::Keychain::shared().set("PlaceUID", "place-1");
    CacheManager::shared().setupDatabase();
    platform::drainAllQueues();
    auto connection = CacheManager::shared().connection();
    auto crypto = CacheManager::shared().getCrypto();
    if (!connection || !crypto) return;
    NWCacheStore::List<SmartDevice> boards;
    NWCacheStore::List<WifiFan> fans;
    for (int i = 1; i <= kDevices; ++i) {
      auto board = std::make_shared<SmartDevice>();
      board->uid = "board-" + std::to_string(i);
      board->uuid = "board-uuid-" + std::to_string(i);
      board->deviceType = "WIFIFAN";
      board->placeUid = "place-1";
      board->hardwareUid = "mac-" + std::to_string(i);
      boards.push_back(board);
      auto fan = std::make_shared<WifiFan>();
      fan->name = "Smart_Fan" + std::to_string(i);
      fan->macAddress = board->hardwareUid;
      fan->smartDeviceUid = board->uid;
      fan->placeUid = "place-1";
      fans.push_back(fan);
    }
    ready = NWCacheStore::insertSwitchboards(*connection, boards, *crypto) &&
            NWCacheStore::insertWifiFans(*connection, fans, *crypto);
  }
  ~Phone() {
    if (delegate) delegate->window->setRootViewController(nullptr);
    platform::drainAllQueues();
    platform::Singletons::resetAll();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void show(std::shared_ptr<ViewController> screen) {
    delegate->window->setRootViewController(std::make_shared<NavigationController>(std::move(screen)));
    delegate->window->makeKeyAndVisible();
    platform::drainAllQueues();
  }
};

void BM_AddDeviceScreenOpened(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the place was not stored");
  size_t drawn = 0;
  for (auto _ : state) {
    phone.show(AddDeviceViewController::instantiate());
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_AddDeviceScreenOpened)->Unit(benchmark::kMillisecond);

void BM_NamingScreenOpened(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the place was not stored");
  auto fan = std::make_shared<WifiFan>();
  fan->name = "Smart_Fan250";
  fan->macAddress = "mac-250";
  size_t drawn = 0;
  for (auto _ : state) {
    auto screen = EditWifiDeviceViewController::instantiate();
    screen->selectedWifiFan = fan;
    phone.show(screen);
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_NamingScreenOpened)->Unit(benchmark::kMillisecond);

void BM_DuplicateNameCheck(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the place was not stored");
  auto connection = CacheManager::shared().connection();
  auto crypto = CacheManager::shared().getCrypto();
  for (auto _ : state) {
    auto same = NWCacheStore::fetchWifiFanByName(*connection, std::string("Smart_Fan499"), *crypto);
    if (!same) return state.SkipWithError("the duplicate was not found");
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_DuplicateNameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
