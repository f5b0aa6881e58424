#pragma once
// The mesh app layer's registry of mesh devices and areas: devices seen
// advertising, offered for association, and associated in the selected
// place; the place's areas. It starts associations and the attention blink
// before them, switches the mesh library's discovery reports on while anyone
// subscribes, hands the network pass phrase or key to the library, resets and
// removes devices, and every 0.12 s pushes changed light settings to the
// devices. Its commands and replies are in DIZDevicesManagerCommands.cpp.
//
// Invariants:
//  - one device object per node: `deviceDictionary` files it under its hash,
//    its advertised UUID and its id, and removal deletes every key of it;
//  - each list holds a device at most once, so counts count each once;
//  - the discovery filter is on exactly while it has subscribers.
//
// Transitions of a device being reset (initiateRemoveDevice):
//   registered -> found      discoverDevice answers: reset sent, timer started
//   registered -> not found  discovery fails: "boolFlag" NO posted
//   found      -> removed    resetRetryEngine, device from a discovery report
//   found      -> reset      resetRetryEngine, stored device: 20 steps, then stop
//
// Thread: the main thread. createDeviceFromProperties,
// createAreaFromProperties and timerInMainLoop hold the registry's lock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/DIZOwnerSet.hpp"
#include "mesh/app/DIZPlaceLoadListener.hpp"
#include "mesh/app/ZUZozevArea.hpp"
#include "mesh/app/ZUZozevDevice.hpp"
#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/LightColor.hpp"
#include "mesh/models/SensorModelApi.hpp"
#include "platform/Error.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Seam.hpp"
#include "platform/SecureClear.hpp"

class DIZDevicesManager : public DataModelApiDelegate, public SensorModelApiDelegate {
 public:
  // Device property dictionary.
  static constexpr const char* kDeviceHash = "DEVICE_HASH";
  static constexpr const char* kDeviceNumber = "DEVICE_NUMBER";
  static constexpr const char* kDeviceAuthCode = "DEVICE_AUTH_CODE";
  static constexpr const char* kDeviceIsAssociated = "DEVICE_ISASSOCIATED";
  static constexpr const char* kModelLow = "DIZ_MODEL_LOW";
  static constexpr const char* kModelHigh = "DIZ_MODEL_HIGH";
  static constexpr const char* kDeviceName = "DEVICE_NAME";
  static constexpr const char* kDeviceDhm = "DEVICE_DHM";
  static constexpr const char* kAreaNumber = "AREA_NUMBER";
  static constexpr const char* kAreaName = "AREA_NAME";
  // Notifications.
  static constexpr const char* kAssociationProgressNotification = "ZUZozevManagerDeviceAssociationProgressNotification";
  static constexpr const char* kAssociationFailedNotification = "ZUZozevManagerDeviceAssociationFailedNotification";
  static constexpr const char* kDeviceFoundForResetNotification = "DIZDeviceManagerDeviceFoundForReset";
  static constexpr const char* kSensorValueChangedNotification = "SNSOR_VALUE_CHANGED";
  static constexpr const char* kGatewayShortName = "RADezarEV";
  static constexpr double kLightSyncInterval = 0.12;    // seconds between light-sync steps
  static constexpr double kResetRetryInterval = 0.5;    // seconds between reset-loop steps
  static constexpr int kResetRetries = 20;
  static constexpr double kTemperatureDebounce = 0.5;   // seconds a temperature set waits for more changes

  // What the connectivity layer (above this one) takes: a data block from a device.
  using BlockDataReceiver = std::function<void(uint16_t sourceDeviceId, const platform::Bytes& data)>;
  // The watch link's temperature updates: which temperature, area number, °C.
  enum class WatchTemperatureKind { desired, actual };
  using WatchTemperature = std::function<void(WatchTemperatureKind kind, uint16_t areaNumber, double celsius)>;
  using SendFailure = std::function<void(const platform::Error&)>;

  static DIZDevicesManager& sharedInstance();
  DIZDevicesManager();
  ~DIZDevicesManager() override;
  DIZDevicesManager(const DIZDevicesManager&) = delete;
  DIZDevicesManager& operator=(const DIZDevicesManager&) = delete;

