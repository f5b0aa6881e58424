// The place JSON's reader: the whole object is checked first, then its
// records are written into the selected place, updating those it already has.
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZParseAndLoad.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Log.hpp"

namespace {

using Json = nlohmann::ordered_json;
using Problem = std::optional<std::string>;

// Area ids and group ids share the range 1 to 32767, device ids run from 32769 to 65535, and the
// error texts below quote these bounds.
constexpr int64_t kFirstAreaId = 1, kLastAreaId = 32767;
constexpr int64_t kFirstDeviceId = 32769, kLastDeviceId = 65535;
constexpr int64_t kLastPort = 65535;
constexpr uint64_t kLastSequenceNumber = 0xFFFFFF;

// Only JSON integers pass, so 3.0 is refused while 3 is accepted.
bool isWhole(const Json& v) { return v.is_number_integer(); }
// nlohmann stores a non-negative parsed integer as unsigned, so that case is compared without a
// signed cast. A lower bound of 0 or below needs no test, since every unsigned value is at least
// 0. For example, deviceID 40000 passes the range 32769 to 65535, while 32768 fails it.
bool isWholeIn(const Json& v, int64_t low, int64_t high) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    return u <= static_cast<uint64_t>(high) && (low <= 0 || u >= static_cast<uint64_t>(low));
  }
  return v.is_number_integer() && v.get<int64_t>() >= low && v.get<int64_t>() <= high;
}
// Accepts any non-negative integer up to 2^64 - 1, so these members can later be read with
// get<uint64_t>.
bool isUnsigned64(const Json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }
// Any number passes as a flag, including 2.5; it is stored as given by valueOf.
bool isFlag(const Json& v) { return v.is_boolean() || v.is_number(); }
// Only the type is checked here. takeKey decides how to read the text.
bool isKeyText(const Json& v) { return v.is_string(); }

// Each listed member, when present, must pass its check.
template <typename Check>
Problem checkMembers(const Json& o, std::initializer_list<const char*> keys, Check check, const char* what) {
  // An absent member passes, and only the first failing member is reported.
  for (const char* key : keys)
    if (o.contains(key) && !check(o[key])) return std::string("\"") + key + "\" of " + what + " is not " + "valid";
  return std::nullopt;
}

Problem checkArea(const Json& a) {
  if (!a.is_object()) return "an area is not an object";
  // areaID is the only required member, because the writer finds or creates the record by it.
  if (!a.contains("areaID") || !isWholeIn(a["areaID"], kFirstAreaId, kLastAreaId))
    return "an area id is missing or outside 1 to 32767";
  if (auto p = checkMembers(a, {"name"}, [](const Json& v) { return v.is_string(); }, "an area")) return p;
  return checkMembers(a, {"isFavourite"}, isFlag, "an area");
}

Problem checkDevice(const Json& d) {
  if (!d.is_object()) return "a device is not an object";
  if (!d.contains("deviceID") || !isWholeIn(d["deviceID"], kFirstDeviceId, kLastDeviceId))
    return "a device id is missing or outside 32769 to 65535";
  if (auto p = checkMembers(d, {"name"}, [](const Json& v) { return v.is_string(); }, "a device")) return p;
  if (auto p = checkMembers(d, {"appearance", "numgroups"}, isWhole, "a device")) return p;
  if (auto p = checkMembers(d, {"hash", "modelLow", "modelHigh", "authCode"}, isUnsigned64, "a device")) return p;
  if (auto p = checkMembers(d, {"isAssociated", "isFavourite"}, isFlag, "a device")) return p;
  if (auto p = checkMembers(d, {"dhmKey"}, isKeyText, "a device")) return p;
  // Group ids use the area id range, because the writer links the device to the area with that id.
  if (d.contains("groups")) {
    if (!d["groups"].is_array()) return "the groups of a device are not a list";
    for (const auto& g : d["groups"])
      if (!isWholeIn(g, kFirstAreaId, kLastAreaId)) return "a group id is outside 1 to 32767";
  }
  return std::nullopt;
}

