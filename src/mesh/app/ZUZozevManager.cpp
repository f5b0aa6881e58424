/*
 * One list of the twelve model interfaces serves registration, while the destructor names the same
 * twelve plus the service and removes itself only from singletons that still exist. Most reports
 * are copied into a userInfo map, with optional request ids left out when absent, and posted with
 * the shared instance as sender. The association report takes the long path: registry update,
 * store row, notification, registry refresh from the row's properties, then the delayed
 * information requests. Information replies are written to the store row and to the registry
 * device before their notification goes out.
 */
#include "mesh/app/ZUZozevManager.hpp"

#include <cstdio>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr int kModelLowInfo = 2;
constexpr int kModelHighInfo = 3;
constexpr int kAppearanceInfo = 5;
// Keeps the low 15 bits, so id 0x8003 is named with 3.
constexpr uint16_t kDeviceIdBits = 0x7FFF;

// Indexed by info type, so types 2, 3 and 5 land on the model low, model high and appearance keys.
const char* const kInfoKeys[] = {"DIZ_UUID_LOW",           "DIZ_UUID_HIGH", "DIZ_MODEL_LOW", "DIZ_MODEL_HIGH",
                                 "DIZ_PRODUCT_IDENTIFIER", "DIZ_APPEARANCE", "DIZ_LAST_ETAG"};

struct AppearanceName {
  uint32_t appearance;
  const char* word;
};
constexpr AppearanceName kAppearanceNames[] = {
    {4191, "Controller"}, {4192, "Light"}, {4193, "Switch"}, {4194, "Sensor"}, {4195, "Heater"}};

// Runs `call` on every registered model interface of the twelve.
template <typename Call>
void forEachModelApi(Call&& call) {
  // Same twelve, in the same order as the destructor's removals; an interface added here needs a
  // removal there.
  call(AttentionModelApi::sharedInstance());
  call(BearerModelApi::sharedInstance());
  call(ConfigModelApi::sharedInstance());
  call(FirmwareModelApi::sharedInstance());
  call(GroupModelApi::sharedInstance());
  call(LightModelApi::sharedInstance());
  call(PowerModelApi::sharedInstance());
  call(DataModelApi::sharedInstance());
  call(PingModelApi::sharedInstance());
  call(BatteryModelApi::sharedInstance());
  call(SensorModelApi::sharedInstance());
  call(ActuatorModelApi::sharedInstance());
}

template <typename Api, typename Delegate>
void removeIfAlive(Delegate* delegate) {
  // Skipping dead singletons lets this destructor run after any of them has been torn down.
  if (platform::ResettableSingleton<Api>::exists()) Api::sharedInstance().removeDelegate(delegate);
}

void post(const char* name, platform::Value::Map userInfo) {
  // The sender is always the shared instance, whichever object calls.
  platform::NotificationCenter::defaultCenter().post(name, std::move(userInfo), &ZUZozevManager::sharedInstance());
}

void putRequestId(platform::Value::Map& info, const char* key, std::optional<int> requestId) {
  // An absent id leaves the key out rather than storing a null value.
  if (requestId) info[key] = *requestId;
}

// The last eight bytes of `information` (all of it when shorter) read as a
// big-endian number.
uint64_t appearanceOf(const platform::Bytes& information) {
  const platform::Bytes reversed = DIZUtilities::reverseData(information);
  // The view borrows from the local reversed copy, which lives until the call returns.
  return DIZUtilities::NSDataToInt(platform::ByteView(reversed.data(), std::min<size_t>(reversed.size(), 8)));
}

}  // namespace

ZUZozevManager& ZUZozevManager::sharedInstance() { return platform::ResettableSingleton<ZUZozevManager>::get(); }