  // --- Registry ---
  void createDeviceFromProperties(const platform::Value::Map& properties);
  ZUZozevDevice::Ptr addDeviceWithUUID(const platform::Bytes& uuid, std::optional<int> rssi);
  void updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance, const platform::Bytes& shortName);
  ZUZozevDevice::Ptr addDeviceWithDeviceHash(const platform::Bytes& deviceHash,
                                             const std::optional<platform::Bytes>& authCode);
  ZUZozevDevice::Ptr didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash);
  void updateDeviceAssociationInfo(const platform::Bytes& deviceHash, int stepsCompleted, int totalSteps);
  ZUZozevDevice::Ptr getDeviceFromDeviceId(uint16_t deviceId) const;
  ZUZozevDevice::Ptr getDeviceWithDeviceHash(const platform::Bytes& deviceHash) const;
  ZUZozevDevice::Ptr getDeviceWithUUID(const platform::Bytes& uuid) const;
  ZUZozevDevice::Ptr checkPreviouslyScannedDevicesWithDeviceHash(const platform::Bytes& deviceHash) const;
  void addScannedDevice(const ZUZozevDevice::Ptr& device);
  int getTotalAssociatedDevices() const;
  ZUZozevDevice::Ptr getDeviceFromAssociatedList(size_t index);
  std::vector<ZUZozevDevice::Ptr> getMeshDevicesArray() const { return meshDevices_; }
  void deleteDevicesInArray() { unassociatedMeshDevices_.clear(); }
  // Empties the lists and the dictionary (a place is about to load).
  void clearPlace();

  // --- Discovery, attention, keys and association ---
  void setDeviceDiscoveryFilter(const void* subscriber, bool mode);
  void setDeviceDiscoveryFilterEnabled(bool enabled);
  void setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState, int duration);
  void associateDeviceFromDIZDeviceManager(const platform::Bytes& deviceHash,
                                           const std::optional<platform::Bytes>& authCode,
                                           std::optional<uint16_t> deviceId);
  void getModelsAndGroupsCall(uint16_t deviceId, unsigned infoType);
  void getNumberOfModelGroupIds(uint16_t deviceId, unsigned modelNo);
  void setNetworkPassPhrase(const platform::SecretText& passPhrase);
  // At a sign-out: the mesh library lets the pass phrase and the network key
  // derived from it go, cleared.
  void forgetNetworkPassPhrase();
  // The device id the next association offers (ids outside 1..65535 are ignored).
  void setNextDeviceID(int64_t deviceId);
  bool setNetworkKey(const platform::Bytes& key);

  // --- Reset and removal ---
  void initiateRemoveDevice(const ZUZozevDevice::Ptr& device);
  void resetDevice(uint16_t deviceId, const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& dhmKey);
  void resetRetryEngine(const ZUZozevDevice::Ptr& device, platform::Timer& firing);
  void removeDevice(const ZUZozevDevice::Ptr& device);
  void didResetDevice(uint16_t deviceId);

  // --- Areas ---
  void createAreaFromProperties(const platform::Value::Map& properties);
  DIZManagedObject::Ptr addMeshArea(const std::string& name);
  int getTotalAreas() const { return static_cast<int>(meshAreas_.size()); }
  ZUZozevArea::Ptr getArea(size_t index);
  ZUZozevArea::Ptr getAreaFromId(uint16_t areaNumber) const;
  void removeAreaWithAreaId(uint16_t areaNumber);
  // The first event of the selected place with this id leaves the place.
  void removeEventWithEventId(int64_t eventId);

  // --- Light sync ---
  void timerInMainLoop();

  // --- Commands (DIZDevicesManagerCommands.cpp) ---
  // A device frame as one data block. False, with `failure` told why, when it
  // was not sent (a bad length, or no bridge on the Bluetooth bearer).
  bool sendData(uint16_t deviceId, const platform::Bytes& data, SendFailure failure = nullptr);
  void setColor(uint16_t deviceId, const LightColor& color, uint32_t duration);
  void setWhite(uint16_t deviceId, unsigned level, uint32_t duration);
  void setColorTemperature(uint16_t deviceId, uint32_t temperature, uint32_t duration);
  void setPowerState(uint16_t deviceId, unsigned state);
  std::optional<LightColor> getStateForDeviceWithId(uint16_t deviceId) const;
  void setDesiredTemperatureForArea(const ZUZozevArea::Ptr& area);
  void setTemperatureDelayed(const ZUZozevArea::Ptr& area);
  void postNotifcation();
  // Tell the watch link an area's temperature, in °C.
  void updateDesiredTempInWatch(uint16_t areaNumber, float temp);
  void updateActualTempInWatch(uint16_t areaNumber, float temp);

  // Seam to the layer above.
  void setBlockDataReceiver(BlockDataReceiver receiver) { blockDataReceiver_ = std::move(receiver); }
  bool hasBlockDataReceiver() const { return static_cast<bool>(blockDataReceiver_); }
  // Filled by the watch link when it is made.
  void setWatchTemperature(WatchTemperature watch) { watchTemperature_ = std::move(watch); }

  // DataModelApiDelegate
  void didReceiveBlockData(uint16_t destination, uint16_t sourceDeviceId, const platform::Bytes& data) override;
  void didSendData(uint16_t deviceId, const platform::Bytes& data, std::optional<int> meshRequestId) override;
  void didReceiveStreamData(uint16_t deviceId, uint16_t streamNumber, const platform::Bytes& data) override;
  void didReceiveStreamDataEnd(uint16_t deviceId, uint16_t streamNumber) override;
  // SensorModelApiDelegate: the sensor entries do nothing here (the
  // interface's defaults); the registry listens from its creation.

  // Properties.
  bool isDeviceTypeGateway = false;
  const std::vector<ZUZozevDevice::Ptr>& unassociatedMeshDevices() const { return unassociatedMeshDevices_; }
  const std::vector<ZUZozevDevice::Ptr>& scannedMeshDevices() const { return scannedMeshDevices_; }
  const std::vector<ZUZozevDevice::Ptr>& meshDevices() const { return meshDevices_; }
  const std::vector<ZUZozevArea::Ptr>& meshAreas() const { return meshAreas_; }
  const std::map<int, std::weak_ptr<ZUZozevArea>>& meshRequests() const { return meshRequests_; }
  size_t discoveryFilterSubscribers() const { return discoverySubscribers_.size(); }
  // How many keys the dictionary holds (each device under up to three).
  size_t dictionarySize() const { return deviceDictionary_.size(); }

 private:
  enum class KeyKind { Hash, Uuid, Id };
  struct Key {
    KeyKind kind;
    platform::Bytes bytes;
    uint16_t id = 0;
    auto operator<=>(const Key&) const = default;
  };
  static Key hashKey(const platform::Bytes& hash) { return {KeyKind::Hash, hash, 0}; }
  static Key uuidKey(const platform::Bytes& uuid) { return {KeyKind::Uuid, uuid, 0}; }
  static Key idKey(uint16_t id) { return {KeyKind::Id, {}, id}; }
  ZUZozevDevice::Ptr lookup(const Key& key) const;
  void fileDevice(const Key& key, const ZUZozevDevice::Ptr& device) { deviceDictionary_[key] = device; }
  class PlaceLoadListener;

  std::recursive_mutex lock_;
  std::vector<ZUZozevDevice::Ptr> unassociatedMeshDevices_;
  std::vector<ZUZozevDevice::Ptr> scannedMeshDevices_;
  std::vector<ZUZozevDevice::Ptr> meshDevices_;
  std::vector<ZUZozevArea::Ptr> meshAreas_;
  std::map<Key, ZUZozevDevice::Ptr> deviceDictionary_;
  std::map<int, std::weak_ptr<ZUZozevArea>> meshRequests_;
  DIZOwnerSet discoverySubscribers_;
  std::shared_ptr<DIZPlaceLoadListener> placeListener_;
  std::shared_ptr<platform::Timer> lightTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::SetterHook<BlockDataReceiver> blockDataReceiver_;
  WatchTemperature watchTemperature_;
};
