/*
 * Turns a cloud place reply into a Place tree and, alongside it, into flat dictionaries handed to
 * the mesh store. parsePlace clears both dictionary lists and reads the place. It then walks
 * floors, rooms, switch boards and their child kinds, recording one dictionary for the place and
 * one for each board it reaches. Finally it passes both lists to whatever MeshPlaceStore is
 * registered. Fields follow the strict json_fields rules, and a child level is read only when its
 * list is an array of objects. The dictionary lists live on the shared Parser, and each parsePlace
 * call replaces them.
 */
#include "app/model/Parser.hpp"

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/JsonFields.hpp"
#include "app/model/MeshPlaceStore.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/SwitchBitMask.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Singletons.hpp"

namespace jf = json_fields;
using platform::Json;

namespace {

// The place keys handed to the mesh store, with the kinds of the Place table.
constexpr std::pair<std::string_view, jf::Kind> kPlaceDictionaryKeys[] = {
    {"id", jf::Kind::integer},       {"status", jf::Kind::integer},      {"uuid", jf::Kind::text},
    {"userUid", jf::Kind::text},     {"templateUid", jf::Kind::text},    {"description", jf::Kind::text},
    {"createdTime", jf::Kind::real}, {"modifiedTime", jf::Kind::real},   {"createdOn", jf::Kind::text},
    {"modifiedOn", jf::Kind::text},  {"createdBy", jf::Kind::text},      {"submittedTime", jf::Kind::text},
    {"name", jf::Kind::text},
};

// The smart-device keys handed to the mesh store, with the kinds of the
// SmartDevice table.
constexpr std::pair<std::string_view, jf::Kind> kDeviceDictionaryKeys[] = {
    {"id", jf::Kind::integer},         {"deviceHash", jf::Kind::integer}, {"isAssociated", jf::Kind::integer},
    {"isFavourite", jf::Kind::integer}, {"deviceId", jf::Kind::integer},  {"name", jf::Kind::text},
    {"appearance", jf::Kind::integer}, {"modelHigh", jf::Kind::integer},  {"modelLow", jf::Kind::integer},
    {"authCode", jf::Kind::integer},   {"model", jf::Kind::integer},      {"placeId", jf::Kind::integer},
    {"refId", jf::Kind::integer},      {"numGroups", jf::Kind::integer},  {"databaseId", jf::Kind::integer},
    {"uuidHigh", jf::Kind::real},      {"uuidLow", jf::Kind::real},       {"strDmKey", jf::Kind::text},
    {"associated", jf::Kind::integer}, {"uid", jf::Kind::text},           {"roomUid", jf::Kind::text},
    {"facilityUid", jf::Kind::text},   {"floorUid", jf::Kind::text},
};

// Reads the cloud's description into descrip, plus gwEnabled, which the place dictionary table
// leaves out; the times accept any number, while id and status need whole ones.
void readPlaceFields(const Json& o, Place& p) {
  p.id = jf::integer(o, "id");
  p.status = jf::integer(o, "status");
  p.uuid = jf::text(o, "uuid");
  p.userUid = jf::text(o, "userUid");
  p.templateUid = jf::text(o, "templateUid");
  p.descrip = jf::text(o, "description");
  p.createdTime = jf::real(o, "createdTime");
  p.modifiedTime = jf::real(o, "modifiedTime");
  p.createdOn = jf::text(o, "createdOn");
  p.modifiedOn = jf::text(o, "modifiedOn");
  p.createdBy = jf::text(o, "createdBy");
  p.submittedTime = jf::text(o, "submittedTime");
  p.name = jf::text(o, "name");
  p.gwEnabled = jf::integer(o, "gwEnabled");
}

void readFloorFields(const Json& o, Floor& f) {
  f.id = jf::integer(o, "id");
  f.uuid = jf::text(o, "uuid");
  f.userUid = jf::text(o, "userUid");
  f.facilityUid = jf::text(o, "facilityUid");
  f.templateUid = jf::text(o, "templateUid");
  f.name = jf::text(o, "name");
  f.descrip = jf::text(o, "description");
  f.createdTime = jf::real(o, "createdTime");
  f.modifiedTime = jf::real(o, "modifiedTime");
  f.createdOn = jf::text(o, "createdOn");
  f.modifiedOn = jf::text(o, "modifiedOn");
  f.createdBy = jf::text(o, "createdBy");
  f.placeUid = jf::text(o, "placeUid");
}

void readRoomFields(const Json& o, Room& r) {
  r.id = jf::integer(o, "id");
  r.status = jf::integer(o, "status");
  r.uuid = jf::text(o, "uuid");
  r.userUid = jf::text(o, "useruid");  // all lower case in replies
  r.floorUid = jf::text(o, "floorUid");
  r.facilityUid = jf::text(o, "facilityUid");
  r.name = jf::text(o, "name");
  r.masterCount = jf::integer(o, "masterCount");
  r.roomType = jf::text(o, "roomType");
  // Accepts true/false or 1/0, so a favourite of 2 stays absent.
  r.favourite = jf::flag(o, "favourite");
  r.placeUid = jf::text(o, "placeUid");
}

void readSmartDeviceFields(const Json& o, SmartDevice& d) {
  d.id = jf::integer(o, "id");
  d.deviceHash = jf::integer(o, "deviceHash");
  d.isAssociated = jf::integer(o, "isAssociated");
  d.isFavourite = jf::integer(o, "isFavourite");
  d.deviceId = jf::integer(o, "deviceId");
  d.name = jf::text(o, "name");
  d.appearance = jf::integer(o, "appearance");
  d.modelHigh = jf::integer(o, "modelHigh");
  d.modelLow = jf::integer(o, "modelLow");
  d.authCode = jf::integer(o, "authCode");
  d.model = jf::integer(o, "model");
  d.placeId = jf::integer(o, "placeId");
  d.refId = jf::integer(o, "refId");
  d.numGroups = jf::integer(o, "numGroups");
  d.databaseId = jf::integer(o, "databaseId");
  // Read as reals, so any JSON number qualifies here, including one beyond the int64 range.
  d.uuidHigh = jf::real(o, "uuidHigh");
  d.uuidLow = jf::real(o, "uuidLow");
  d.dmKey.reset();  // bytes: nothing JSON holds qualifies
  d.strDmKey = jf::text(o, "strDmKey");
  d.associated = jf::integer(o, "associated");
  d.uid = jf::text(o, "uid");
  d.roomUid = jf::text(o, "roomUid");
  d.facilityUid = jf::text(o, "facilityUid");
  d.floorUid = jf::text(o, "floorUid");
  d.placeUid = jf::text(o, "placeUid");
  d.uuid = jf::text(o, "uuid");
  d.deviceType = jf::text(o, "deviceType");
  d.hardwareUid = jf::text(o, "hardwareUid");
  d.deviceMetaUid = jf::text(o, "deviceMetaUid");
  d.hubDeviceUid = jf::text(o, "hubDeviceUid");
  d.hubName = jf::text(o, "hubName");
  d.latitude = jf::text(o, "latitude");
  d.longitude = jf::text(o, "longitude");
  d.mobileModel = jf::text(o, "mobileModel");
  d.mobileOsVersion = jf::text(o, "mobileOsVersion");
  d.mobileMfr = jf::text(o, "mobileMfr");
  d.apmodeStatus = jf::integer(o, "apmodeStatus");
  d.rssi = jf::text(o, "rssi");
  d.wifiConn = jf::text(o, "wifiConn");
}

// Maps every element of a usable child list with `mapOne` into a new list;
// false when the list is absent or unusable (the field keeps its default).
template <typename Record, typename MapOne>
bool readChildList(const Json& o, std::string_view key, std::vector<std::shared_ptr<Record>>& field,
                   MapOne mapOne) {
  // An empty array is usable: the field becomes an empty list and the function reports true.
  const Json* list = jf::objectList(o, key);
  if (!list) return false;
  std::vector<std::shared_ptr<Record>> records;
  records.reserve(list->size());
  // mapOne may decline an element, so the result can be shorter than the JSON list; reserve only
  // sizes for the full count.
  for (const auto& element : *list) mapOne(element, records);
  // The field is replaced only on success, so an absent or unusable list leaves whatever the
  // record already held.
  field = std::move(records);
  return true;
}

}  // namespace