Problem checkGateway(const Json& g) {
  if (!g.is_object()) return "a gateway is not an object";
  // deviceID is optional for a gateway, and 0 is allowed. A gateway with id 0 is matched by uuid
  // in knownGateway instead.
  if (g.contains("deviceID") && !isWholeIn(g["deviceID"], 0, kLastDeviceId)) return "a gateway id is out of range";
  // Any non-zero id must be a device id. For example, 100 passes the first check but is refused
  // here.
  if (g.contains("deviceID") && g["deviceID"].get<int64_t>() != 0 && g["deviceID"].get<int64_t>() < kFirstDeviceId)
    return "a gateway id is outside 32769 to 65535";
  if (auto p = checkMembers(g, {"basePath", "host", "name", "uuid"}, [](const Json& v) { return v.is_string(); },
                            "a gateway"))
    return p;
  // A string port passes the check; the writer later keeps it only when it reads back exactly as a
  // number in range.
  if (g.contains("port") && !g["port"].is_string() && !isWholeIn(g["port"], 0, kLastPort))
    return "a gateway port is outside 0 to 65535";
  if (auto p = checkMembers(g, {"state"}, isWhole, "a gateway")) return p;
  if (auto p = checkMembers(g, {"deviceHash"}, isUnsigned64, "a gateway")) return p;
  return checkMembers(g, {"dhmKey"}, isKeyText, "a gateway");
}

Problem checkCloud(const Json& r) {
  if (!r.is_object()) return "a cloud entry is not an object";
  return checkMembers(r, {"cloudMeshID", "cloudTenantID", "cloudSiteID"}, [](const Json& v) { return v.is_string(); },
                      "a cloud entry");
}

// Each list is optional and checked in order, and the first problem found is returned. No record
// is written until the whole place passes, so a refused import changes nothing.
Problem checkPlace(const Json& place) {
  if (!place.is_object()) return "the place is not a JSON object";
  const std::pair<const char*, Problem (*)(const Json&)> lists[] = {
      {"areas_list", checkArea}, {"devices_list", checkDevice}, {"gateways_list", checkGateway}, {"rest_list", checkCloud}};
  for (const auto& [key, check] : lists) {
    if (!place.contains(key)) continue;
    if (!place[key].is_array()) return std::string("\"") + key + "\" is not a list";
    for (const auto& element : place[key])
      if (auto p = check(element)) return p;
  }
  // Checked as unsigned first, so get<uint64_t> never sees a negative value. The bound is
  // 0xFFFFFF, that is, 16777215.
  if (place.contains("sequenceNumber") &&
      !(isUnsigned64(place["sequenceNumber"]) && place["sequenceNumber"].get<uint64_t>() <= kLastSequenceNumber))
    return "the sequence number is outside 0 to 16777215";
  return std::nullopt;
}

// --- Writing ------------------------------------------------------------------------------

platform::Value valueOf(const Json& v) {
  // Arrays, objects and null all become an empty Value. Unsigned numbers are stored as int64_t.
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return {};
}

// Sets `attribute` from `key` when the member is present.
void take(DIZManagedObject& o, const char* attribute, const Json& element, const char* key) {
  // A missing member leaves the attribute unchanged, so an update keeps what the record already
  // had.
  if (element.contains(key)) o.setValue(attribute, valueOf(element[key]));
}

// A 64-bit member as its 8-byte image; eight zero bytes for a new record without it.
void takeImage(DIZManagedObject& o, const char* attribute, const Json& element, const char* key, bool isNew) {
  // The checks guarantee a non-negative integer here. An existing record without the member keeps
  // its current image.
  if (element.contains(key))
    o.setValue(attribute, DIZUtilities::IntToNSData(element[key].get<uint64_t>()));
  else if (isNew)
    o.setValue(attribute, DIZUtilities::IntToNSData(0));
}

