// The place store's identifier allocation and place-record writers.
#include <cinttypes>
#include <cstdio>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZIdentifierAllocator.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"

namespace {

constexpr const char* kRecordsLogChannel = "mesh store";
// Sample devices in buildSimulatorDatabase are numbered upward from this id.
constexpr int64_t kHostControllerId = 32768;  // the phone's own mesh id
constexpr int64_t kPlaceIconId = 8;
// These defaults are given to a place's settings when loadDatabase finds that it has none.
constexpr int kDefaultRetryInterval = 500;
constexpr int kDefaultRetryCount = 10;
constexpr int kDefaultConcurrentConnections = 1;
constexpr int kDefaultListeningMode = 1;
// The info types that saveDeviceModel maps to modelLow and modelHigh.
constexpr int64_t kModelLowInfoType = 2;
constexpr int64_t kModelHighInfoType = 3;

// Non-numeric values are skipped and doubles are truncated, so 7.9 becomes 7.
std::vector<int64_t> numbersOf(const std::vector<DIZManagedObject::Ptr>& objects, const char* key) {
  std::vector<int64_t> out;
  for (const auto& o : objects)
    if (const auto& v = o->valueForKey(key); v.isNumber()) out.push_back(static_cast<int64_t>(*v.asDouble()));
  return out;
}

// The platform's text form of a dictionary value, as the cloud parser hands it.
std::string textForm(const platform::Value& v) {
  // Null gives "(null)" and bools give "1" or "0". Other kinds give "<>", which has no digits, so
  // their code value is 0.
  switch (v.kind()) {
    case platform::Value::Kind::Null:
      return "(null)";
    case platform::Value::Kind::Bool:
      return *v.asBool() ? "1" : "0";
    case platform::Value::Kind::Int:
      return std::to_string(*v.asInt());
    case platform::Value::Kind::Double: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", *v.asDouble());
      return buffer;
    }
    case platform::Value::Kind::String:
      return *v.asString();
    default:
      return "<>";
  }
}

// A "code value": the leading decimal integer of the value's text form
// (0 when there is none) as its 8-byte little-endian image. Read as an
// unsigned 64-bit number (a negative one as its two's complement); nothing
// when it does not fit, so a large hash is refused, never clamped.
std::optional<platform::Bytes> codeValue(const platform::Value& v) {
  const std::string text = textForm(v);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
    // The test runs before multiplying: the value is refused when magnitude * 10 + digit would
    // exceed UINT64_MAX. For example, 18446744073709551616 is refused.
    if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // A negative value is accepted down to -2^63, whose magnitude is 1 << 63.
  if (negative && magnitude > (uint64_t{1} << 63)) return std::nullopt;
  // "-1" has magnitude 1, and ~1 + 1 wraps to UINT64_MAX. "42abc" gives 42, "abc" gives 0, and a
  // Double of 3.0 prints as "3" and gives 3.
  return DIZUtilities::IntToNSData(negative ? (~magnitude + 1) : magnitude);
}

// The cloud keeps a device's DHM key as hexadecimal text; the record keeps its bytes.
std::optional<platform::Bytes> dhmKeyBytes(const platform::Value& v) {
  // Bytes are kept as given and text is decoded from hexadecimal. Empty text, bad hexadecimal or
  // any other kind gives nothing.
  if (const auto* bytes = v.asBytes()) return *bytes;
  const auto* text = v.asString();
  platform::Bytes out;
  if (!text || text->empty() || !platform::fromHex(*text, out)) return std::nullopt;
  return out;
}

void setCodeValue(DIZManagedObject& device, const char* attribute, const platform::Value& v) {
  auto bytes = codeValue(v);
  // A value that does not fit is stored as null, never as a clamped number.
  if (!bytes) platform::Log::write(kRecordsLogChannel, std::string("a device's ") + attribute + " is out of range");
  device.setValue(attribute, bytes ? platform::Value(std::move(*bytes)) : platform::Value());
}