// The dictionary lists below are state on this one shared instance, kept until the singleton is
// reset.
Parser& Parser::shared() { return platform::ResettableSingleton<Parser>::get(); }

Parser::Parser() = default;
Parser::~Parser() = default;

const std::vector<Parser::Dictionary>& Parser::devicesDictionary() const { return devicesDictionary_; }
void Parser::setDevicesDictionary(std::vector<Dictionary> d) { devicesDictionary_ = std::move(d); }
std::vector<Parser::Dictionary>& Parser::mutableDevicesDictionary() { return devicesDictionary_; }
const std::vector<Parser::Dictionary>& Parser::placeDictionary() const { return placeDictionary_; }
void Parser::setPlaceDictionary(std::vector<Dictionary> d) { placeDictionary_ = std::move(d); }
std::vector<Parser::Dictionary>& Parser::mutablePlaceDictionary() { return placeDictionary_; }

std::shared_ptr<Place> Parser::parsePlace(const Object& object) {
  // Start empty so the hand-over carries exactly this place and its devices.
  setPlaceDictionary({});
  setDevicesDictionary({});

  auto place = std::make_shared<Place>();
  readPlaceFields(object, *place);

  Dictionary dictionary;
  // Keys keep the cloud's names, so this dictionary holds description while the Place field is
  // descrip. A value of the wrong kind is dropped from the dictionary just as from the record.
  for (const auto& [key, kind] : kPlaceDictionaryKeys) jf::copyField(object, key, kind, dictionary);
  mutablePlaceDictionary().push_back(std::move(dictionary));

  // An absent, unusable or empty floor list skips the walk, and the place keeps its default
  // floors.
  if (const Json* floors = jf::objectList(object, "floors"); floors && !floors->empty()) {
    std::vector<std::shared_ptr<Floor>> list;
    // parseFloor assigns this growing local list to place.floors after each floor, so after two
    // floors place.floors holds both.
    for (const auto& floor : *floors) parseFloor(floor, list, *place);
  }

  // Runs even when no floors were read, handing over the single place dictionary and an empty
  // device list.
  savePlaceToMeshStore();
  return place;
}

