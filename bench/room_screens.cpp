// bench-deps: screens razad_launcher
// A room of 100 switch boards (400 loads) in the enciphered cache: the room
// screen opened (room read, tiles built, status counted, screen rendered), and
// redrawn on "UpdateSwitchesUI" (both reads of the room, the tiles rebuilt,
// the status line counted and the screen rendered).
// Target: under 16 ms for each. The CPU time is the whole process's, so that
// the cache queue's reads count as well as the main thread's work.
#include <benchmark/benchmark.h>

#include "BenchApplication.hpp"

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/home/RoomViewController.hpp"

namespace {

using namespace platform::ui;

std::shared_ptr<Place> bigRoomPlace() {
  auto room = std::make_shared<Room>();
  room->uuid = "room-1";
  room->name = "hall";
  room->floorUid = "floor-1";
  room->placeUid = "place-1";
  std::vector<std::shared_ptr<SmartDevice>> boards;
  for (int b = 0; b < 100; ++b) {
    auto board = std::make_shared<SmartDevice>();
    board->uid = "board-" + std::to_string(b);
    board->deviceId = 100 - b;
    board->deviceType = "SWITCH";
    board->roomUid = "room-1";
    board->placeUid = "place-1";
    board->isSynced = 1;
    for (int l = 0; l < 4; ++l) {
      auto load = std::make_shared<::Device>();
      load->uuid = board->uid.value() + "-" + std::to_string(l);
      load->name = "Load " + std::to_string(l);
      load->deviceId = board->deviceId;
      load->ordinal = 4 - l;  // stored out of order; the room sorts them
      load->identifier = 1 << (3 - l);  // the bit of its channel
      load->status = l % 2;
      load->deviceType = "Light";
      load->switchboardUid = board->uid;
      load->roomUid = "room-1";
      load->placeUid = "place-1";
      board->devices.push_back(load);
    }
    boards.push_back(board);
  }
  room->switchboards = boards;
  auto floor = std::make_shared<Floor>();
  floor->uuid = "floor-1";
  floor->placeUid = "place-1";
  floor->rooms = {room};
  auto place = std::make_shared<Place>();
  place->uuid = "place-1";
  place->floors = {floor};
  return place;
}

// Signed in at the place of the big room.
struct Phone : bench_app::Phone {
  bool ready = false;

  Phone() : bench_app::Phone("room") {
    if (!delegate) return;
    CacheManager::shared().savePlace(CacheManager::Places{bigRoomPlace()}, [this](bool ok) { ready = ok; });
    platform::drainAllQueues();
  }
};

std::shared_ptr<RoomViewController> openRoom(Phone& phone) {
  auto room = std::make_shared<Room>();
  room->uuid = "room-1";
  room->name = "hall";
  auto screen = RoomViewController::open(phone.opener(), room, false);
  phone.settle();
  return screen;
}

void BM_RoomOpened(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the room was not stored");
  size_t drawn = 0;
  for (auto _ : state) {
    auto screen = openRoom(phone);
    drawn += Renderer::render().text.size();
    if (!screen || !screen->presenter || screen->presenter->devices.size() != 400)
      return state.SkipWithError("the room has not 400 tiles");
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_RoomOpened)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_RoomRedrawnOnUpdate(benchmark::State& state) {
  Phone phone;
  if (!phone.ready) return state.SkipWithError("the room was not stored");
  auto screen = openRoom(phone);
  if (!screen) return state.SkipWithError("the room did not open");
  size_t drawn = 0;
  for (auto _ : state) {
    platform::NotificationCenter::defaultCenter().post("UpdateSwitchesUI");
    platform::drainAllQueues();
    drawn += Renderer::render().text.size();
  }
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_RoomRedrawnOnUpdate)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