void fillDevice(DIZManagedObject& device, const platform::Value& d, bool withGroups) {
  device.setValue("deviceId", d["deviceId"]);
  device.setValue("appearance", d["appearance"]);
  setCodeValue(device, "authCode", d["authCode"]);
  setCodeValue(device, "deviceHash", d["deviceHash"]);
  // Every record filled from the cloud is marked associated, whatever the dictionary says.
  device.setValue("isAssociated", 1);
  setCodeValue(device, "modelHigh", d["modelHigh"]);
  setCodeValue(device, "modelLow", d["modelLow"]);
  device.setValue("name", d["name"]);
  // The dictionary's "uid" key fills the record's "uuid" attribute.
  setCodeValue(device, "uuid", d["uid"]);
  auto key = dhmKeyBytes(d["strDmKey"]);
  // The warning appears only when a key was supplied but could not be read; an absent key stays
  // silent.
  if (!key && !d["strDmKey"].isNull())
    platform::Log::write(kRecordsLogChannel, "a device key that is not hexadecimal text is not stored");
  device.setValue("dhmKey", key ? platform::Value(std::move(*key)) : platform::Value());
  // Group counts are copied only for insertPlaceEntity; insertDeviceEntity leaves nGroups
  // untouched.
  if (withGroups) device.setValue("nGroups", d["numGroups"]);
}

platform::Value settingText(const char* key) {
  // An empty or unset setting becomes a null value, not an empty string.
  const std::string value = platform::Settings::string(key, "");
  return value.empty() ? platform::Value() : platform::Value(value);
}

}  // namespace

int64_t DIZDatabaseManager::getFreeIdFromArray(const std::optional<platform::Value::Array>& ids) {
  std::vector<int64_t> used;
  // With no array, no ids count as used. Non-numbers are dropped and doubles are truncated before
  // allocation.
  if (ids)
    for (const auto& v : *ids)
      if (v.isNumber()) used.push_back(static_cast<int64_t>(*v.asDouble()));
  return firstFreeIdentifier(std::move(used), DIZIdentifierRanges::kGroup);
}

int64_t DIZDatabaseManager::getNextFreeIDOfType(const std::string& entityName) {
  auto place = selectedPlace();
  if (entityName == "DIZDeviceEntity") {
    std::vector<int64_t> used;
    if (place) {
      used = numbersOf(place->toMany("devices"), "deviceId");
      // Controllers' ids count as used, so a new device never takes a controller's id. With no
      // selected place, the list is empty.
      for (int64_t id : numbersOf(place->toMany("controllers"), "deviceId")) used.push_back(id);
    }
    return firstFreeIdentifier(std::move(used), DIZIdentifierRanges::kDevice);
  }
  if (entityName == "DIZAreaEntity")
    return firstFreeIdentifier(place ? numbersOf(place->toMany("areas"), "areaID") : std::vector<int64_t>{},
                               DIZIdentifierRanges::kGroup);
  if (entityName == "DIZEventEntity") {
    // Events are fetched from the whole store, not the selected place. A failed fetch gives -1,
    // the same as an unknown entity name.
    auto events = fetchObjectsWithEntityName("DIZEventEntity");
    if (!events) return -1;
    return firstFreeIdentifier(numbersOf(*events, "eventid"), DIZIdentifierRanges::kGroup);
  }
  return -1;
}

int64_t DIZDatabaseManager::getNextFreeGatewayDeviceId() {
  auto place = selectedPlace();
  return firstFreeIdentifier(place ? numbersOf(place->toMany("gateways"), "deviceId") : std::vector<int64_t>{},
                             DIZIdentifierRanges::kGateway);
}

