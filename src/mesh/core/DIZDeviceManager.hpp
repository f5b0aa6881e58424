#pragma once
// The mesh library's book-keeper: device records under several keys, the
// network key in its three forms and the network IV, the request-id and
// device-id counters, the transport's retry settings, the sensor and actuator
// type table; it routes each received model reply to the model interface
// that owns its opcode (through ModelRegistry) and association replies to
// their device record, and tells the service's delegates of time-outs,
// associations, discoveries, appearances and scanner wishes on the main queue.
//
// Thread: the main thread only (see MeshThread.hpp); no locks, and no lock is
// held while a record's machine or a model's block runs.
//
// Invariants:
//  - meshRequestId is the last request id handed out (0 at start); ids run
//    1 .. 255, 0, 1 ...
//  - deviceID is the next id to try for a new device; an id handed out is
//    never 0 (all devices), the phone's own source id, nor the id of a record
//    the registry holds.
//  - reverseNetworkKeyHash is networkKeyHash byte-reversed at all times; both
//    are 16 bytes and every new key is written over them in place, so that
//    no copy of a key is let go uncleared.
//  - networkIv is 8 bytes at all times.
//
// Transitions of a device record:
//   discovered (createDevice) or asked to associate (associateDevice) -> a
//   record under its hash text; the association machine adds its hash bytes
//   (putDeviceHash) and its id (deviceByDeviceIdLookupUpdate); a record being
//   disassociated that announces its UUID again is replaced (createDevice);
//   an unassociated record can be deleted (deleteUnassociatedDevice).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Value.hpp"

class DIZDevice;
namespace platform {
class Timer;
}

class DIZDeviceManager : public ZUZozevApi {
 public:
  // A key of the device index: a device id, raw hash bytes, or a hash text.
  using DeviceKey = std::variant<long long, platform::Bytes, std::string>;
  // The blocks the service files for an association, on ZUZozevApi's shared
  // instance: success (device id, device hash, DHM key, request id) under the
  // request id; progress (device hash, steps done, total steps, request id)
  // under the device hash.
  using AssociationSuccessBlock =
      std::function<void(uint16_t, const platform::Bytes&, const platform::Bytes&, std::optional<int>)>;
  using AssociationProgressBlock = std::function<void(const platform::Bytes&, int, int, std::optional<int>)>;

  // The sensor and actuator type table among the resources.
  static constexpr const char* kSensorActuatorTypesResource = "SensorActuatorTypes.json";

  static DIZDeviceManager& sharedInstance();
  DIZDeviceManager();
  ~DIZDeviceManager() override;

  // --- Settings -------------------------------------------------------
  int getMtlRetries() const { return mtlRetries_; }
  // Seconds.
  double getMtlRetryInterval() const { return mtlRetryInterval_ / 1000.0; }
  void setMeshRetries(int retries) { mtlRetries_ = retries; }
  void setMeshRetryInterval(int milliseconds) { mtlRetryInterval_ = milliseconds; }
  // The phone's own source address (the transport's source id).
  void setHostIdNumber(uint16_t hostId);
  // The sensor and actuator type table; null when the resource is missing
  // or unreadable.
  const platform::Value& sensorActuatorTypes() const { return sensorActuatorTypes_; }
  void setSensorActuatorTypes(platform::Value types) { sensorActuatorTypes_ = std::move(types); }

  // --- Keys -----------------------------------------------------------
  // Derives the network key from a pass phrase (as every phone derives it,
  // whatever its length); false only when the derivation fails.
  bool setNetworkKeyFromString(const platform::SecretText& passPhrase);
  // A sign-out: the pass phrase and the network key derived from it, in both
  // forms, are let go, cleared, and so is the key that the packet security
  // keeps ready on this thread (DIZMCP::forgetKeys). The network key is again
  // the one of the empty pass phrase, as at creation, until another is set.
  void forgetNetworkPassPhrase();
  // A 16-byte key; false (nothing changed) for another length.
  bool setNetworkKey(const platform::Bytes& key);
  const std::string& getNetworkKey() const { return networkKey_.text(); }
  const platform::Bytes& getNetworkKeyHash() const { return networkKeyHash_; }
  const platform::Bytes& getReverseNetworkKeyHash() const { return reverseNetworkKeyHash_; }
  const platform::Bytes& reverseNetworkKeyHash() const { return reverseNetworkKeyHash_; }
  // A 16-byte key held reversed; false for another length.
  bool setReverseNetworkKeyHash(const platform::Bytes& key);
  const platform::Bytes& networkIv() const { return networkIv_; }
  // Only 8 bytes make a whole cipher block with the rest of the nonce; any
  // other length is refused (false) and the IV stays as it was.
  bool setNetworkIv(const platform::Bytes& iv);

  // --- Identifiers ----------------------------------------------------
  int getMeshRequestId();
  void setMeshRequestId(int value) { meshRequestId_ = value & 0xFF; }
  uint16_t getDeviceIDNumber() const { return deviceID_; }
  void setDeviceIDNumber(uint16_t id) { deviceID_ = id; }

