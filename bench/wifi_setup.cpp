// bench-deps: setup_wifi app razad_launcher
// A place of 500 Wi-Fi fans (and their device records) in the enciphered
// cache: the add-device screen opened (presenter, lists, screen rendered), the
// naming screen of one fan opened (form built, screen rendered), and one
// duplicate-name check against the cache.
// Target: under 16 ms for each screen, under 1 ms for the check.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/ui/Renderer.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"

namespace {

using namespace platform::ui;

constexpr int kDevices = 500;

// Signed in at a place of 500 Wi-Fi fans.
struct Phone : bench_app::Phone {
  bool ready = false;

  Phone() : bench_app::Phone("wifi") {
    if (!delegate) return;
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
};

void BM_AddDeviceScreenOpened(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the place was not stored");
  size_t drawn = 0;
  for (auto _ : state) {
    if (!AddDeviceViewController::open(phone.opener(), false)) return state.SkipWithError("the screen did not open");
    phone.settle();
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
    if (!EditWifiDeviceViewController::open(phone.opener(), fan, {}))
      return state.SkipWithError("the screen did not open");
    phone.settle();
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