void Parser::parseFloor(const Object& object, std::vector<std::shared_ptr<Floor>>& floors, Place& place) {
  auto floor = std::make_shared<Floor>();
  readFloorFields(object, *floor);
  // An absent or unusable room list leaves the floor's default rooms, but the floor is still
  // added.
  readChildList(object, "rooms", floor->rooms,
                [this](const Json& room, std::vector<std::shared_ptr<Room>>& rooms) { parseRoom(room, rooms); });
  floors.push_back(std::move(floor));
  // Copies the caller's list of shared pointers each time; the copy made for the last floor is the
  // complete list.
  place.floors = floors;
}

void Parser::parseRoom(const Object& object, std::vector<std::shared_ptr<Room>>& rooms) {
  auto room = std::make_shared<Room>();
  readRoomFields(object, *room);
  std::vector<std::shared_ptr<SmartDevice>> boards;
  // Every board is parsed, and its dictionary recorded, before the usability check decides whether
  // the room is kept.
  bool usable = readChildList(object, "switchboards", boards,
                              [this](const Json& board, std::vector<std::shared_ptr<SmartDevice>>& list) {
                                parseSmartDevice(board, list);
                              });
  if (!usable) return;  // a room without a usable board list is not added
  // An empty board list still counts as usable, so a room with [] is added with no boards.
  room->switchboards = std::move(boards);
  rooms.push_back(std::move(room));
}

