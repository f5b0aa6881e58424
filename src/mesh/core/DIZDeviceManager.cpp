/*
 * Implements the mesh device manager, reached through one shared instance. Construction holds the
 * key derived from the empty pass phrase, loads the sensor and actuator type table, and starts a
 * repeating half-second timer that calls processDeviceModelQueue. Network keys are always written
 * over both the straight and the byte-reversed buffers together. Device records live in
 * devicesByIndex_ under device ids, hash bytes or hash text, and also in devices_ and the update
 * list; removeEverywhereLocked removes a record from all three.
 */
#include "mesh/core/DIZDeviceManager.hpp"

#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/core/ModelRegistry.hpp"
#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace {

// The queue of pending replies is polled every half second.
constexpr double kQueuePollSeconds = 0.5;

// `key` written over `held`, byte-reversed when asked: in place, unless the
// sizes differ (then `held` is cleared first).
void overwriteKey(platform::Bytes& held, platform::ByteView key, bool reversedOrder) {
  // When the sizes differ, the old bytes are wiped before the resize, so a reallocation cannot
  // leave an uncleared copy behind.
  if (held.size() != key.size()) {
    platform::clearBytes(held);
    held.resize(key.size());
  }
  // For a key 00 01 … 0F, the reversed form is 0F … 01 00.
  if (reversedOrder)
    std::reverse_copy(key.begin(), key.end(), held.begin());
  else
    std::copy(key.begin(), key.end(), held.begin());
}

}  // namespace

DIZDeviceManager& DIZDeviceManager::sharedInstance() {
  return platform::ResettableSingleton<DIZDeviceManager>::get();
}

DIZDeviceManager::DIZDeviceManager() {
  // Runs before anything else, so both key buffers hold a key before any is set.
  holdKeyOfEmptyPassPhrase();
  loadSensorActuatorTypes();
  // The block reaches the manager through sharedInstance rather than capturing this.
  queueTimer_ = platform::Timer::scheduled(kQueuePollSeconds, true, [](platform::Timer&) {
    DIZDeviceManager::sharedInstance().processDeviceModelQueue();
  });
}

DIZDeviceManager::~DIZDeviceManager() {
  // Invalidating the timer stops further ticks; both key buffers are cleared before their memory
  // goes.
  if (queueTimer_) queueTimer_->invalidate();
  platform::clearBytes(networkKeyHash_);
  platform::clearBytes(reverseNetworkKeyHash_);
}

void DIZDeviceManager::loadSensorActuatorTypes() {
  std::string text;
  const std::string path = platform::Settings::resourcePath(kSensorActuatorTypesResource);
  if (!platform::FileManager::readText(path, text)) {
    // A missing file is reported; a file that exists but cannot be read is passed over silently,
    // and the table is left unchanged.
    if (!platform::FileManager::exists(path)) platform::Settings::reportMissingResource(kSensorActuatorTypesResource);
    return;
  }
  auto json = platform::parseJson(text);
  // Anything other than a JSON object is reported with its reason, and the table stays as it was.
  if (json && json->is_object())
    sensorActuatorTypes_ = platform::valueFromJson(*json);
  else
    platform::Settings::reportUnusableResource(kSensorActuatorTypesResource, path,
                                               json ? "not a JSON object" : "not JSON");
}

void DIZDeviceManager::setHostIdNumber(uint16_t hostId) { DAVEDE::sharedInstance().setHostId(hostId); }

// --- Keys -------------------------------------------------------------------

void DIZDeviceManager::holdNetworkKey(platform::ByteView key) {
  overwriteKey(networkKeyHash_, key, false);
  overwriteKey(reverseNetworkKeyHash_, key, true);
}

void DIZDeviceManager::holdKeyOfEmptyPassPhrase() {
  // If the derivation fails, 16 zero bytes are held instead.
  auto key = DIZMASP::sha256OfNetworkKey("").value_or(platform::Bytes(16, 0));
  holdNetworkKey(key);
}