ZUZozevManager::~ZUZozevManager() {
  removeIfAlive<MeshServiceApi, MeshServiceApiDelegate>(this);
  removeIfAlive<AttentionModelApi, AttentionModelApiDelegate>(this);
  removeIfAlive<BearerModelApi, BearerModelApiDelegate>(this);
  removeIfAlive<ConfigModelApi, ConfigModelApiDelegate>(this);
  removeIfAlive<FirmwareModelApi, FirmwareModelApiDelegate>(this);
  removeIfAlive<GroupModelApi, GroupModelApiDelegate>(this);
  removeIfAlive<LightModelApi, LightModelApiDelegate>(this);
  removeIfAlive<PowerModelApi, PowerModelApiDelegate>(this);
  removeIfAlive<DataModelApi, DataModelApiDelegate>(this);
  removeIfAlive<PingModelApi, PingModelApiDelegate>(this);
  removeIfAlive<BatteryModelApi, BatteryModelApiDelegate>(this);
  removeIfAlive<SensorModelApi, SensorModelApiDelegate>(this);
  removeIfAlive<ActuatorModelApi, ActuatorModelApiDelegate>(this);
}

void ZUZozevManager::setUpDelegates() {
  MeshServiceApi::sharedInstance().addDelegate(this);
  forEachModelApi([this](auto& api) { api.addDelegate(this); });
}

std::optional<platform::Value::Map> ZUZozevManager::infoDictionary(const platform::Bytes& data, int64_t type) {
  // Checks the range before indexing the seven keys.
  if (type < 0 || type > 6) return std::nullopt;
  return platform::Value::Map{{kInfoKeys[type], data}};
}

std::optional<std::string> ZUZozevManager::nameForAppearance(uint64_t appearance, uint16_t deviceId) {
  // Exact match on the full 64-bit value, so 4192 with id 0x8002 gives "Light 2".
  for (const auto& entry : kAppearanceNames)
    if (entry.appearance == appearance)
      return std::string(entry.word) + " " + std::to_string(deviceId & kDeviceIdBits);
  return std::nullopt;
}

// --- Reports that become notifications ---------------------------------------------

void ZUZozevManager::setScannerEnabled(bool enabled) { post(kWillSetScannerEnabledNotification, {{kScannerEnabledKey, enabled}}); }

void ZUZozevManager::didDiscoverDevice(const platform::Bytes& uuid, std::optional<int> rssi) {
  platform::Value::Map info{{kDeviceUuidKey, uuid}};
  // The RSSI key is present only when the library gave a value.
  if (rssi) info[kDeviceRssiKey] = *rssi;
  post(kDidDiscoverDeviceNotification, std::move(info));
}

void ZUZozevManager::didUpdateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                         const platform::Bytes& shortName) {
  post(kDidUpdateAppearanceNotification,
       {{kDeviceHashKey, deviceHash}, {kAppearanceValueKey, appearance}, {kShortNameKey, shortName}});
}

void ZUZozevManager::isAssociatingDevice(const platform::Bytes& deviceHash, int stepsCompleted, int totalSteps,
                                         std::optional<int> meshRequestId) {
  // The registry is updated before posting, so observers that read it see the new step counts.
  DIZDevicesManager::sharedInstance().updateDeviceAssociationInfo(deviceHash, stepsCompleted, totalSteps);
  platform::Value::Map info{
      {kDeviceHashKey, deviceHash}, {kStepsCompletedKey, stepsCompleted}, {kTotalStepsKey, totalSteps}};
  putRequestId(info, kMeshRequestIdKey, meshRequestId);
  post(kIsAssociatingDeviceNotification, std::move(info));
}

void ZUZozevManager::didTimeoutMessage(std::optional<int> meshRequestId) {
  platform::Value::Map info;
  putRequestId(info, kMeshRequestIdKey, meshRequestId);
  post(kDidTimeoutMessageNotification, std::move(info));
}