  // --- Device records and association ---------------------------------
  // A device announced its 16-byte UUID.
  void createDevice(const platform::Bytes& uuid, std::optional<int> rssi);
  void updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance, const platform::Bytes& shortName);
  std::shared_ptr<DIZDevice> createDeviceWithHashAndAuthCode(const platform::Bytes& deviceHash,
                                                             const std::optional<platform::Bytes>& authCode);
  // Starts associating a device; the request id, or none when no device id
  // is free.
  std::optional<int> associateDevice(const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& authCode,
                                     std::optional<uint16_t> deviceId);
  // An uncloaked association reply; handed to the record of its device hash.
  void processMasp(const platform::Bytes& packet);
  void setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState, int duration);
  void setAttention(bool attract, int duration, uint16_t deviceId);
  void setDiscoveryEnabled(bool enabled);
  bool discoveryEnabled() const;
  platform::Bytes getDeviceHashFromUuid(const platform::Bytes& uuid) const;
  std::optional<platform::Bytes> getAuthorizationCode(const std::string& shortCode) const;
  std::optional<platform::Bytes> getDeviceHashFromShortCode(const std::string& shortCode) const;

  // The record under a key; an unknown key gets a placeholder record.
  std::shared_ptr<DIZDevice> getDeviceFromId(const DeviceKey& key);
  std::shared_ptr<DIZDevice> deviceByDeviceId(uint16_t deviceId) const;
  void deviceByDeviceIdLookupUpdate(const DeviceKey& key, const std::shared_ptr<DIZDevice>& device);
  void putDeviceHash(const platform::Bytes& deviceHash, const std::shared_ptr<DIZDevice>& device);
  void addDeviceToUpdateList(const std::shared_ptr<DIZDevice>& device);
  void deleteUnassociatedDevice(const std::shared_ptr<DIZDevice>& device);
  void createDevice0();

  std::vector<std::shared_ptr<DIZDevice>> devices() const;
  const std::vector<std::shared_ptr<DIZDevice>>& deviceUpdateList() const { return deviceUpdateList_; }
  std::shared_ptr<DIZDevice> allDevices() const;
  void setAllDevices(std::shared_ptr<DIZDevice> device);
  bool timerCallActive() const { return timerCallActive_; }
  void setTimerCallActive(bool active) { timerCallActive_ = active; }

  // --- Routing and reports --------------------------------------------
  // A received model reply in clear without its sequence number: source (2),
  // destination (2), opcode (1, or 2 high byte first), parameters, TID.
  void putMcpResponse(const platform::Bytes& packet);
  // Replies with these opcodes end with the TID of the request they answer.
  static bool isOpcodeWithTid(uint32_t opcode);
  // One tick of the queue poll: routes the oldest queued reply.
  void processDeviceModelQueue();
  std::vector<platform::Bytes>& pendingMcpReponses() { return pendingMcpReponses_; }
  void setPendingMcpReponses(std::vector<platform::Bytes> queue) { pendingMcpReponses_ = std::move(queue); }

  // A request ran out of attempts: delegates hear of it on the main queue,
  // then the first model holding a failure block for it gets error 1000.
  void didTimeoutMessage(std::optional<int> requestId, std::optional<int> deviceId);
  // A request was cancelled: on the main queue, the first model holding a
  // failure block for it gets error 1000.
  void killMeshRequest(int requestId);

  void didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash, const platform::Bytes& dhmKey,
                          std::optional<int> requestId);
  void isAssociatingDevice(const platform::Bytes& deviceHash, int stepsCompleted, int totalSteps,
                           std::optional<int> requestId);
  void didDiscoverDevice(const platform::Bytes& uuid, std::optional<int> rssi);
  void didUpdateAppearance(const platform::Bytes& deviceHash, uint32_t appearance, const platform::Bytes& shortName);
  void setScannerEnabled(bool enabled);
  void notifyDidDiscoverDevice(const platform::Bytes& uuid, std::optional<int> rssi) { didDiscoverDevice(uuid, rssi); }

 private:
  std::optional<uint16_t> nextFreeDeviceId();
  // Writes `key` over both forms of the network key.
  void holdNetworkKey(platform::ByteView key);
  void holdKeyOfEmptyPassPhrase();
  void registerLocked(const DeviceKey& key, const std::shared_ptr<DIZDevice>& device);
  void removeEverywhereLocked(const std::shared_ptr<DIZDevice>& device);
  void loadSensorActuatorTypes();

  std::map<DeviceKey, std::shared_ptr<DIZDevice>> devicesByIndex_;
  std::vector<std::shared_ptr<DIZDevice>> deviceUpdateList_;
  int mtlRetries_ = 6;
  int mtlRetryInterval_ = 2000;  // milliseconds between transmissions
  uint16_t deviceID_ = 0x8001;
  platform::Bytes networkKeyHash_;
  bool deviceDiscoveryFilterEnabled_ = false;
  std::vector<std::shared_ptr<DIZDevice>> devices_;
  platform::SecretText networkKey_;  // the pass phrase
  std::shared_ptr<DIZDevice> allDevices_;
  std::vector<platform::Bytes> pendingMcpReponses_;
  int meshRequestId_ = 0;
  platform::Value sensorActuatorTypes_;
  platform::Bytes networkIv_ = platform::Bytes(8, 0);
  platform::Bytes reverseNetworkKeyHash_;
  std::shared_ptr<platform::Timer> queueTimer_;
  bool timerCallActive_ = false;
};
