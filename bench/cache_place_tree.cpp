// bench-deps: cache
// The enciphered cache's place tree on a home of 4 floors x 5 rooms x 5
// switch boards x 5 loads: 500 loads on 100 switch boards, and a gateway.
// Targets: writing the whole tree (one transaction) under 50 ms, reading it
// back under 20 ms; the room screen's room with its devices and the Care
// screen's trees under 5 ms each. The database is a real file in a temporary
// home folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeReader.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"

namespace {

// The home's shape is 4 floors x 5 rooms x 5 boards x 5 loads, giving 100 boards and 500 loads,
// plus one gateway added after the loop.
constexpr int kFloors = 4;
constexpr int kRooms = 5;
constexpr int kBoards = 5;
constexpr int kLoads = 5;
const std::string kPlaceUid = "9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6";

// Builds a fixed-width id: kind cut to 8 characters, then a, b and c as 4 hex digits and d as 12,
// so uid("room0000", 2, 3) gives "room0000-0002-0003-0000-000000000000".
std::string uid(const char* kind, int a, int b = 0, int c = 0, int d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8s-%04x-%04x-%04x-%012x", kind, a, b, c, d);
  return text;
}

// Builds the whole tree in memory, so each benchmark writes the same content.
std::shared_ptr<Place> makeHome() {
  auto place = std::make_shared<Place>();
  place->uuid = kPlaceUid;
  place->name = "Home";
  place->createdTime = 1712345678.5;
  for (int f = 0; f < kFloors; ++f) {
    auto floor = std::make_shared<Floor>();
    floor->uuid = uid("floor000", f);
    floor->placeUid = kPlaceUid;
    floor->name = "Floor " + std::to_string(f);
    for (int r = 0; r < kRooms; ++r) {
      auto room = std::make_shared<Room>();
      // Room ids run 0 to 19 across floors, one per floor-and-room pair.
      room->id = f * kRooms + r;
      room->uuid = uid("room0000", f, r);
      room->floorUid = floor->uuid;
      room->placeUid = kPlaceUid;
      room->name = "Room " + std::to_string(r);
      room->roomType = "Bedroom";
      // Rooms 0, 2 and 4 of each floor are favourites, 12 rooms in all, which the Care tree with
      // argument 0 reads.
      room->favourite = r % 2 == 0;
      // The board list is optional; it is created empty here so the push_back below has a list to
      // add to.
      room->switchboards.emplace();
      for (int b = 0; b < kBoards; ++b) {
        auto board = std::make_shared<SmartDevice>();
        board->uid = uid("board000", f, r, b);
        // Board ids are unique across the home: floor 1, room 2, board 3 gives 32769 + 7 * 5 + 3 =
        // 32807, and the range is 32769 to 32868.
        board->deviceId = 32769 + (f * kRooms + r) * kBoards + b;
        board->roomUid = room->uuid;
        board->floorUid = floor->uuid;
        board->placeUid = kPlaceUid;
        board->name = "Board " + std::to_string(b);
        board->deviceType = "SWITCH";
        board->strDmKey = "00112233445566778899aabbccddeeff";
        board->uuidHigh = 1.234e18;
        board->uuidLow = 5.678e18;
        board->isSynced = 1;
        for (int l = 0; l < kLoads; ++l) {
          auto load = std::make_shared<Device>();
          // Load ids follow from the board's: board 32807 gives loads 328070 to 328074.
          load->id = board->deviceId.value() * 10 + l;
          load->uuid = uid("load0000", f, r, b, l);
          load->switchboardUid = board->uid;
          load->roomUid = room->uuid;
          load->placeUid = kPlaceUid;
          load->deviceId = board->deviceId;
          load->ordinal = l + 1;
          // Each load of a board gets its own bit, 1, 2, 4, 8 and 16.
          load->identifier = 1 << l;
          load->name = "Load " + std::to_string(l + 1);
          load->deviceType = "LIGHT";
          // Only the first load of each board is a favourite, 100 loads in all, which the Care
          // tree with argument 1 reads.
          load->favourite = l == 0;
          board->devices.push_back(load);
        }
        room->switchboards->push_back(board);
      }
      floor->rooms.push_back(room);
    }
    place->floors.push_back(floor);
  }
  // The gateway hub goes in floor 0, room 0, so that room holds 6 entries while every other room
  // holds exactly 5 boards.
  auto hub = std::make_shared<SmartDevice>();
  hub->uid = uid("gateway0", 0);
  hub->deviceId = 40000;
  hub->roomUid = place->floors[0]->rooms[0]->uuid;
  auto gateway = std::make_shared<GatewayDevice>();
  gateway->smartDeviceUid = hub->uid;
  gateway->deviceId = hub->deviceId;
  gateway->macAddress = "AA:BB:CC:DD:EE:01";
  hub->smartGateways.push_back(gateway);
  place->floors[0]->rooms[0]->switchboards->push_back(hub);
  return place;
}

// A fresh home folder with a signed-in user and every table created.
struct CacheFixture {
  CacheFixture() {
    // The process id in the folder name keeps concurrent runs from sharing one database file.
    home = (std::filesystem::temp_directory_path() / ("razad-bench-" + std::to_string(::getpid()))).string();
    platform::FileManager::setHome(home);
    platform::Log::setSink(nullptr);  // the statement trace would dominate
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    // Crypto and connection are taken after the home folder and user id are set, since both come
    // from the cache manager for that home.
    crypto = CacheManager::shared().getCrypto();
    connection = CacheManager::shared().connection();
    NWCacheStore::setupTables(*connection);
  }
  ~CacheFixture() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  std::string home;
  std::shared_ptr<Cryptogrpahy> crypto;
  std::shared_ptr<CacheConnection> connection;
};

CacheFixture& fixture() {
  // A function-local static, so the fixture is built on first use, shared by every benchmark, and
  // its destructor removes the folder at exit.
  static CacheFixture f;
  return f;
}

void BM_WritePlaceTree(benchmark::State& state) {
  auto& f = fixture();
  const PlaceTreeWriter::Places places{makeHome()};
  for (auto _ : state) {
    // Every iteration writes the full 500-load tree as one call; a false result marks the run as
    // failed.
    if (!PlaceTreeWriter::write(*f.connection, places, *f.crypto)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WritePlaceTree)->Unit(benchmark::kMillisecond);

void BM_ReadPlaceTree(benchmark::State& state) {
  auto& f = fixture();
  // The tree is written before timing so the reads below find it in the database.
  PlaceTreeWriter::write(*f.connection, PlaceTreeWriter::Places{makeHome()}, *f.crypto);
  for (auto _ : state) {
    auto places = PlaceTreeReader::read(*f.connection, kPlaceUid, *f.crypto);
    // A correct read yields one place with all 4 floors.
    if (places.size() != 1 || places[0]->floors.size() != kFloors) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(places);
  }
}
BENCHMARK(BM_ReadPlaceTree)->Unit(benchmark::kMillisecond);

// The room screen: one room of the place with its 5 boards and 25 loads.
void BM_ReadRoomDevices(benchmark::State& state) {
  auto& f = fixture();
  PlaceTreeWriter::write(*f.connection, PlaceTreeWriter::Places{makeHome()}, *f.crypto);
  // Floor 2, room 3 is chosen because it holds only its 5 boards; the room with the gateway would
  // hold 6 and fail the size check.
  const std::string room = uid("room0000", 2, 3);
  for (auto _ : state) {
    auto rooms = NWCacheStore::fetchRoomWithDevices(*f.connection, room, kPlaceUid, *f.crypto);
    if (rooms.size() != 1 || !rooms[0]->switchboards || rooms[0]->switchboards->size() != kBoards)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(rooms);
  }
}
BENCHMARK(BM_ReadRoomDevices)->Unit(benchmark::kMillisecond);

// The Care screen's trees: the favourite rooms with all their loads
// (argument 0), or every room with only its favourite loads (argument 1).
void BM_ReadCareTree(benchmark::State& state) {
  auto& f = fixture();
  PlaceTreeWriter::write(*f.connection, PlaceTreeWriter::Places{makeHome()}, *f.crypto);
  // Argument 0 passes (true, false) to fetch favourite rooms, and argument 1 passes (false, true)
  // to fetch favourite loads.
  const bool favouriteRooms = state.range(0) == 0;
  for (auto _ : state) {
    auto places = NWCacheStore::fetchPlaces(*f.connection, kPlaceUid, favouriteRooms, !favouriteRooms, *f.crypto);
    if (places.size() != 1) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(places);
  }
}
BENCHMARK(BM_ReadCareTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
