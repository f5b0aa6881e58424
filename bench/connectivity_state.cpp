// bench-deps: connectivity cache mesh_app platform
// A switch board's state report from the moment the mesh layer hands over
// the received data block (the bridge's packet already opened) to the new
// load states in the cache rows: the block receiver, the state frame's
// bitmaps, and the enciphered writes on the cache queue, waited for.
// Target: under 100 microseconds per report, cache write included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/model/Device.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/MeshLayerHooks.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"

namespace {

constexpr int64_t kBoard = 5;

struct CacheSetup {
  std::string home;
  CacheSetup() {
    home = (std::filesystem::temp_directory_path() / ("razad-bench-state-" + std::to_string(::getpid()))).string();
    platform::FileManager::setHome(home);
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useTestClock();
    platform::Log::setSink(nullptr);  // the console lines are not the work under test
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    if (!cache.connection() || !cache.getCrypto()) return;
    NWCacheStore::setupTables(*cache.connection());
    NWCacheStore::List<::Device> loads;
    for (int n = 1; n <= 4; ++n) {
      auto d = std::make_shared<::Device>();
      d->uuid = "load-" + std::to_string(n);
      d->deviceId = kBoard;
      d->ordinal = n;
      loads.push_back(d);
    }
    NWCacheStore::insertDevices(*cache.connection(), loads, *cache.getCrypto());
    MeshLayerHooks::install();
  }
  ~CacheSetup() {
    platform::Log::restoreDefault();
    platform::Singletons::resetAll();
    platform::RunLoop::main().reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  bool ready() const { return CacheManager::shared().connection() != nullptr; }
};

void BM_StateReportToCacheRow(benchmark::State& state) {
  CacheSetup setup;
  if (!setup.ready()) return state.SkipWithError("the cache did not open");
  auto& devices = DIZDevicesManager::sharedInstance();
  auto& queue = CacheManager::shared().cacheDispatchQueue();
  // Four loads at positions 0-3; the pad alternates so every write changes a row.
  const platform::Bytes frames[] = {{0x7E, 0x10, 0x05, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                    {0x7E, 0x10, 0x0A, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  size_t i = 0;
  for (auto _ : state) {
    devices.didReceiveBlockData(0x8000, kBoard, frames[i++ & 1]);
    queue.waitIdle();
  }
  platform::RunLoop::main().drain();
}
BENCHMARK(BM_StateReportToCacheRow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The cache's own part of the above: the four enciphered row updates of one
// report in one transaction, on the calling thread (no queue hop, no frame).
void BM_CacheRowWritesOnly(benchmark::State& state) {
  CacheSetup setup;
  if (!setup.ready()) return state.SkipWithError("the cache did not open");
  auto& connection = *CacheManager::shared().connection();
  auto crypto = CacheManager::shared().getCrypto();
  size_t i = 0;
  for (auto _ : state) {
    const bool odd = (i++ & 1) != 0;
    connection.transaction([&] {
      for (int64_t n = 1; n <= 4; ++n)
        NWCacheStore::updateDeviceStatus(connection, n, kBoard, (n % 2 == 1) == odd, *crypto);
      return true;
    });
  }
}
BENCHMARK(BM_CacheRowWritesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