void ZUZozevManager::didGetNumModelGroupIds(uint16_t deviceId, uint8_t modelNo, uint8_t numberOfModelGroupIds,
                                            std::optional<int> meshRequestId) {
  platform::Value::Map info{{kGroupDeviceNumberKey, deviceId},
                            {kModelNoKey, modelNo},
                            {kNumberOfModelGroupIdsKey, numberOfModelGroupIds}};
  // This notification uses its own id keys ("DEVICE_NUMBER", "meshRequestIdString"), unlike the
  // other notifications.
  putRequestId(info, kGroupMeshRequestIdKey, meshRequestId);
  post(kDidGetNumberOfModelGroupIdsNotification, std::move(info));
}

// --- Association result ------------------------------------------------------------

void ZUZozevManager::didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash,
                                        const platform::Bytes& dhmKey, std::optional<int> meshRequestId) {
  auto& registry = DIZDevicesManager::sharedInstance();
  // The registry learns of the association first and returns its device, which may be null.
  auto device = registry.didAssociateDevice(deviceId, deviceHash);
  platform::Value::Map info{{kDeviceIdKey, deviceId}, {kDeviceHashKey, deviceHash}};
  putRequestId(info, kMeshRequestIdKey, meshRequestId);
  // A gateway association only notifies, with the DHM key added: no store row, no registry refresh
  // and no information requests.
  if (registry.isDeviceTypeGateway) {
    info[kDeviceDhmKey] = dhmKey;
    post(kDidAssociateDeviceNotification, std::move(info));
    return;
  }

  auto& store = DIZDatabaseManager::sharedInstance();
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  DIZManagedObject::Ptr row;
  // Stored ids are compared as doubles; a row with no numeric id reads -1 and never matches.
  if (place)
    for (const auto& candidate : place->toMany("devices"))
      if (candidate->valueForKey("deviceId").doubleOr(-1) == deviceId) {
        row = candidate;
        break;
      }
  // A device whose appearance is unknown counts as not a controller.
  const bool controller = device && device->appearanceValue == kControllerAppearance;
  // A controller gets a row only when the selected place already holds one with its id.
  if (!row && !controller) row = store.managedObjectContext().insertNewObject("DIZDeviceEntity");
  if (row) {
    row->setValue("deviceId", deviceId);
    row->setValue("isAssociated", true);
    row->setValue("deviceHash", deviceHash);
    row->setValue("dhmKey", dhmKey);
    if (device && device->appearanceValue) row->setValue("appearance", *device->appearanceValue);
    if (device && device->appearanceShortname) {
      // The stored name is the short name, a space and the id without bit 15, so "Lamp" and 0x8005
      // give "Lamp 5".
      const std::string name = DIZUtilities::stringFromData(*device->appearanceShortname).value_or("") + " " +
                               std::to_string(deviceId & kDeviceIdBits);
      device->name = name;
      row->setValue("name", name);
    }
    // Without a selected place the row is saved but linked to no place.
    if (place) place->addObject("devices", row);
    store.saveContext();
  }

  // Posted before the registry refresh and the information requests.
  post(kDidAssociateDeviceNotification, std::move(info));

  platform::Value::Map properties;
  if (row) {
    static const std::pair<const char*, const char*> kRowKeys[] = {
        {"deviceId", DIZDevicesManager::kDeviceNumber},
        {"deviceHash", DIZDevicesManager::kDeviceHash},
        {"authCode", DIZDevicesManager::kDeviceAuthCode},
        {"isAssociated", DIZDevicesManager::kDeviceIsAssociated},
        {"dhmKey", DIZDevicesManager::kDeviceDhm}};
    for (const auto& [attribute, key] : kRowKeys)
      if (const auto& v = row->valueForKey(attribute); !v.isNull()) properties[key] = v;
    if (row->valueForKey("name").isString()) {
      // The short name when the device advertised one, else the stored name.
      std::string shown = *row->valueForKey("name").asString();
      // The shown name replaces the stored "Lamp 5" form, so short name "Lamp" with id 0x8005
      // becomes "Lamp (8005)"; with no short name, the stored name gets the suffix.
      if (device && device->appearanceShortname)
        shown = DIZUtilities::stringFromData(*device->appearanceShortname).value_or("");
      char id[8];
      // Four lowercase hex digits, zero padded; eight bytes leave room for any 16-bit id and the
      // terminator.
      std::snprintf(id, sizeof id, "%04x", static_cast<unsigned>(deviceId));
      properties[DIZDevicesManager::kDeviceName] = shown + " (" + id + ")";
    }
  }
  // Called even when no row exists, and then with an empty map.
  registry.createDeviceFromProperties(properties);

  // Controllers get no information requests.
  if (!controller) requestInformation(deviceId);
}