bool DIZDeviceManager::setNetworkKeyFromString(const platform::SecretText& passPhrase) {
  assertMeshThread();
  auto key = DIZMASP::sha256OfNetworkKey(passPhrase.text());
  // Only a 16-byte derived key is taken; otherwise neither the pass phrase nor the held key
  // changes.
  const bool usable = key && key->size() == 16;
  if (usable) {
    networkKey_ = passPhrase;
    holdNetworkKey(*key);
  }
  // The derived key is cleared whether or not it was used, since holdNetworkKey has already copied
  // it.
  if (key) platform::clearBytes(*key);
  return usable;
}

void DIZDeviceManager::forgetNetworkPassPhrase() {
  assertMeshThread();
  networkKey_ = platform::SecretText();
  // The held key goes back to the empty-pass-phrase key, as at construction, before DIZMCP drops
  // its ready key.
  holdKeyOfEmptyPassPhrase();
  DIZMCP::forgetKeys();
}

bool DIZDeviceManager::setNetworkKey(const platform::Bytes& key) {
  if (key.size() != 16) return false;
  holdNetworkKey(key);
  return true;
}

bool DIZDeviceManager::setReverseNetworkKeyHash(const platform::Bytes& key) {
  if (key.size() != 16) return false;
  // The argument is taken as the reversed form already, so the straight form is written as its
  // reversal.
  overwriteKey(reverseNetworkKeyHash_, key, false);
  overwriteKey(networkKeyHash_, key, true);
  return true;
}

bool DIZDeviceManager::setNetworkIv(const platform::Bytes& iv) {
  if (iv.size() != 8) return false;
  networkIv_ = iv;
  return true;
}

// --- Identifiers -------------------------------------------------------------

int DIZDeviceManager::getMeshRequestId() {
  // The masking keeps any stored value in one byte before counting: 0 gives 1, 254 gives 255, and
  // 255 gives 0.
  meshRequestId_ = ((meshRequestId_ & 0xFF) + 1) & 0xFF;
  return meshRequestId_;
}

std::optional<uint16_t> DIZDeviceManager::nextFreeDeviceId() {
  // Ids held by a record: registered under the id, or carried by a record.
  std::vector<bool> used(0x10000, false);
  // Only numeric keys between 0 and 0xFFFF mark an id; hash keys are skipped.
  for (const auto& [key, device] : devicesByIndex_)
    if (auto* id = std::get_if<long long>(&key); id && *id >= 0 && *id <= 0xFFFF) used[static_cast<size_t>(*id)] = true;
  // A record's own number counts even when the record is not indexed under it.
  for (const auto& device : devices_)
    if (auto number = device->getNumber()) used[*number] = true;
  used[0] = true;                                     // all devices
  used[DAVEDE::sharedInstance().getHostId()] = true;  // the phone itself

  // The search starts at deviceID_, and the uint16_t candidate wraps from 0xFFFF to 0, so each id
  // is tried once. Example: if 0x8001 is used, 0x8002 is returned and deviceID_ becomes 0x8003.
  uint16_t candidate = deviceID_;
  for (uint32_t tried = 0; tried <= 0xFFFF; ++tried, ++candidate) {
    if (used[candidate]) continue;
    // The counter moves past the id just handed out; handing out 0xFFFF wraps it to 0.
    deviceID_ = static_cast<uint16_t>(candidate + 1);
    return candidate;
  }
  // All 65536 ids are taken.
  return std::nullopt;
}

// --- Device records ----------------------------------------------------------

void DIZDeviceManager::registerLocked(const DeviceKey& key, const std::shared_ptr<DIZDevice>& device) {
  // An entry already under the key is replaced.
  devicesByIndex_[key] = device;
}

void DIZDeviceManager::removeEverywhereLocked(const std::shared_ptr<DIZDevice>& device) {
  // The record is dropped under every key that points to it, as well as from both lists.
  std::erase_if(devicesByIndex_, [&](const auto& entry) { return entry.second == device; });
  std::erase(devices_, device);
  std::erase(deviceUpdateList_, device);
}

