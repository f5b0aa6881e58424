// bench-deps: app_model
// Parser::parsePlace on a generated place of 4 floors x 12 rooms x 6 switch
// boards x 8 loads, with battens and fans in every room and one gateway: about
// 1 MB of JSON, the size of a large home. Target: under 10 ms per parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

namespace {

using platform::Json;

// Builds a UUID-shaped id from its inputs: kind is cut to its first 8 characters, then a, b and c
// follow as 4 hex digits each and d as 12, so uid("room0000", 1, 2) gives
// "room0000-0001-0002-0000-000000000000". The same arguments always give the same text, which is
// how loads, boards, rooms and floors refer to one another by uid.
std::string uid(const char* kind, int a, int b = 0, int c = 0, int d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8s-%04x-%04x-%04x-%012x", kind, a, b, c, d);
  return text;
}

// The id is the load's position in the grid, ((f*12+r)*6+b)*8+l, so ids run from 0 to 2303 with no
// repeats; for example f=1, r=2, b=3, l=4 gives 87*8+4 = 700. Loads 0, 3 and 6 of each board are
// fans and the rest are lights, status alternates with l, and only load 0 is a favourite.
Json makeLoad(int f, int r, int b, int l, int64_t deviceId) {
  return Json{{"id", ((f * 12 + r) * 6 + b) * 8 + l},
              {"status", l % 2},
              {"name", "Load " + std::to_string(l + 1)},
              {"deviceId", deviceId},
              {"resourceid", 1000 + l},
              {"ordinal", l + 1},
              {"switchboardUid", uid("board000", f, r, b)},
              {"roomUid", uid("room0000", f, r)},
              {"floorUid", uid("floor000", f)},
              {"deviceType", l % 3 == 0 ? "FAN" : "LIGHT"},
              {"uuid", uid("load0000", f, r, b, l)},
              {"favourite", l == 0},
              {"placeUid", uid("place000", 1)}};
}

// One switch board per call. Its deviceId also fills id, refId and databaseId, offsets deviceHash,
// and is passed to each of its eight loads.
Json makeBoard(int f, int r, int b, int64_t deviceId) {
  Json board{{"id", deviceId},
             {"deviceHash", 305419896 + deviceId},
             {"isAssociated", 1},
             {"isFavourite", 0},
             {"deviceId", deviceId},
             {"name", "Switch board " + std::to_string(b + 1)},
             {"appearance", 4},
             {"modelHigh", 0},
             {"modelLow", 1099},
             {"authCode", 48879},
             {"model", 8},
             {"placeId", 1},
             {"refId", deviceId},
             {"numGroups", 4},
             {"databaseId", deviceId},
             {"uuidHigh", 1.2345678901234567e18},
             {"uuidLow", 9.876543210987654e17},
             {"strDmKey", "00112233445566778899aabbccddeeff0011223344556677"},
             {"associated", 1},
             {"uid", uid("meshuid0", f, r, b)},
             {"roomUid", uid("room0000", f, r)},
             {"facilityUid", uid("facility", f)},
             {"floorUid", uid("floor000", f)},
             {"placeUid", uid("place000", 1)},
             {"uuid", uid("board000", f, r, b)},
             {"deviceType", "SWITCH"},
             {"hardwareUid", uid("hardware", f, r, b)},
             {"active", 1},
             {"mobileModel", "iPhone 12"},
             {"mobileOsVersion", "14.4"},
             {"mobileMfr", "Apple"}};
  Json loads = Json::array();
  for (int l = 0; l < 8; ++l) loads.push_back(makeLoad(f, r, b, l, deviceId));
  board["devices"] = std::move(loads);
  return board;
}

// One holder per room, pushed after the six boards, so each room's "switchboards" array has seven
// entries and the last is of type BATTEN. Its deviceId is 40000 plus ten per room index, and its
// two battens and one fan add 1 to 3 to that. Room index 12 (floor 1, room 0) gives 40120 and
// 40121 to 40123, below the next room's 40130.
Json makeHolder(int f, int r, int64_t deviceId, bool withGateway) {
  auto member = [&](const char* kind, int n) {
    return Json{{"id", n},
                {"name", std::string(kind) + " " + std::to_string(n)},
                {"deviceId", deviceId + n},
                {"roomUid", uid("room0000", f, r)},
                {"userUid", uid("user0000", 1)},
                {"floorUid", uid("floor000", f)},
                {"smartDeviceUid", uid("holder00", f, r)},
                {"placeUid", uid("place000", 1)},
                {"active", 1},
                {"uuid", uid(kind, f, r, n)}};
  };
  Json holder{{"id", deviceId}, {"deviceId", deviceId}, {"name", "Smart products"},
              {"uid", uid("meshuid0", f, r, 99)}, {"deviceType", "BATTEN"}, {"uuid", uid("holder00", f, r)}};
  holder["smartBattens"] = Json::array({member("batten00", 1), member("batten00", 2)});
  holder["smartFans"] = Json::array({member("fan00000", 3)});
  holder["wifiFans"] = Json::array();
  holder["smartGateways"] = Json::array();
  // Only the first room of floor 0 asks for a gateway, so the place holds exactly one; its
  // deviceId 32768 sits just below the first board's.
  if (withGateway) {
    holder["smartGateways"].push_back(Json{{"id", 1}, {"name", "Gateway"}, {"deviceId", 32768},
                                           {"wifiSsid", "HomeNet"}, {"wifiBssid", "aa:bb:cc:dd:ee:ff"},
                                           {"isWifiConfigured", 1}, {"isMqttConfigured", 1},
                                           {"isTestCompleted", 1}, {"gatewayStatus", 1},
                                           {"macAddress", "aa:bb:cc:dd:ee:01"}, {"uuid", uid("gateway0", 1)}});
  }
  return holder;
}

Json makePlace() {
  Json place{{"id", 1}, {"status", 1}, {"uuid", uid("place000", 1)}, {"userUid", uid("user0000", 1)},
             {"name", "Large home"}, {"description", "Generated"}, {"createdTime", 1700000000000.0},
             {"gwEnabled", 1}};
  Json floors = Json::array();
  // Board device ids count up from 32769 across all 288 boards and end at 33056, below the
  // holders' range that starts at 40000.
  int64_t deviceId = 32769;
  for (int f = 0; f < 4; ++f) {
    Json rooms = Json::array();
    for (int r = 0; r < 12; ++r) {
      Json boards = Json::array();
      for (int b = 0; b < 6; ++b) boards.push_back(makeBoard(f, r, b, deviceId++));
      boards.push_back(makeHolder(f, r, 40000 + (f * 12 + r) * 10, f == 0 && r == 0));
      rooms.push_back(Json{{"id", f * 12 + r}, {"uuid", uid("room0000", f, r)}, {"useruid", uid("user0000", 1)},
                           {"floorUid", uid("floor000", f)}, {"name", "Room " + std::to_string(r + 1)},
                           {"roomType", "Bedroom"}, {"favourite", r == 0}, {"switchboards", std::move(boards)}});
    }
    floors.push_back(Json{{"id", f}, {"uuid", uid("floor000", f)}, {"name", "Floor " + std::to_string(f)},
                          {"placeUid", uid("place000", 1)}, {"rooms", std::move(rooms)}});
  }
  place["floors"] = std::move(floors);
  return place;
}

void BM_ParsePlace(benchmark::State& state) {
  // The place is built once before the loop, so only parsePlace is timed.
  const Json place = makePlace();
  for (auto _ : state) {
    auto parsed = Parser::shared().parsePlace(place);
    benchmark::DoNotOptimize(parsed);
  }
  // These counters are set after the loop, so dumping the JSON is not timed. The loads counter
  // counts the 2304 board loads and leaves out battens and fans.
  state.counters["json_bytes"] = static_cast<double>(place.dump().size());
  state.counters["loads"] = 4 * 12 * 6 * 8;
}

BENCHMARK(BM_ParsePlace)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