// Model low now, model high 0.3 s later, the appearance (when still unknown)
// 0.3 s after that.
void ZUZozevManager::requestInformation(uint16_t deviceId) {
  DIZDevicesManager::sharedInstance().getModelsAndGroupsCall(deviceId, kModelLowInfo);
  // Each step captures only the id, and the existence checks stop the chain if the registry is
  // torn down during a pause.
  platform::Timer::scheduled(kInfoRequestPause, false, [deviceId](platform::Timer&) {
    if (!platform::ResettableSingleton<DIZDevicesManager>::exists()) return;
    DIZDevicesManager::sharedInstance().getModelsAndGroupsCall(deviceId, kModelHighInfo);
    platform::Timer::scheduled(kInfoRequestPause, false, [deviceId](platform::Timer&) {
      if (!platform::ResettableSingleton<DIZDevicesManager>::exists()) return;
      auto& registry = DIZDevicesManager::sharedInstance();
      auto device = registry.getDeviceFromDeviceId(deviceId);
      // Checked when the third request is due, so an appearance that arrived during the 0.6 s
      // before it skips the request.
      if (!device || !device->appearanceValue) registry.getModelsAndGroupsCall(deviceId, kAppearanceInfo);
    });
  });
}

// --- Information reply -------------------------------------------------------------

void ZUZozevManager::didGetDeviceInfo(uint16_t deviceId, uint8_t infoType, const platform::Bytes& information,
                                      std::optional<int> meshRequestId) {
  auto& store = DIZDatabaseManager::sharedInstance();
  auto device = DIZDevicesManager::sharedInstance().getDeviceFromDeviceId(deviceId);
  // A reply about a device the place does not hold leaves the store alone.
  auto row = store.getDeviceEntityWithId(deviceId);
  // Any type above 6 leaves info empty: the store is still updated and saved, but nothing is
  // posted.
  auto info = infoDictionary(information, infoType);
  if (row && infoType == kModelLowInfo) row->setValue("modelLow", information);
  if (row && infoType == kModelHighInfo) row->setValue("modelHigh", information);
  // Each set bit appends to the device's models and queries its group count; this path does not
  // clear modelsSet first.
  if (device && (infoType == kModelLowInfo || infoType == kModelHighInfo))
    device->createModelsWithModelNumber(information, infoType);
  if (infoType == kAppearanceInfo) {
    const uint64_t appearance = appearanceOf(information);
    // A zero appearance changes nothing.
    if (appearance != 0) {
      const auto name = nameForAppearance(appearance, deviceId);
      // An appearance without a name clears the device name and nulls the stored one, while the
      // appearance number is still stored.
      if (device) device->name = name;
      if (row) {
        row->setValue("name", name ? platform::Value(*name) : platform::Value());
        row->setValue("appearance", static_cast<int64_t>(appearance));
      }
    }
  }
  // Saved on every reply, whether anything changed or not.
  store.saveContext();
  if (!info) return;
  putRequestId(*info, kMeshRequestIdKey, meshRequestId);
  (*info)[kDeviceIdKey] = deviceId;
  (*info)[kInfoTypeKey] = infoType;
  post(kDidGetDeviceInfoNotification, std::move(*info));
}