void DIZDeviceManager::createDevice(const platform::Bytes& uuid, std::optional<int> rssi) {
  assertMeshThread();
  auto hash = DIZMASP::getDeviceHash(uuid);
  // A UUID that yields no hash is ignored.
  if (!hash) return;
  DeviceKey key{platform::toHexUpper(*hash)};
  // Discovery is reported before the index check, so an already known device is still reported.
  if (discoveryEnabled()) didDiscoverDevice(uuid, rssi);

  auto it = devicesByIndex_.find(key);
  if (it != devicesByIndex_.end()) {
    std::shared_ptr<DIZDevice> old = it->second;
    // An existing record that is not disassociating is kept, and no new record is made.
    if (!old->isDisassociating()) return;
    // The device came back unassociated: forget what was pending for it.
    auto& transport = DAVEDE::sharedInstance();
    // Its scanner subscription, keyed by its request id, and its pending retries are cancelled
    // before the record goes.
    if (auto id = old->meshRequestId()) transport.stopScan(DAVEDE::ScannerSubscriber{static_cast<long long>(*id)});
    if (auto number = old->getNumber()) transport.cancelRetriesForDevice(*number);
    removeEverywhereLocked(old);
  }
  auto fresh = std::make_shared<DIZDevice>();
  devices_.push_back(fresh);
  registerLocked(key, fresh);
}

void DIZDeviceManager::updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                        const platform::Bytes& shortName) {
  didUpdateAppearance(deviceHash, appearance, shortName);
}

std::shared_ptr<DIZDevice> DIZDeviceManager::createDeviceWithHashAndAuthCode(
    const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& authCode) {
  // This is the same uppercase-hex key that createDevice uses, so a record made at discovery is
  // reused.
  DeviceKey key{platform::toHexUpper(deviceHash)};
  auto it = devicesByIndex_.find(key);
  if (it == devicesByIndex_.end()) {
    auto device = std::make_shared<DIZDevice>(deviceHash, authCode);
    devices_.push_back(device);
    it = devicesByIndex_.emplace(key, device).first;
  }
  std::shared_ptr<DIZDevice> device = it->second;
  // An associated record keeps the auth code it has.
  if (!device->isAssociated()) device->saveAuthCode(authCode);
  return device;
}

std::optional<int> DIZDeviceManager::associateDevice(const platform::Bytes& deviceHash,
                                                     const std::optional<platform::Bytes>& authCode,
                                                     std::optional<uint16_t> deviceId) {
  assertMeshThread();
  // Without the association constants no packet of the exchange can be
  // sealed: refused here, so the caller hears of it at once instead of
  // waiting on a first step that never goes out.
  if (const auto& constants = MaspConstants::sharedInstance(); !constants.isLoaded()) {
    MESH_LOG("Association refused: " + constants.loadError());
    return std::nullopt;
  }
  // The request id is taken before the record and the device id, so a refusal for lack of a free
  // id still uses up one request id.
  int requestId = getMeshRequestId();
  auto device = createDeviceWithHashAndAuthCode(deviceHash, authCode);
  if (!device) return requestId;
  device->setDeviceHash(deviceHash);
  // A device id given by the caller is used without checking whether it is taken.
  if (!deviceId) {
    deviceId = nextFreeDeviceId();
    if (!deviceId) {
      MESH_LOG("Association refused: no free device id");
      return std::nullopt;
    }
  }
  device->setDeviceIdNumber(*deviceId);
  device->saveAuthCode(authCode);
  device->associate(requestId);
  return requestId;
}

void DIZDeviceManager::processMasp(const platform::Bytes& packet) {
  assertMeshThread();
  if (packet.size() < 5) return;
  // Bytes 1 to 4 are read in reverse as a hash-bytes key. Example: bytes A B C D give the key D C
  // B A, the form put there by putDeviceHash.
  DeviceKey key{platform::Bytes{packet[4], packet[3], packet[2], packet[1]}};
  auto it = devicesByIndex_.find(key);
  if (it == devicesByIndex_.end()) return;
  std::shared_ptr<DIZDevice> device = it->second;
  device->processMasp(packet);
}

void DIZDeviceManager::setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState,
                                                  int duration) {
  auto packet = DIZEncodePacket::maspAttractAttention(deviceHash, platform::Value(attentionState),
                                                      platform::Value(duration));
  // Sent with no request id, and only when encoding succeeds.
  if (packet) DAVEDE::sharedInstance().sendMtl(*packet, std::nullopt);
}