// Sets `attribute` from `key`, absent when the element has no such member.
void takeOrClear(DIZManagedObject& o, const char* attribute, const Json& element, const char* key) {
  // Unlike take, a missing member clears the attribute instead of leaving it unchanged.
  o.setValue(attribute, element.contains(key) ? valueOf(element[key]) : platform::Value());
}

// The key is read in both forms a place text carries it: hex digits, as this
// application writes it, else the key bytes themselves as text, as other
// exports write it. The empty text (a key that was not written) keeps the
// record's key.
void takeKey(DIZManagedObject& o, const Json& element) {
  if (!element.contains("dhmKey")) return;
  // isKeyText guarantees a string, so get_ref does not throw.
  const auto& text = element["dhmKey"].get_ref<const std::string&>();
  platform::Bytes key;
  // If the text does not parse as hex, its raw characters are used as the key bytes. For example,
  // "0a1b" becomes the two bytes 0x0a and 0x1b.
  if (!platform::fromHex(text, key)) key = platform::Bytes(text.begin(), text.end());
  if (!key.empty()) o.setValue("dhmKey", key);
}

// place may be null, and then new records are created without being linked to any place.
struct Writer {
  DIZDatabaseManager& store;
  DIZManagedObjectContext& context;
  DIZManagedObject::Ptr place;

  // The place's record with that id, else a new one (in the place when there is one).
  std::pair<DIZManagedObject::Ptr, bool> recordFor(DIZManagedObject::Ptr existing, const char* entity,
                                                   const char* relationship) {
    // The returned flag is true only for a record created here. takeImage uses it to fill missing
    // images only on new records.
    if (existing) return {existing, false};
    auto record = context.insertNewObject(entity);
    if (place) place->addObject(relationship, record);
    return {record, true};
  }

  void area(const Json& a) {
    // Lookup is by the store's area id query, so an existing area is updated in place and never
    // duplicated.
    auto [record, isNew] = recordFor(store.getAreaEntityWithId(a["areaID"].get<int64_t>()), "DIZAreaEntity", "areas");
    take(*record, "areaID", a, "areaID");
    take(*record, "areaName", a, "name");
    take(*record, "favourite", a, "isFavourite");
  }

  void device(const Json& d) {
    auto [record, isNew] =
        recordFor(store.getDeviceEntityWithId(d["deviceID"].get<int64_t>()), "DIZDeviceEntity", "devices");
    takeImage(*record, "deviceHash", d, "hash", isNew);
    takeImage(*record, "modelHigh", d, "modelHigh", isNew);
    takeImage(*record, "modelLow", d, "modelLow", isNew);
    takeImage(*record, "authCode", d, "authCode", isNew);
    if (d.contains("groups")) {
      platform::Bytes groups;
      for (const auto& g : d["groups"]) {
        const auto id = g.get<int64_t>();
        // Each group id is packed low byte first, the inverse of groupsOf in the export. For
        // example, 258 becomes the bytes 0x02, 0x01.
        groups.push_back(static_cast<uint8_t>(id));
        groups.push_back(static_cast<uint8_t>(id >> 8));
        // Areas were written before devices in parseIncomingDictionary, so this lookup runs after
        // the import's own areas are set. Group ids with no matching area are still kept in the
        // bytes.
        if (auto area = store.getAreaEntityWithId(id)) area->addObject("devices", record);
      }
      // The groups bytes are replaced as a whole. nGroups is set from "numgroups" on its own,
      // without being counted from this list.
      record->setValue("groups", groups);
    }
    take(*record, "deviceId", d, "deviceID");
    take(*record, "name", d, "name");
    take(*record, "appearance", d, "appearance");
    take(*record, "nGroups", d, "numgroups");
    take(*record, "isAssociated", d, "isAssociated");
    take(*record, "favourite", d, "isFavourite");
    takeKey(*record, d);
  }

