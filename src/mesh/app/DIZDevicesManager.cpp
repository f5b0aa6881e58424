/*
 * Keeps one registry of mesh devices and areas and hands device work to the mesh library
 * singletons. Each device is filed in `deviceDictionary_` under hash, UUID and id keys, and is
 * also held in the unassociated, scanned or associated lists. A place load first runs clearPlace
 * through the nested listener and then rebuilds devices with createDeviceFromProperties. A
 * repeating timer posts to the main run loop, which calls timedMethods on associated devices and
 * area devices. Callbacks that capture `this` first check the shared `alive_` flag.
 */
#include "mesh/app/DIZDevicesManager.hpp"

#include <algorithm>

#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "platform/Singletons.hpp"

namespace {

template <typename T>
void appendOnce(std::vector<T>& list, const T& item) {
  // A linear search keeps each list free of duplicates, so list sizes count each device once.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// Hands the store's loading of a place to the registry.
class DIZDevicesManager::PlaceLoadListener final : public DIZPlaceLoadListener {
 public:
  explicit PlaceLoadListener(DIZDevicesManager& registry) : registry_(registry) {}
  // Empties the registry before the store starts re-creating the place's devices and areas.
  void placeWillLoad() override { registry_.clearPlace(); }
  void createDeviceFromProperties(const platform::Value::Map& p) override { registry_.createDeviceFromProperties(p); }
  void createAreaFromProperties(const platform::Value::Map& p) override { registry_.createAreaFromProperties(p); }

 private:
  // A reference, so each forwarded call reaches the registry that made this listener.
  DIZDevicesManager& registry_;
};

DIZDevicesManager& DIZDevicesManager::sharedInstance() {
  return platform::ResettableSingleton<DIZDevicesManager>::get();
}

DIZDevicesManager::DIZDevicesManager() {
  DataModelApi::sharedInstance().addDelegate(this);
  SensorModelApi::sharedInstance().addDelegate(this);
  placeListener_ = std::make_shared<PlaceLoadListener>(*this);
  DIZDatabaseManager::sharedInstance().addPlaceLoadListener(placeListener_);
  // The timer and the posted task capture a raw `this`, so they check this weak flag before
  // touching the registry.
  std::weak_ptr<bool> alive = alive_;
  lightTimer_ = platform::Timer::scheduled(kLightSyncInterval, true, [this, alive](platform::Timer&) {
    platform::RunLoop::main().post([this, alive] {
      // Both tests are needed: lock() fails once the flag object is gone, and `*a` is false once
      // the destructor has begun.
      if (auto a = alive.lock(); a && *a) timerInMainLoop();
    });
  });
}

DIZDevicesManager::~DIZDevicesManager() {
  *alive_ = false;
  if (lightTimer_) lightTimer_->invalidate();
  // Removal is skipped for a delegate list whose singleton no longer exists.
  if (platform::ResettableSingleton<DataModelApi>::exists()) DataModelApi::sharedInstance().removeDelegate(this);
  if (platform::ResettableSingleton<SensorModelApi>::exists()) SensorModelApi::sharedInstance().removeDelegate(this);
  // Stops each pending reset timer so none fires into a destroyed registry.
  for (const auto& [key, device] : deviceDictionary_)
    if (device->resetTimer) device->resetTimer->invalidate();
}

// --- Registry -------------------------------------------------------------------

ZUZozevDevice::Ptr DIZDevicesManager::lookup(const Key& key) const {
  auto it = deviceDictionary_.find(key);
  return it == deviceDictionary_.end() ? nullptr : it->second;
}

void DIZDevicesManager::clearPlace() {
  std::lock_guard guard(lock_);
  meshDevices_.clear();
  scannedMeshDevices_.clear();
  meshAreas_.clear();
  // The unassociated list and `meshRequests_` are left as they are.
  deviceDictionary_.clear();
}

void DIZDevicesManager::createDeviceFromProperties(const platform::Value::Map& properties) {
  assertMeshThread();
  std::lock_guard guard(lock_);
  auto hashIt = properties.find(kDeviceHash);
  // An entry without a byte-string hash is skipped, since the hash is the key that every device is
  // filed under.
  if (hashIt == properties.end() || !hashIt->second.asBytes()) return;
  const platform::Bytes hash = *hashIt->second.asBytes();
  auto device = lookup(hashKey(hash));
  // An existing device is refreshed in place, so pointers held elsewhere stay valid.
  const bool created = !device;
  if (device)
    device->initDatabaseDevice(properties);
  else
    device = ZUZozevDevice::createDatabaseDevice(properties);
  fileDevice(hashKey(hash), device);
  // A refreshed device moves to the list its state belongs to, once.
  std::erase(device->isAssociated ? scannedMeshDevices_ : meshDevices_, device);
  appendOnce(device->isAssociated ? meshDevices_ : scannedMeshDevices_, device);
  auto numberIt = properties.find(kDeviceNumber);
  if (numberIt != properties.end() && numberIt->second.asInt()) {
    const auto id = static_cast<uint16_t>(*numberIt->second.asInt());
    // A new device takes the id key even if another device holds it. A refreshed one takes the key
    // only when the id is free, so it never displaces another device.
    if (created || !lookup(idKey(id))) fileDevice(idKey(id), device);
  }
}

ZUZozevDevice::Ptr DIZDevicesManager::addDeviceWithUUID(const platform::Bytes& uuid, std::optional<int> rssi) {
  const platform::Bytes hash = MeshServiceApi::sharedInstance().getDeviceHashFromUuid(uuid);
  // A device already known by its hash is returned unchanged: its rssi and UUID are not updated.
  if (auto known = lookup(hashKey(hash))) return known;
  auto device = ZUZozevDevice::create();
  device->uuid = uuid;
  device->rssi = rssi;
  device->deviceHash = hash;
  // The new device is filed under both keys but is placed in no list.
  fileDevice(uuidKey(uuid), device);
  fileDevice(hashKey(hash), device);
  return device;
}

void DIZDevicesManager::updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                         const platform::Bytes& shortName) {
  auto device = lookup(hashKey(deviceHash));
  if (!device) return;
  device->appearanceValue = appearance;
  device->appearanceShortname = shortName;
  const std::string text(shortName.begin(), shortName.end());
  // The short-name bytes are compared as characters, and a gateway or an associated device never
  // enters the unassociated list.
  if (text != kGatewayShortName && !device->isAssociated) appendOnce(unassociatedMeshDevices_, device);
}

ZUZozevDevice::Ptr DIZDevicesManager::addDeviceWithDeviceHash(const platform::Bytes& deviceHash,
                                                              const std::optional<platform::Bytes>& authCode) {
  auto device = lookup(hashKey(deviceHash));
  if (!device) {
    device = ZUZozevDevice::create();
    fileDevice(hashKey(deviceHash), device);
    appendOnce(scannedMeshDevices_, device);
    // The hash is set after filing; the dictionary key does not depend on the field.
    device->deviceHash = deviceHash;
  }
  // The auth code is overwritten on every call, so passing nothing clears an earlier code.
  device->authCode = authCode;
  return device;
}

// Adds the id key but moves the device between no lists; an unknown hash files nothing and yields
// null.
ZUZozevDevice::Ptr DIZDevicesManager::didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash) {
  auto device = lookup(hashKey(deviceHash));
  if (!device) return nullptr;
  fileDevice(idKey(deviceId), device);
  device->didAssociateDevice(deviceId);
  return device;
}