void DIZDeviceManager::setAttention(bool attract, int duration, uint16_t deviceId) {
  // With no attention handler in the registry, nothing happens.
  if (const auto& handler = ModelRegistry::sharedInstance().attentionHandler()) handler(attract, duration, deviceId);
}

void DIZDeviceManager::setDiscoveryEnabled(bool enabled) {
  deviceDiscoveryFilterEnabled_ = enabled;
}

bool DIZDeviceManager::discoveryEnabled() const {
  return deviceDiscoveryFilterEnabled_;
}

platform::Bytes DIZDeviceManager::getDeviceHashFromUuid(const platform::Bytes& uuid) const {
  // Empty bytes when no hash can be derived.
  return DIZMASP::getDeviceHash(uuid).value_or(platform::Bytes{});
}

std::optional<platform::Bytes> DIZDeviceManager::getAuthorizationCode(const std::string& shortCode) const {
  platform::Bytes hash, code;
  // The whole short code must decode; otherwise neither part is returned.
  if (!DIZUtils::decodeShortcode(shortCode, hash, code)) return std::nullopt;
  return code;
}

std::optional<platform::Bytes> DIZDeviceManager::getDeviceHashFromShortCode(const std::string& shortCode) const {
  platform::Bytes hash, code;
  if (!DIZUtils::decodeShortcode(shortCode, hash, code)) return std::nullopt;
  return hash;
}

std::shared_ptr<DIZDevice> DIZDeviceManager::getDeviceFromId(const DeviceKey& key) {
  if (auto it = devicesByIndex_.find(key); it != devicesByIndex_.end()) return it->second;
  std::shared_ptr<DIZDevice> placeholder;
  // A numeric key gets a not-found record carrying the id cut to 16 bits; any other key gets a
  // default record. It is registered, so later lookups return the same placeholder.
  if (auto* id = std::get_if<long long>(&key))
    placeholder = std::make_shared<DIZDevice>(DIZDevice::notFoundDevice(static_cast<uint16_t>(*id)));
  else
    placeholder = std::make_shared<DIZDevice>();
  devices_.push_back(placeholder);
  registerLocked(key, placeholder);
  return placeholder;
}

std::shared_ptr<DIZDevice> DIZDeviceManager::deviceByDeviceId(uint16_t deviceId) const {
  // Only entries under a numeric id are found here.
  auto it = devicesByIndex_.find(DeviceKey{static_cast<long long>(deviceId)});
  return it == devicesByIndex_.end() ? nullptr : it->second;
}

void DIZDeviceManager::deviceByDeviceIdLookupUpdate(const DeviceKey& key, const std::shared_ptr<DIZDevice>& device) {
  registerLocked(key, device);
}

void DIZDeviceManager::putDeviceHash(const platform::Bytes& deviceHash, const std::shared_ptr<DIZDevice>& device) {
  registerLocked(DeviceKey{deviceHash}, device);
}

void DIZDeviceManager::addDeviceToUpdateList(const std::shared_ptr<DIZDevice>& device) {
  // No duplicate check: the same record can appear more than once.
  deviceUpdateList_.push_back(device);
}

void DIZDeviceManager::deleteUnassociatedDevice(const std::shared_ptr<DIZDevice>& device) {
  // Null or associated records are left alone.
  if (!device || device->isAssociated()) return;
  removeEverywhereLocked(device);
}

void DIZDeviceManager::createDevice0() {
  // The all-devices record is held apart from the index and from devices_.
  allDevices_ = std::make_shared<DIZDevice>(DIZDevice::device0());
}

std::vector<std::shared_ptr<DIZDevice>> DIZDeviceManager::devices() const {
  // Returns a copy of the list, so callers may change it without affecting the manager.
  return devices_;
}

std::shared_ptr<DIZDevice> DIZDeviceManager::allDevices() const {
  return allDevices_;
}

void DIZDeviceManager::setAllDevices(std::shared_ptr<DIZDevice> device) {
  allDevices_ = std::move(device);
}