  // Only the selected place's gateways are searched, so without a place every imported gateway is
  // new. A non-zero id matches on deviceId, compared as a double. An id of 0 falls back to a
  // non-empty uuid.
  DIZManagedObject::Ptr knownGateway(const Json& g) const {
    if (!place) return nullptr;
    const int64_t id = g.value("deviceID", int64_t{0});
    const std::string uuid = g.value("uuid", std::string());
    for (const auto& candidate : place->toMany("gateways")) {
      if (id != 0 && candidate->valueForKey("deviceId").doubleOr(0) == static_cast<double>(id)) return candidate;
      if (id == 0 && !uuid.empty() && candidate->valueForKey("uuid") == platform::Value(uuid)) return candidate;
    }
    return nullptr;
  }

  void gateway(const Json& g) {
    auto [record, isNew] = recordFor(knownGateway(g), "DIZGatewayEntity", "gateways");
    for (const char* key : {"basePath", "host", "name", "uuid", "state"}) take(*record, key, g, key);
    // An id of 0 is never written, so a gateway matched by uuid keeps its stored id.
    if (g.contains("deviceID") && g["deviceID"].get<int64_t>() != 0) take(*record, "deviceId", g, "deviceID");
    if (g.contains("port")) {
      // A string port is kept only if it reads back unchanged. For example, "80" becomes 80, but
      // "080" becomes "80" after the round trip, does not match, and clears the port.
      if (!g["port"].is_string())
        take(*record, "port", g, "port");
      else if (auto port = DIZUtilities::scanIntString(g["port"].get<std::string>());
               port && std::to_string(*port) == g["port"].get<std::string>() && *port >= 0 && *port <= kLastPort)
        record->setValue("port", *port);
      else
        record->setValue("port", platform::Value());  // unreadable text: no port
    }
    takeImage(*record, "deviceHash", g, "deviceHash", isNew);
    takeKey(*record, g);
  }

  // Each rest_list entry overwrites the cloud ids, so with several entries the last one wins, and
  // a missing member clears its field.
  void cloud(const Json& r) {
    if (auto settings = store.settingsForCurrentlySelectedPlace()) {
      takeOrClear(*settings, "cloudMeshID", r, "cloudMeshID");
      takeOrClear(*settings, "cloudTenancyID", r, "cloudTenantID");
    }
    if (place) takeOrClear(*place, "cloudSiteID", r, "cloudSiteID");
  }
};

}  // namespace

std::optional<platform::Error> DIZParseAndLoad::parseIncomingDictionary(const Json& place) {
  // The whole object is checked before any record is touched.
  if (auto problem = checkPlace(place)) {
    platform::Log::write("DIZParseAndLoad", "place refused: " + *problem);
    return platform::Error(kErrorDomain, kErrorInvalidPlace, {{"NSLocalizedDescription", *problem}});
  }
  auto& store = DIZDatabaseManager::sharedInstance();
  Writer writer{store, *managedObjectContext_, DIZAppStateManager::sharedInstance().selectedPlace()};
  if (place.contains("areas_list"))
    for (const auto& a : place["areas_list"]) writer.area(a);
  if (place.contains("devices_list")) {
    for (const auto& d : place["devices_list"]) writer.device(d);
    // The device registry is reloaded right after the devices are written, before the gateways and
    // the save.
    store.loadDatabase();
  }
  if (place.contains("gateways_list"))
    for (const auto& g : place["gateways_list"]) writer.gateway(g);
  if (place.contains("rest_list"))
    for (const auto& r : place["rest_list"]) writer.cloud(r);
  if (place.contains("sequenceNumber")) {
    auto& service = MeshServiceApi::sharedInstance();
    // The checks cap the value at 16777215, so the narrowing to uint32_t keeps it unchanged.
    const auto imported = static_cast<uint32_t>(place["sequenceNumber"].get<uint64_t>());
    // The sequence number is only ever raised. An imported value at or below the current one is
    // ignored, so a restored place never reuses a number.
    if (imported > service.getSequenceNumber()) service.setSequenceNumber(imported, nullptr);
  }
  // A single save at the end writes areas, devices, gateways, cloud ids and links together.
  store.saveContext();
  return std::nullopt;
}
