#pragma once
// A signed-in phone for the screen benchmarks, with a place of floors x rooms
// x switch boards x loads (every other load on) written straight into the
// enciphered cache of a temporary home folder, on the test clock, the screens
// registered and a window to show them in. The screens' commands go nowhere:
// the benchmarks time the screens alone.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/places/DeviceCommandSender.hpp"

namespace screen_bench {

struct HomeShape {
  int floors, rooms, boards, loads;  // rooms per floor, boards per room, loads per board
  int loadCount() const { return floors * rooms * boards * loads; }
};

inline std::shared_ptr<Place> makeHome(const std::string& placeUid, HomeShape shape) {
  auto place = std::make_shared<Place>();
  place->uuid = placeUid;
  place->name = "bench home";
  int deviceId = 32769;
  for (int f = 0; f < shape.floors; ++f) {
    auto floor = std::make_shared<Floor>();
    floor->uuid = "floor-" + std::to_string(f);
    floor->placeUid = placeUid;
    floor->name = "floor " + std::to_string(f);
    for (int r = 0; r < shape.rooms; ++r) {
      auto room = std::make_shared<Room>();
      room->uuid = *floor->uuid + "-room-" + std::to_string(r);
      room->floorUid = floor->uuid;
      room->placeUid = placeUid;
      room->name = "room " + std::to_string(r);
      room->roomType = "Bed Room";
      room->favourite = r % 2 == 0;  // half the rooms in Care
      room->switchboards.emplace();
      for (int b = 0; b < shape.boards; ++b, ++deviceId) {
        auto board = std::make_shared<SmartDevice>();
        board->uid = *room->uuid + "-board-" + std::to_string(b);
        board->deviceId = deviceId;
        board->roomUid = room->uuid;
        board->floorUid = floor->uuid;
        board->placeUid = placeUid;
        board->deviceType = "SWITCH";
        board->isSynced = 1;
        for (int l = 0; l < shape.loads; ++l) {
          auto load = std::make_shared<Device>();
          load->uuid = *board->uid + "-load-" + std::to_string(l);
          load->switchboardUid = board->uid;
          load->roomUid = room->uuid;
          load->placeUid = placeUid;
          load->deviceId = deviceId;
          load->ordinal = l + 1;
          load->identifier = 1 << l;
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

// The screens' commands go nowhere.
struct DroppedCommands : DeviceCommandSender {
  void sendCommand(const ControlObject&) override {}
  void sendCommands(const std::vector<ControlObject>&, bool) override {}
};

class Phone {
 public:
  explicit Phone(HomeShape shape) {
    home_ = (std::filesystem::temp_directory_path() / ("razad-bench-home-" + std::to_string(::getpid()))).string();
    platform::FileManager::setHome(home_);
    platform::Log::setSink(nullptr);
    platform::RunLoop::main().useTestClock();
    registerScreenScenes();
    DeviceCommandSender::replace(std::make_shared<DroppedCommands>());
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    NWCacheStore::setupTables(*cache.connection());
    PlaceTreeWriter::write(*cache.connection(), PlaceTreeWriter::Places{makeHome(kPlaceUid, shape)},
                           *cache.getCrypto());
    platform::Keychain::shared().set("PlaceUID", kPlaceUid);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
  }
  ~Phone() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // `screen` at the root of a navigation stack in the shown window (not settled).
  void show(std::shared_ptr<platform::ui::ViewController> screen) {
    window_->setRootViewController(std::make_shared<platform::ui::NavigationController>(std::move(screen)));
  }

  static constexpr const char* kPlaceUid = "place-bench";

 private:
  std::string home_;
  std::shared_ptr<platform::ui::Window> window_;
};

}  // namespace screen_bench
