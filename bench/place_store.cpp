// bench-deps: mesh_app
// The place store with a place of 500 devices (each with its keys) and 50
// areas of 10 devices: saving it whole into a fresh store (target: under
// 50 ms) and reading it back at start-up (target: under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr int kDevices = 500;
constexpr int kAreas = 50;

// Each call makes a new directory under the temp directory, numbered by a counter that persists
// across calls, and first removes anything left there by an earlier run. The home is set before
// the singletons are reset, so the database manager fetched next is created while this directory
// is the home.
std::string freshHome() {
  static int count = 0;
  const auto path = std::filesystem::temp_directory_path() / ("razad-bench-store-" + std::to_string(++count));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  platform::FileManager::setHome(path.string());
  platform::Singletons::resetAll();
  return path.string();
}

void fillPlace(DIZManagedObjectContext& context) {
  auto place = context.insertNewObject("DIZPlaceEntity");
  place->setValue("name", "Home");
  place->setValue("passPhrase", "a mesh pass phrase");
  std::vector<DIZManagedObject::Ptr> devices;
  for (int i = 0; i < kDevices; ++i) {
    auto device = context.insertNewObject("DIZDeviceEntity");
    device->setValue("deviceId", 32769 + i);
    device->setValue("name", "Device " + std::to_string(i));
    // The byte value wraps at 256, so device 256 gets the same hash and dhmKey bytes as device 0.
    device->setValue("deviceHash", platform::Bytes(8, static_cast<uint8_t>(i)));
    device->setValue("authCode", platform::Bytes(8, 0x11));
    device->setValue("dhmKey", platform::Bytes(24, static_cast<uint8_t>(i)));
    device->setValue("appearance", 4192);
    place->addObject("devices", device);
    devices.push_back(device);
  }
  // Each area takes ten consecutive devices, devices[a*10] to devices[a*10+9]; area 3 gets devices
  // 30 to 39, and every device lands in exactly one area.
  for (int a = 0; a < kAreas; ++a) {
    auto area = context.insertNewObject("DIZAreaEntity");
    area->setValue("areaID", a + 1);
    area->setValue("areaName", "Area " + std::to_string(a + 1));
    place->addObject("areas", area);
    for (int k = 0; k < kDevices / kAreas; ++k) area->addObject("devices", devices[a * (kDevices / kAreas) + k]);
  }
}

void BM_SavePlace(benchmark::State& state) {
  for (auto _ : state) {
    // Making the store and filling the context are left out of the timing; only saveContext is
    // measured.
    state.PauseTiming();
    const std::string home = freshHome();
    auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
    fillPlace(context);
    state.ResumeTiming();
    if (!DIZDatabaseManager::sharedInstance().saveContext()) state.SkipWithError("save failed");
    state.PauseTiming();
    platform::Singletons::resetAll();
    std::filesystem::remove_all(home);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SavePlace)->Unit(benchmark::kMillisecond);

// The place is saved once up front. Each timed fetch then follows a singleton reset done outside
// the timing, so it goes through a newly created manager, and it must return all 500 devices.
void BM_ReloadPlace(benchmark::State& state) {
  const std::string home = freshHome();
  fillPlace(DIZDatabaseManager::sharedInstance().managedObjectContext());
  DIZDatabaseManager::sharedInstance().saveContext();
  for (auto _ : state) {
    state.PauseTiming();
    platform::Singletons::resetAll();
    state.ResumeTiming();
    auto devices = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZDeviceEntity");
    if (!devices || devices->size() != kDevices) state.SkipWithError("reload lost devices");
  }
  platform::Singletons::resetAll();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_ReloadPlace)->Unit(benchmark::kMillisecond);

}  // namespace