void DIZDevicesManager::updateDeviceAssociationInfo(const platform::Bytes& deviceHash, int stepsCompleted,
                                                    int totalSteps) {
  if (auto device = lookup(hashKey(deviceHash)))
    device->updateAssociationStatusWithNumberofStepsCompleted(stepsCompleted, totalSteps);
}

ZUZozevDevice::Ptr DIZDevicesManager::getDeviceFromDeviceId(uint16_t deviceId) const { return lookup(idKey(deviceId)); }

ZUZozevDevice::Ptr DIZDevicesManager::getDeviceWithDeviceHash(const platform::Bytes& deviceHash) const {
  return lookup(hashKey(deviceHash));
}

ZUZozevDevice::Ptr DIZDevicesManager::getDeviceWithUUID(const platform::Bytes& uuid) const {
  return lookup(uuidKey(uuid));
}

ZUZozevDevice::Ptr DIZDevicesManager::checkPreviouslyScannedDevicesWithDeviceHash(
    const platform::Bytes& deviceHash) const {
  // Searches only the scanned list, by the device's hash field rather than the dictionary.
  for (const auto& d : scannedMeshDevices_)
    if (d->deviceHash == deviceHash) return d;
  return nullptr;
}

void DIZDevicesManager::addScannedDevice(const ZUZozevDevice::Ptr& device) { appendOnce(scannedMeshDevices_, device); }

int DIZDevicesManager::getTotalAssociatedDevices() const {
  // Filters again, because a device's association flag can change after it was placed in
  // `meshDevices_`.
  return static_cast<int>(std::count_if(meshDevices_.begin(), meshDevices_.end(),
                                        [](const auto& d) { return d->isAssociated; }));
}

ZUZozevDevice::Ptr DIZDevicesManager::getDeviceFromAssociatedList(size_t index) {
  // Sorts `meshDevices_` itself by name, with unnamed devices sorting as the empty name and coming
  // first, which also reorders what getMeshDevicesArray returns. The stable sort keeps equal names
  // in their earlier order. For example, with "b", an unassociated "a" and "c", index 0 gives "b".
  std::stable_sort(meshDevices_.begin(), meshDevices_.end(),
                   [](const auto& a, const auto& b) { return a->name.value_or("") < b->name.value_or(""); });
  size_t seen = 0;
  for (const auto& d : meshDevices_) {
    if (!d->isAssociated) continue;
    // Only associated devices are counted; an index past them yields null.
    if (seen++ == index) return d;
  }
  return nullptr;
}