void DIZDatabaseManager::insertPlaceEntity(const platform::Value::Array& places,
                                           const platform::Value::Array& devices) {
  // The arguments and the call count are recorded before anything is written.
  lastPlaces_ = places;
  lastDevices_ = devices;
  ++insertCount_;
  auto& context = managedObjectContext();
  // One place record serves the whole call. Each dictionary overwrites its fields, and the
  // dictionary's name fills both name and owner.
  auto place = context.insertNewObject("DIZPlaceEntity");
  for (const auto& dictionary : places) {
    place->setValue("hostControllerID", kHostControllerId);
    place->setValue("name", dictionary["name"]);
    place->setValue("passPhrase", settingText(kCloudPlacePassPhraseSetting));
    const std::string key = platform::Settings::string(kCloudPlaceNetworkKeySetting, "");
    // The network key is stored as the bytes of the setting's text, or as null when the setting is
    // empty.
    place->setValue("networkKey", key.empty() ? platform::Value() : platform::Value(platform::bytesOf(key)));
    place->setValue("iconID", kPlaceIconId);
    place->setValue("owner", dictionary["name"]);
    std::vector<ObjectPtr> members;
    // Each place dictionary makes fresh records from the whole devices array, and setToMany
    // replaces the place's device set with them.
    for (const auto& d : devices) {
      auto device = context.insertNewObject("DIZDeviceEntity");
      fillDevice(*device, d, true);
      members.push_back(device);
    }
    place->setToMany("devices", members);
    saveContext();
  }
  // The final save also covers an empty places array, in which case a place with no fields is
  // stored. setupPlace then runs on the saved state.
  saveContext();
  DIZAppStateManager::sharedInstance().setupPlace();
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::insertDeviceEntity(const platform::Value::Array& devices) {
  auto device = managedObjectContext().insertNewObject("DIZDeviceEntity");
  // Later dictionaries overwrite earlier fields. An empty array saves a blank device, which is
  // attached to no place.
  for (const auto& d : devices) fillDevice(*device, d, false);
  saveContext();
  return device;
}

DIZDatabaseManager::ObjectPtr DIZDatabaseManager::saveNewArea(int64_t areaId, const std::string& areaName) {
  // An area of the selected place with the same id is reused, so saving again renames it.
  auto area = getAreaEntityWithId(areaId);
  if (!area) area = managedObjectContext().insertNewObject("DIZAreaEntity");
  area->setValue("areaName", areaName);
  area->setValue("areaID", areaId);
  // With no selected place, the area is saved without a place.
  if (auto place = selectedPlace()) place->addObject("areas", area);
  saveContext();
  return area;
}

void DIZDatabaseManager::saveDeviceModel(int64_t deviceId, const std::optional<platform::Bytes>& modelNumber,
                                         int64_t infoType) {
  auto device = getDeviceEntityWithId(deviceId);
  if (!device) return;
  // Another infoType or a missing model number changes nothing, so saveContext then saves only
  // changes already pending.
  if (modelNumber && infoType == kModelLowInfoType) device->setValue("modelLow", *modelNumber);
  if (modelNumber && infoType == kModelHighInfoType) device->setValue("modelHigh", *modelNumber);
  saveContext();
}

void DIZDatabaseManager::removeFromSelectedPlace(const std::string& relationship, const std::string& idKey,
                                                 int64_t id) {
  auto member = findInSelectedPlace(relationship, idKey, id);
  if (!member) return;
  // selectedPlace() cannot be null here, because the member was just found in it.
  selectedPlace()->removeObject(relationship, member);
  managedObjectContext().deleteObject(member);
  saveContext();
}

void DIZDatabaseManager::removeDeviceFromDatabase(int64_t deviceId) {
  removeFromSelectedPlace("devices", "deviceId", deviceId);
}

void DIZDatabaseManager::removeAreaFromDatabaseWithAreaId(int64_t areaId) {
  removeFromSelectedPlace("areas", "areaID", areaId);
}

void DIZDatabaseManager::loadDatabase() {
  // Listeners hear placeWillLoad even when no place is selected.
  forEachListener([](DIZPlaceLoadListener& l) { l.placeWillLoad(); });
  auto place = selectedPlace();
  if (!place) return;
  if (!place->toOne("settings")) {
    // Default settings are created in the context but not saved here.
    auto settings = managedObjectContext().insertNewObject("DIZSettingsEntity");
    settings->setValue("retryInterval", kDefaultRetryInterval);
    settings->setValue("retryCount", kDefaultRetryCount);
    settings->setValue("concurrentConnections", kDefaultConcurrentConnections);
    settings->setValue("listeningMode", kDefaultListeningMode);
    place->setToOne("settings", settings);
  }
  static const std::pair<const char*, const char*> kDeviceKeys[] = {
      {"deviceHash", "DEVICE_HASH"}, {"authCode", "DEVICE_AUTH_CODE"}, {"name", "DEVICE_NAME"},
      {"modelLow", "DIZ_MODEL_LOW"}, {"modelHigh", "DIZ_MODEL_HIGH"},  {"isAssociated", "DEVICE_ISASSOCIATED"}};
  // The to-many sets are copied, so listeners that change them do not disturb the loops.
  for (const auto& device : std::vector<ObjectPtr>(place->toMany("devices"))) {
    platform::Value::Map properties;
    for (const auto& [attribute, key] : kDeviceKeys)
      if (const auto& v = device->valueForKey(attribute); !v.isNull()) properties[key] = v;
    if (const auto& id = device->valueForKey("deviceId"); id.isNumber())
      properties["DEVICE_NUMBER"] = static_cast<int64_t>(static_cast<uint16_t>(*id.asDouble()));
    // Only whether favourite is set counts here, not its value.
    const bool favourite = !device->valueForKey("favourite").isNull();
    // For each listener, updateFavourite comes before the create call.
    forEachListener([&](DIZPlaceLoadListener& l) {
      if (favourite) l.updateFavourite(device);
      l.createDeviceFromProperties(properties);
    });
  }
  for (const auto& area : std::vector<ObjectPtr>(place->toMany("areas"))) {
    platform::Value::Map properties;
    if (const auto& v = area->valueForKey("areaID"); !v.isNull()) properties["AREA_NUMBER"] = v;
    if (const auto& v = area->valueForKey("areaName"); !v.isNull()) properties["AREA_NAME"] = v;
    const bool favourite = !area->valueForKey("favourite").isNull();
    forEachListener([&](DIZPlaceLoadListener& l) {
      if (favourite) l.updateFavourite(area);
      l.createAreaFromProperties(properties);
    });
  }
}

void DIZDatabaseManager::buildSimulatorDatabase() {
  auto place = selectedPlace();
  // The sample data is added only to a place with no devices, so repeated calls add nothing.
  if (!place || !place->toMany("devices").empty()) return;
  struct Sample {
    const char* kind;
    int appearance;
    int favourite;
  };
  static const Sample kDevices[] = {{"Light", 4192, 1}, {"Light", 4192, 1}, {"Light", 4192, 1},  {"Light", 4192, 1},
                                    {"Light", 4192, 1}, {"Heater", 4195, 0}, {"Sensor", 4194, 0}};
  // Area members by device position (from 1); the last two areas are renamed.
  static const std::vector<int> kMembers[] = {{1}, {2, 4}, {6, 7}, {1, 2, 4, 6, 7}};
  static const char* const kAreaNames[] = {nullptr, nullptr, "Heater", "Bedroom"};
  auto& context = managedObjectContext();
  std::vector<ObjectPtr> devices;
  for (int i = 0; i < 7; ++i) {
    auto device = context.insertNewObject("DIZDeviceEntity");
    // Sample devices start after the phone's own id, 32768.
    device->setValue("deviceId", kHostControllerId + 1 + i);
    device->setValue("name", std::string(kDevices[i].kind) + " " + std::to_string(i + 1));
    device->setValue("appearance", kDevices[i].appearance);
    device->setValue("favourite", kDevices[i].favourite);
    device->setValue("isAssociated", 1);
    place->addObject("devices", device);
    devices.push_back(device);
  }
  for (int a = 0; a < 4; ++a) {
    auto area = context.insertNewObject("DIZAreaEntity");
    area->setValue("areaID", a + 1);
    // Areas 1 and 2 become "Area 1" and "Area 2"; areas 3 and 4 take the names "Heater" and
    // "Bedroom".
    area->setValue("areaName", kAreaNames[a] ? std::string(kAreaNames[a]) : "Area " + std::to_string(a + 1));
    area->setValue("favourite", 1);
    // Positions count from 1, so area 4 holds devices 1, 2, 4, 6 and 7, that is devices[0], [1],
    // [3], [5] and [6].
    for (int member : kMembers[a]) area->addObject("devices", devices[member - 1]);
    place->addObject("areas", area);
  }
  // All sample records are written in this one save.
  saveContext();
}
