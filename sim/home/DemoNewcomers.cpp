/*
 * Builds the second homeowner's account, empty place and installer plan in the simulated cloud,
 * and puts two unassociated devices on the demo mesh's air. The constructor adds the user and the
 * place, then, inside one withData call, copies the first owner's pass-phrase values and builds
 * the floors that configuredFloors returns. Those floors go to a SimulatedInstaller together with
 * the place uuid and the chosen behaviour. The two devices get byte uuids from uuidBytes, are
 * owned by devices_ and start advertising at once.
 */
#include "sim/home/DemoNewcomers.hpp"

#include "sim/home/DemoDeviceTypes.hpp"
#include "utilities/StringExtensions.hpp"

namespace sim {
namespace {

// Appearance values passed with the batten's and the fan's names to setAppearance, in the order of
// the kinds table in the constructor.
constexpr uint32_t kLightAppearance = 4192;
constexpr uint32_t kFanAppearance = 4194;
constexpr double kAdvertisingSeconds = 1.0;

// The installer's work on the ground floor: the hall and the dining room,
// each with its switch board (boards make the phone look for a bridge), and
// the Smart Loads room that takes associated battens and fans.
platform::Json configuredFloors(CloudData& data, const std::string& placeUuid) {
  // One floor uuid shared by every room, and a room uuid and a board uuid per board, all drawn
  // from the cloud's data, which is why this takes CloudData and runs inside withData.
  const std::string floor = data.newUuid();
  platform::Json rooms = platform::Json::array();
  for (const auto& device : DemoNewcomers::boards()) {
    const std::string room = data.newUuid();
    const std::string board = data.newUuid();
    platform::Json loads = platform::Json::array();
    // Each load points at its board by the board's uuid and carries the board's mesh device id,
    // with its channel as ordinal; for the Hall Board that gives Ceiling Light on ordinal 1 and
    // Wall Light on 2.
    for (const auto& load : demoBoardLoads(device.name))
      loads.push_back({{"status", 0}, {"name", load.name}, {"deviceId", device.deviceId},
                       {"ordinal", load.channel}, {"switchboardUid", board}, {"roomUid", room}, {"floorUid", floor},
                       {"placeUid", placeUuid}, {"uuid", data.newUuid()}, {"deviceType", demoLoadType(load.name)},
                       {"favourite", false}});
    const platform::Json record = {{"uid", board},         {"uuid", board},       {"name", device.name},
                                   {"deviceId", device.deviceId},  {"deviceHash", device.deviceId}, {"isAssociated", 1},
                                   {"associated", 1},       {"deviceType", demoCloudDeviceType(device.kind)},
                                   {"placeUid", placeUuid},
                                   {"floorUid", floor},     {"roomUid", room},     {"devices", loads}};
    rooms.push_back({{"uuid", room}, {"name", device.room}, {"floorUid", floor}, {"placeUid", placeUuid},
                     {"roomType", "Living Room"}, {"switchboards", platform::Json::array({record})}});
  }
  // The Smart Loads room is added after the board rooms and starts with an empty switchboards
  // array.
  rooms.push_back({{"uuid", data.newUuid()}, {"name", "Smart Loads"}, {"floorUid", floor}, {"placeUid", placeUuid},
                   {"roomType", "Smart Loads"}, {"switchboards", platform::Json::array()}});
  return platform::Json::array({{{"uuid", floor}, {"name", "Ground Floor"}, {"placeUid", placeUuid},
                                 {"rooms", rooms}}});
}

// Byte i is seed + 11 * i, wrapping modulo 256: seed 0xA0 gives A0, AB, B6 and so on, ending at
// 0x45 for i = 15; two seeds one apart differ in every byte.
platform::Bytes uuidBytes(uint8_t seed) {
  platform::Bytes uuid(16);
  for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(seed + 11 * i);
  return uuid;
}

}  // namespace

const std::vector<DemoDevice>& DemoNewcomers::boards() {
  static const std::vector<DemoDevice> list{
      {"switchBoard", "Hall Board", "Hall", 0x0015},
      {"switchBoard", "Dining Room Board", "Dining Room", 0x0016},
  };
  return list;
}

DemoNewcomers::DemoNewcomers(SimulatedCloud& cloud, std::shared_ptr<SimMeshAir> air, const std::string& firstOwnerUuid,
                             SimulatedInstaller::Behaviour behaviour) {
  userUuid_ = cloud.addUser(kUserName, sha512(kPassword), "Asha", "newcomer@demo.home.invalid");
  placeUuid_ = cloud.addPlace(userUuid_, kPlaceName, 1);
  const platform::Json floors = cloud.withData([&](CloudData& data) {
    const CloudUser* first = data.user(firstOwnerUuid);
    CloudUser* newcomer = data.user(userUuid_);
    // If either user is not found the copy is skipped and the newcomer's pass-phrase values stay
    // as they were.
    if (first && newcomer) {
      newcomer->passphraseRandomPos = first->passphraseRandomPos;
      newcomer->passphraseSalt = first->passphraseSalt;
      newcomer->passphraseHashSalt = first->passphraseHashSalt;
    }
    return configuredFloors(data, placeUuid_);
  });
  installer_ = std::make_unique<SimulatedInstaller>(cloud, placeUuid_, floors, behaviour);

  const std::pair<uint32_t, const char*> kinds[] = {{kLightAppearance, kBattenName}, {kFanAppearance, kFanName}};
  // The seed rises once per device, so the batten gets 0xA0 and the fan 0xA1 and their uuids
  // differ; devices_ keeps that batten-then-fan order.
  uint8_t seed = 0xA0;
  for (const auto& [appearance, name] : kinds) {
    auto device = std::make_unique<SimUnassociatedDevice>(uuidBytes(seed++), air, std::nullopt);
    device->setAppearance(appearance, name);
    device->startAdvertising(kAdvertisingSeconds);
    devices_.push_back(std::move(device));
  }
}

}  // namespace sim
