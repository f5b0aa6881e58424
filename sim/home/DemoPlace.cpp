/*
 * Builds the demo home's place tree as cloud JSON and answers which loads and channels each demo
 * switch board has. Static tables give each board's loads by name and each floor's rooms in order.
 * makeDemoPlace walks floors, then rooms, then the devices DemoHome lists for that room, turning
 * each into a smartDevice record with either its loads or one child record, and numbers every
 * record from one shared counter. The caller's newUuid supplies every uuid, so each call yields
 * the same shape with fresh uuids.
 */
#include "sim/home/DemoPlace.hpp"

#include <map>
#include <vector>

#include "sim/home/DemoDeviceTypes.hpp"
#include "sim/home/DemoHome.hpp"

namespace sim {
namespace {

using platform::Json;

// The loads of each switch board, by its name, with their channels.
const std::map<std::string, std::vector<DemoLoad>>& loadsByBoard() {
  // Keyed by exact board name; the Hall and Dining Room boards belong to the newcomers' place but
  // share this same table.
  static const std::map<std::string, std::vector<DemoLoad>> loads{
      {"Living Room Board", {{"Ceiling Light", 1}, {"Wall Light", 2}, {"Fan", 3}, {"Socket", 4}}},
      {"Kitchen Board", {{"Kitchen Light", 1}, {"Exhaust", 2}}},
      {"Bedroom Board", {{"Bed Lamp", 1}, {"Ceiling Light", 3}, {"Socket", 5}}},
      {"Study Board", {{"Desk Lamp", 1}, {"Socket", 2}}},
      {"Hall Board", {{"Ceiling Light", 1}, {"Wall Light", 2}}},
      {"Dining Room Board", {{"Pendant Light", 1}, {"Socket", 2}}},
  };
  return loads;
}

// The floors and, on each, its rooms in order.
const std::vector<std::pair<std::string, std::vector<std::string>>>& floorRooms() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> floors{
      {"Ground Floor", {"Living Room", "Kitchen"}},
      {"First Floor", {"Bedroom", "Study"}},
  };
  return floors;
}

// The uuids a record links to; makeDemoPlace updates floor and room as it descends, so each record
// copies the links current when it is made.
struct Links {
  std::string user, place, floor, room;
};

// deviceHash repeats the mesh device id, and association is set under both isAssociated and
// associated.
Json smartDevice(const DemoDevice& device, const std::string& uuid, const Links& at, int64_t id) {
  return Json{{"id", id},
              {"uid", uuid},
              {"uuid", uuid},
              {"name", device.name},
              {"deviceId", device.deviceId},
              {"deviceHash", device.deviceId},
              {"appearance", 0},
              {"modelHigh", 0},
              {"modelLow", 0},
              {"authCode", 0},
              {"numGroups", 4},
              {"isAssociated", 1},
              {"associated", 1},
              {"deviceType", demoCloudDeviceType(device.kind)},
              {"placeUid", at.place},
              {"floorUid", at.floor},
              {"roomUid", at.room}};
}

// A child record under a non-board device, tied back to that device's record by smartDeviceUid =
// parentUuid and to the owner by userUid.
Json childRecord(const DemoDevice& device, const std::string& uuid, const std::string& parentUuid, const Links& at,
                 int64_t id) {
  return Json{{"id", id},           {"name", device.name},  {"deviceId", device.deviceId},
              {"roomUid", at.room}, {"userUid", at.user},   {"floorUid", at.floor},
              {"placeUid", at.place}, {"smartDeviceUid", parentUuid}, {"active", 1},
              {"uuid", uuid}};
}

}  // namespace

const std::vector<DemoLoad>& demoBoardLoads(const std::string& boardName) {
  // A function-local empty vector, so an unknown board name still yields a reference that stays
  // valid for the program's life.
  static const std::vector<DemoLoad> none;
  auto it = loadsByBoard().find(boardName);
  return it == loadsByBoard().end() ? none : it->second;
}

uint8_t demoBoardChannels(const std::string& boardName) {
  uint8_t channels = 0;
  for (const auto& load : demoBoardLoads(boardName))
    channels = static_cast<uint8_t>(channels | 1u << (load.channel - 1));
  return channels;
}

Json makeDemoPlace(const std::function<std::string()>& newUuid, const std::string& userUuid,
                   const std::string& placeName) {
  // One counter numbers every record in creation order: device, then its loads or child, then the
  // room, the floor and last the place. On the ground floor the Living Room Board is 1, its loads
  // 2 to 5, the batten 6 and its child 7, the Living Room 8; the Kitchen ends at 16 and the floor
  // at 17.
  int64_t nextId = 1;
  Links at{userUuid, newUuid(), {}, {}};
  Json floors = Json::array();
  for (const auto& [floorName, rooms] : floorRooms()) {
    at.floor = newUuid();
    Json roomList = Json::array();
    for (const auto& roomName : rooms) {
      at.room = newUuid();
      Json boards = Json::array();
      // Devices are matched to rooms by room name alone, in DemoHome::devices() order, and the
      // room's switchboards array collects every kind, not only switch boards.
      for (const auto& device : DemoHome::devices()) {
        if (device.room != roomName) continue;
        const std::string uuid = newUuid();
        Json record = smartDevice(device, uuid, at, nextId++);
        if (device.kind == "switchBoard") {
          Json loads = Json::array();
          for (const auto& load : demoBoardLoads(device.name)) {
            loads.push_back({{"id", nextId++}, {"status", 0}, {"name", load.name}, {"deviceId", device.deviceId},
                             {"ordinal", load.channel}, {"switchboardUid", uuid}, {"roomUid", at.room},
                             {"floorUid", at.floor}, {"placeUid", at.place}, {"uuid", newUuid()},
                             {"deviceType", demoLoadType(load.name)}, {"favourite", false}});
          }
          record["devices"] = loads;
        } else {
          // Any kind other than batten or fan, which among the demo devices is the gateway, lands
          // under smartGateways; each such device gets exactly one child record.
          const char* list = device.kind == "batten" ? "smartBattens" : device.kind == "fan" ? "smartFans"
                                                                                            : "smartGateways";
          record[list] = Json::array({childRecord(device, newUuid(), uuid, at, nextId++)});
        }
        boards.push_back(record);
      }
      roomList.push_back({{"id", nextId++}, {"uuid", at.room}, {"useruid", userUuid}, {"name", roomName},
                          {"roomType", roomName}, {"floorUid", at.floor}, {"placeUid", at.place}, {"status", 1},
                          {"masterCount", 0}, {"favourite", false}, {"switchboards", boards}});
    }
    floors.push_back({{"id", nextId++}, {"uuid", at.floor}, {"userUid", userUuid}, {"name", floorName},
                      {"placeUid", at.place}, {"rooms", roomList}});
  }
  // The place takes the last id, so its id is one more than the number of all other records in the
  // tree.
  return Json{{"id", nextId++}, {"uuid", at.place}, {"userUid", userUuid}, {"name", placeName},
              {"status", 1},    {"gwEnabled", 1},   {"floors", floors}};
}

}  // namespace sim