// --- Discovery, attention, keys and association -----------------------------------

void DIZDevicesManager::setDeviceDiscoveryFilter(const void* subscriber, bool mode) {
  // The library is called only when update yields a value, and that value becomes the new enabled
  // state.
  if (auto changed = discoverySubscribers_.update(mode, subscriber)) setDeviceDiscoveryFilterEnabled(*changed);
}

void DIZDevicesManager::setDeviceDiscoveryFilterEnabled(bool enabled) {
  // Both callbacks are empty, so nothing is done here with the reports passed to them.
  MeshServiceApi::sharedInstance().setDeviceDiscoveryFilterEnabled(enabled, [](const platform::Bytes&, std::optional<int>) {},
                                                                   [](const platform::Bytes&, uint32_t,
                                                                      const platform::Bytes&) {});
}

void DIZDevicesManager::setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState,
                                                   int duration) {
  MeshServiceApi::sharedInstance().setAttentionPreAssociation(deviceHash, attentionState, duration);
}

void DIZDevicesManager::associateDeviceFromDIZDeviceManager(const platform::Bytes& deviceHash,
                                                            const std::optional<platform::Bytes>& authCode,
                                                            std::optional<uint16_t> deviceId) {
  std::weak_ptr<bool> alive = alive_;
  MeshServiceApi::sharedInstance().associateDevice(
      deviceHash, authCode, deviceId, [](uint16_t, const platform::Bytes&, const platform::Bytes&, std::optional<int>) {},
      [this, alive](const platform::Bytes&, int completed, int total, std::optional<int> requestId) {
        // Only checks that the flag object still exists, not its value.
        if (!alive.lock()) return;
        // Progress is posted as step counts, with the library's request id added only when one is
        // given.
        platform::Value::Map info{{"stepsCompleted", completed}, {"totalSteps", total}};
        if (requestId) info["meshRequestId"] = *requestId;
        platform::NotificationCenter::defaultCenter().post(kAssociationProgressNotification, info, this);
      },
      [this, alive](const platform::Error& error) {
        if (!alive.lock()) return;
        platform::NotificationCenter::defaultCenter().post(
            kAssociationFailedNotification,
            {{"error", platform::Value::Map{{"domain", error.domain}, {"code", error.code}}}}, this);
      });
}

void DIZDevicesManager::getModelsAndGroupsCall(uint16_t deviceId, unsigned infoType) {
  // The reply and error callbacks are empty, so results are not kept here.
  ConfigModelApi::sharedInstance().getInfo(deviceId, infoType, [](uint16_t, uint8_t, const platform::Bytes&) {},
                                           [](const platform::Error&) {});
}

void DIZDevicesManager::getNumberOfModelGroupIds(uint16_t deviceId, unsigned modelNo) {
  GroupModelApi::sharedInstance().getNumModelGroupIds(deviceId, modelNo, [](uint16_t, uint8_t, uint8_t) {},
                                                      [](const platform::Error&) {});
}

void DIZDevicesManager::setNetworkPassPhrase(const platform::SecretText& passPhrase) {
  MeshServiceApi::sharedInstance().setNetworkPassPhrase(passPhrase);
}

void DIZDevicesManager::forgetNetworkPassPhrase() { MeshServiceApi::sharedInstance().forgetNetworkPassPhrase(); }

void DIZDevicesManager::setNextDeviceID(int64_t deviceId) {
  // Zero, negatives and anything above 0xFFFF are ignored, and the current next id is kept.
  if (deviceId < 1 || deviceId > 0xFFFF) return;
  DIZDeviceManager::sharedInstance().setDeviceIDNumber(static_cast<uint16_t>(deviceId));
}

bool DIZDevicesManager::setNetworkKey(const platform::Bytes& key) {
  return MeshServiceApi::sharedInstance().setNetworkKey(key);
}

// --- Light sync -----------------------------------------------------------------

void DIZDevicesManager::timerInMainLoop() {
  assertMeshThread();
  std::lock_guard guard(lock_);
  // Iterates over copies, so the loop stays valid even if a call alters the lists. The lock is
  // recursive, so such a call on this thread does not deadlock.
  const auto devices = meshDevices_;
  for (const auto& d : devices)
    if (d->isAssociated) d->timedMethods();
  const auto areas = meshAreas_;
  for (const auto& a : areas)
    if (a->areaDevice && a->areaDevice->isAssociated) a->areaDevice->timedMethods();
}