// Reads only the room's own fields: no boards, no dictionaries and no mesh-store hand-over.
std::shared_ptr<Room> Parser::parseRoomRecord(const Object& object) {
  auto room = std::make_shared<Room>();
  readRoomFields(object, *room);
  return room;
}

void Parser::parseSmartDevice(const Object& object, std::vector<std::shared_ptr<SmartDevice>>& boards) {
  auto device = std::make_shared<SmartDevice>();
  readSmartDeviceFields(object, *device);
  // Every board read here gets isSynced 1, whatever the reply says.
  device->isSynced = 1;

  Dictionary dictionary;
  // Only the table's keys are copied; placeUid, uuid, deviceType and the hub and mobile fields
  // stay out of the dictionary.
  for (const auto& [key, kind] : kDeviceDictionaryKeys) jf::copyField(object, key, kind, dictionary);
  mutableDevicesDictionary().push_back(std::move(dictionary));

  bool anyList = false;
  // Every readChildList call runs, because |= does not stop at the first true result the way ||
  // would. A single empty [] among the five lists is enough to keep the board.
  anyList |= readChildList(object, "devices", device->devices,
                           [this](const Json& e, auto& list) { parseDevice(e, list); });
  anyList |= readChildList(object, "smartBattens", device->smartBattens,
                           [this](const Json& e, auto& list) { parseSmartBatten(e, list); });
  anyList |= readChildList(object, "smartFans", device->smartFans,
                           [this](const Json& e, auto& list) { parseSmartFan(e, list); });
  anyList |= readChildList(object, "smartGateways", device->smartGateways,
                           [this](const Json& e, auto& list) { parseGatewayDevice(e, list); });
  anyList |= readChildList(object, "wifiFans", device->wifiFans,
                           [this](const Json& e, auto& list) { parseWifiFan(e, list); });
  // A board without any usable list stays out of its room (its mesh
  // dictionary above was recorded all the same).
  if (anyList) boards.push_back(std::move(device));
}

void Parser::parseDevice(const Object& o, std::vector<std::shared_ptr<Device>>& loads) {
  // "status" and "ordinal" are required whole numbers; a load without them
  // cannot be switched or addressed, so it is skipped.
  auto status = jf::integer(o, "status");
  auto ordinal = jf::integer(o, "ordinal");
  if (!status || !ordinal) return;

  auto load = std::make_shared<Device>();
  load->id = jf::integer(o, "id");
  load->status = *status;
  load->name = jf::text(o, "name");
  load->deviceId = jf::integer(o, "deviceId");
  load->resourceid = jf::integer(o, "resourceid");
  load->ordinal = ordinal;
  // The channel bit is derived from ordinal; the reply's own identifier key is never read.
  load->identifier = switchBitMask(*ordinal);
  load->switchboardUid = jf::text(o, "switchboardUid");
  load->roomUid = jf::text(o, "roomUid");
  load->facilityUid = jf::text(o, "facilityUid");
  load->floorUid = jf::text(o, "floorUid");
  load->deviceType = jf::text(o, "deviceType");
  load->uuid = jf::text(o, "uuid");
  load->favourite = jf::flag(o, "favourite");
  load->placeUid = jf::text(o, "placeUid");
  loads.push_back(std::move(load));
}

// Wraps each dictionary in a platform::Value and passes both arrays to the registered store; with
// no store registered, the arrays are built and then dropped.
void Parser::savePlaceToMeshStore() {
  platform::Value::Array places;
  places.reserve(placeDictionary().size());
  for (const auto& d : placeDictionary()) places.emplace_back(d);
  platform::Value::Array devices;
  devices.reserve(devicesDictionary().size());
  for (const auto& d : devicesDictionary()) devices.emplace_back(d);
  if (MeshPlaceStore* store = MeshPlaceStoreSeam::get()) store->insertPlaceEntity(places, devices);
}
