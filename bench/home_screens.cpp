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

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/model/AppNotifications.hpp"
#include "app/model/Device.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "screens/places/CareViewController.hpp"
#include "screens/places/DeviceCommandSender.hpp"

namespace {

constexpr int kFloors = 2, kRooms = 20, kBoards = 5, kLoads = 5;
const std::string kPlaceUid = "place-bench";
// Shown beside each figure: the page waits for a read on the cache queue.
constexpr const char* kQueueOnPath = "cache queue on the path";

std::shared_ptr<Place> makeHome() {
  auto place = std::make_shared<Place>();
  place->uuid = kPlaceUid;
  place->name = "bench home";
  int deviceId = 32769;
  for (int f = 0; f < kFloors; ++f) {
    auto floor = std::make_shared<Floor>();
    floor->uuid = "floor-" + std::to_string(f);
    floor->placeUid = kPlaceUid;
    floor->name = "floor " + std::to_string(f);
    for (int r = 0; r < kRooms; ++r) {
      auto room = std::make_shared<Room>();
      room->uuid = *floor->uuid + "-room-" + std::to_string(r);
      room->floorUid = floor->uuid;
      room->placeUid = kPlaceUid;
      room->name = "room " + std::to_string(r);
      room->roomType = "Bed Room";
      room->favourite = r % 2 == 0;  // half the rooms in Care
      room->switchboards.emplace();
      for (int b = 0; b < kBoards; ++b, ++deviceId) {
        auto board = std::make_shared<SmartDevice>();
        board->uid = *room->uuid + "-board-" + std::to_string(b);
        board->deviceId = deviceId;
        board->roomUid = room->uuid;
        board->floorUid = floor->uuid;
        board->placeUid = kPlaceUid;
        board->deviceType = "SWITCH";
        board->isSynced = 1;
        for (int l = 0; l < kLoads; ++l) {
          auto load = std::make_shared<Device>();
          load->uuid = *board->uid + "-load-" + std::to_string(l);
          load->switchboardUid = board->uid;
          load->roomUid = room->uuid;
          load->placeUid = kPlaceUid;
          load->deviceId = deviceId;
          load->ordinal = l + 1;
          load->identifier = l + 1;
          load->status = l % 2;
          board->devices.push_back(load);
        }
        room->switchboards->push_back(board);
      }
      floor->rooms.push_back(room);
    }
    place->floors.push_back(floor);
  }
  return place;
}

// The screens' commands go nowhere: the benchmarks time the screens alone.
struct DroppedCommands : DeviceCommandSender {
  void sendCommand(const ControlObject&) override {}
  void sendCommands(const std::vector<ControlObject>&, bool) override {}
};

struct Fixture {
  Fixture() {
    home = (std::filesystem::temp_directory_path() / ("razad-bench-home-" + std::to_string(::getpid()))).string();
    platform::FileManager::setHome(home);
    platform::Log::setSink(nullptr);
    platform::RunLoop::main().useTestClock();
    registerScreenScenes();
    DeviceCommandSender::replace(std::make_shared<DroppedCommands>());
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    NWCacheStore::setupTables(*cache.connection());
    PlaceTreeWriter::write(*cache.connection(), PlaceTreeWriter::Places{makeHome()}, *cache.getCrypto());
    platform::Keychain::shared().set("PlaceUID", kPlaceUid);
    window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  std::shared_ptr<ZoneViewController> openZone() {
    auto zone = ZoneViewController::instantiate();
    window->setRootViewController(std::make_shared<platform::ui::NavigationController>(zone));
    zone->selectSegment(ZoneViewController::kSmartSwitchesTag);
    platform::drainAllQueues();
    return zone;
  }
  std::shared_ptr<CareViewController> openCare() {
    auto care = CareViewController::instantiate();
    window->setRootViewController(std::make_shared<platform::ui::NavigationController>(care));
    platform::drainAllQueues();
    return care;
  }
  std::string home;
  std::shared_ptr<platform::ui::Window> window;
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
