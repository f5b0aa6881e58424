// The place JSON's writer and the emptying of a place.
#include "mesh/app/DIZParseAndLoad.hpp"

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/core/MeshServiceApi.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The call sites test the result for null, so an attribute that is absent or not a byte value is
// treated like an empty one.
const platform::Bytes* byteAttribute(const DIZManagedObject& o, const char* key) { return o.valueForKey(key).asBytes(); }

// A byte attribute as the little-endian number of its first 8 bytes; 0 when absent.
uint64_t imageNumber(const DIZManagedObject& o, const char* key) {
  const auto* bytes = byteAttribute(o, key);
  return bytes ? DIZUtilities::NSDataToInt(*bytes) : 0;
}

// An absent or non-text attribute becomes the empty string in the JSON, never null.
std::string textAttribute(const DIZManagedObject& o, const char* key) { return o.valueForKey(key).stringOr(""); }

// Integers are tried first, then doubles, then booleans as 1 or 0. Any other value, including an
// absent one, is written as 0, so every numeric key is always present in the output.
Json numericOf(const DIZManagedObject& o, const char* key) {
  const auto& v = o.valueForKey(key);
  if (const auto i = v.asInt()) return *i;
  if (v.isDouble()) return *v.asDouble();
  if (const auto b = v.asBool()) return *b ? 1 : 0;
  return 0;
}

// An empty string stands for a missing key. On import, takeKey reads empty text as "keep the
// record's key", so a re-import never erases a key.
std::string hexOf(const DIZManagedObject& o, const char* key) {
  const auto* bytes = byteAttribute(o, key);
  return bytes ? platform::toHex(*bytes) : "";
}

// Reads the bytes as pairs, low byte first. For example, the bytes 02 01 give 2 | (1 << 8) = 258.
// A trailing odd byte is dropped, because the loop needs both i and i + 1.
Json groupsOf(const DIZManagedObject& device) {
  Json groups = Json::array();
  if (const auto* bytes = byteAttribute(device, "groups"))
    for (size_t i = 0; i + 1 < bytes->size(); i += 2) groups.push_back((*bytes)[i] | ((*bytes)[i + 1] << 8));
  return groups;
}

Json deviceObject(const DIZManagedObject& d) {
  return Json{{"deviceID", numericOf(d, "deviceId")},
              {"name", textAttribute(d, "name")},
              {"appearance", numericOf(d, "appearance")},
              {"hash", imageNumber(d, "deviceHash")},
              {"modelLow", imageNumber(d, "modelLow")},
              {"modelHigh", imageNumber(d, "modelHigh")},
              {"numgroups", numericOf(d, "nGroups")},
              {"groups", groupsOf(d)},
              {"authCode", imageNumber(d, "authCode")},
              {"isAssociated", numericOf(d, "isAssociated")},
              {"isFavourite", numericOf(d, "favourite")},
              {"dhmKey", hexOf(d, "dhmKey")}};
}

Json areaObject(const DIZManagedObject& a) {
  return Json{{"areaID", numericOf(a, "areaID")},
              {"name", textAttribute(a, "areaName")},
              {"isFavourite", numericOf(a, "favourite")}};
}

Json gatewayObject(const DIZManagedObject& g) {
  return Json{{"basePath", textAttribute(g, "basePath")}, {"host", textAttribute(g, "host")},
              {"name", textAttribute(g, "name")},         {"port", numericOf(g, "port")},
              {"uuid", textAttribute(g, "uuid")},         {"deviceID", numericOf(g, "deviceId")},
              {"state", numericOf(g, "state")},    {"deviceHash", imageNumber(g, "deviceHash")},
              {"dhmKey", hexOf(g, "dhmKey")}};
}

}  // namespace

// Holds a raw pointer to the database manager's shared context, so that context has to stay alive
// as long as this object.
DIZParseAndLoad::DIZParseAndLoad()
    : managedObjectContext_(&DIZDatabaseManager::sharedInstance().managedObjectContext()) {}

// With no selected place, the three lists stay empty, but rest_list and the sequence number are
// still written.
std::optional<platform::Bytes> DIZParseAndLoad::composeDatabase() {
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  Json devices = Json::array(), areas = Json::array(), gateways = Json::array();
  if (place) {
    for (const auto& d : place->toMany("devices")) devices.push_back(deviceObject(*d));
    for (const auto& a : place->toMany("areas")) areas.push_back(areaObject(*a));
    for (const auto& g : place->toMany("gateways")) gateways.push_back(gatewayObject(*g));
  }
  auto& service = MeshServiceApi::sharedInstance();
  auto settings = DIZDatabaseManager::sharedInstance().settingsForCurrentlySelectedPlace();
  // The mesh id comes from the mesh service, not from the settings record. The tenancy id is
  // exported under the key "cloudTenantID".
  Json rest{{"cloudMeshID", service.getMeshId()},
            {"cloudTenantID", settings ? textAttribute(*settings, "cloudTenancyID") : ""},
            {"cloudSiteID", place ? textAttribute(*place, "cloudSiteID") : ""}};
  Json top{{"devices_list", std::move(devices)},
           {"areas_list", std::move(areas)},
           {"gateways_list", std::move(gateways)},
           {"rest_list", Json::array({std::move(rest)})},
           {"sequenceNumber", service.getSequenceNumber()}};
  // nlohmann's dump throws a type_error on strings that are not valid UTF-8; this catch turns that
  // into an empty result instead of an exception.
  try {
    const std::string text = top.dump();
    return platform::Bytes(text.begin(), text.end());
  } catch (const Json::exception&) {
    return std::nullopt;  // text that is not UTF-8
  }
}

void DIZParseAndLoad::deleteEntitiesInSelectedPlace() {
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  if (!place) return;
  // Only these three relationships are emptied. Controllers, events, settings and the user stay
  // linked to the place.
  for (const char* relationship : {"areas", "devices", "gateways"}) place->setToMany(relationship, {});
  if (auto settings = DIZDatabaseManager::sharedInstance().settingsForCurrentlySelectedPlace()) {
    // These three cleared values are the same cloud ids that composeDatabase writes to rest_list.
    settings->setValue("cloudTenancyID", platform::Value());
    settings->setValue("cloudMeshID", platform::Value());
  }
  place->setValue("cloudSiteID", platform::Value());
}
