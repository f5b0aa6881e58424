/*
 * Adds the demo Wi-Fi fans to a place tree and returns what the simulated cloud needs to serve
 * them. For each fan in the static list, addDemoWifiFans edits the place through references: every
 * room whose name matches gets a WIFIFAN switchboard entry holding one wifiFans record, and a
 * SimWifiFan with the same fan uuid and MAC address is returned for it.
 */
#include "sim/home/DemoWifiFans.hpp"

namespace sim {

using platform::Json;

const std::vector<DemoWifiFan>& demoWifiFans() {
  static const std::vector<DemoWifiFan> fans{{"Living Room Wi-Fi Fan", "Living Room", "18fe34a1b2c3"}};
  return fans;
}

std::vector<SimWifiFan> addDemoWifiFans(Json& place, const std::function<std::string()>& newUuid) {
  std::vector<SimWifiFan> added;
  for (const auto& fan : demoWifiFans()) {
    for (auto& floor : place["floors"]) {
      for (auto& room : floor["rooms"]) {
        // A fan whose room matches no room name adds nothing; a name shared by several rooms adds
        // one fan per matching room.
        if (room.value("name", "") != fan.room) continue;
        // Two uuids per fan: the switchboard entry's, which the fan record points back to via
        // smartDeviceUid, and the fan's own, from which deviceMetaUid is built as meta- plus that
        // uuid.
        const std::string deviceUuid = newUuid();
        const std::string fanUuid = newUuid();
        Json record{{"name", fan.name},          {"macAddress", fan.macAddress}, {"wifiFanStatus", 1},
                    {"deviceId", 0},             {"uuid", fanUuid},              {"roomUid", room["uuid"]},
                    {"floorUid", floor["uuid"]}, {"placeUid", place["uuid"]},    {"userUid", place["userUid"]},
                    {"smartDeviceUid", deviceUuid}, {"active", 1},          {"userSetSpeed", 1},
                    {"wifiSsid", "Demo Home Wi-Fi"}, {"deviceMetaUid", "meta-" + fanUuid},
                    {"roomName", fan.room}};
        room["switchboards"].push_back({{"uid", deviceUuid},
                                        {"uuid", deviceUuid},
                                        {"name", fan.name},
                                        {"deviceId", 0},
                                        {"hardwareUid", fan.macAddress},
                                        {"isAssociated", 1},
                                        {"deviceType", "WIFIFAN"},
                                        {"placeUid", place["uuid"]},
                                        {"floorUid", floor["uuid"]},
                                        {"roomUid", room["uuid"]},
                                        {"wifiFans", Json::array({record})}});
        // One returned entry per record added, in the order added, carrying the same fan uuid and
        // MAC address as that record.
        added.push_back({fanUuid, fan.macAddress, 1, false, true});
      }
    }
  }
  return added;
}

}  // namespace sim
