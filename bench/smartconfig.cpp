// bench-deps: setup_wifi
// Building the SmartConfig datagram lists for a 32-byte network name and a
// 64-byte password (the longest the protocol carries) with an IPv4 address:
// 105 data codes, 315 datum payloads. Target: under 20 us per build.
// And a Wi-Fi fan's state report from its frame to the fan's cache row and
// the "UpdateFanUI.wifiFan" redraw, the cache writes waited for. Target:
// under 100 us per report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/model/AppNotifications.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "setup/wifi/SmartConfigGenerator.hpp"
#include "connectivity/SmartFanManager.hpp"

namespace {

void BM_SmartConfigEncoding(benchmark::State& state) {
  const std::string ssid(32, 'n');
  const std::string password(64, 'p');
  const platform::Bytes address{192, 168, 1, 5};
  for (auto _ : state) {
    SmartConfigGenerator generator(ssid, "18:fe:34:a1:b2:c3", password, address, true);
    benchmark::DoNotOptimize(generator.getDCBytes2().data());
  }
}
BENCHMARK(BM_SmartConfigEncoding);

constexpr const char* kFanMac = "18fe34a1b2c3";

// A phone whose cache holds one Wi-Fi fan, in a home folder of its own.
struct FanCache {
  std::string home =
      (std::filesystem::temp_directory_path() / ("razad-bench-fan-" + std::to_string(::getpid()))).string();
  FanCache() {
    platform::FileManager::setHome(home);
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useTestClock();
    platform::Log::setSink(nullptr);
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    if (!cache.connection() || !cache.getCrypto()) return;
    NWCacheStore::setupTables(*cache.connection());
    auto fan = std::make_shared<WifiFan>();
    fan->macAddress = kFanMac;
    NWCacheStore::insertWifiFans(*cache.connection(), {fan}, *cache.getCrypto());
  }
  ~FanCache() {
    platform::Log::restoreDefault();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
};

void BM_FanStateReportToCacheRow(benchmark::State& state) {
  FanCache setup;
  if (!CacheManager::shared().connection()) return state.SkipWithError("the cache did not open");
  auto& queue = CacheManager::shared().cacheDispatchQueue();
  int redraws = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(AppNotification::updateFanUI,
                                                                         [&redraws](const auto&...) { ++redraws; });
  // Levels 2 and 4 in turn, so every report changes the row.
  const platform::Bytes frames[] = {{0xA5, 0x05, 0x07, 0x02, 0xA5}, {0xA5, 0x05, 0x07, 0x04, 0xA3}};
  const std::optional<std::string> mac = kFanMac;
  size_t i = 0;
  for (auto _ : state) {
    SmartFanManager::shared().handleFanReply(frames[i++ & 1], 0, mac);
    queue.waitIdle();
  }
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  if (redraws != static_cast<int>(i)) state.SkipWithError("a report was not redrawn");
}
BENCHMARK(BM_FanStateReportToCacheRow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
