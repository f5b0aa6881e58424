#pragma once
// The front door of the mesh library: everything the Bluetooth central
// receives comes in here, bridges are taken into and out of use, the network
// pass phrase or key, the transport's settings and the bearer are set,
// devices are associated (and the phone itself), re-keyed, reset and
// black-listed, and every part of the library reports to the delegates kept
// here. Most operations forward to the transport (DAVEDE), the registry
// (DIZDeviceManager), the device records (DIZDevice), the phone as a device
// (DIZPhoneDevice) or the mesh cloud client (MeshCloudClient, registered by
// that client). Completion blocks are filed on ZUZozevApi's shared instance.
//
// Argument checks fail with the library's errors ("did.avo.dizi"): 1001 an
// association that cannot start, 1003 bad arguments of a network-security
// update, 1012 a refused black-list call, sequence number or cloud bearer;
// the dictionary names each argument at fault. No key material reaches a log
// line or an error text.
//
// Thread: the main thread only (see MeshThread.hpp); there is no lock.
// Delegates are not owned: a delegate removes itself before it goes away.
// Reports go to the delegates in the order they were added, each queued on
// the main queue and skipped for a delegate removed meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZPhoneDevice.hpp"
#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Seam.hpp"
#include "platform/SecureClear.hpp"

class MeshCloudClient;
namespace platform {
class CentralManager;
class Peripheral;
}  // namespace platform

class MeshServiceApi : public ZUZozevApi {
 public:
  using AssociationSuccessBlock = DIZDeviceManager::AssociationSuccessBlock;
  using AssociationProgressBlock = DIZDeviceManager::AssociationProgressBlock;
  using SelfAssociationSuccessBlock = DIZPhoneDevice::SelfAssociationSuccessBlock;
  using RekeyingSuccessBlock = DIZDevice::RekeyingSuccessBlock;
  using BlacklistStateBlock = std::function<void(const platform::Value&)>;

  // Keys and method names of the error dictionaries.
  static constexpr const char* kServiceMethodKey = "Mesh Servive Method";
  static constexpr const char* kServiceClassKey = "MeshServiceApi Class";
  // A DHM key of 1 to 24 bytes passes the argument checks.
  static constexpr size_t kDhmKeyMaxLength = 24;

  static MeshServiceApi& sharedInstance();

  // --- Delegates ----------------------------------------------------------
  void addDelegate(MeshServiceApiDelegate* delegate);
  void removeDelegate(MeshServiceApiDelegate* delegate);
  std::vector<MeshServiceApiDelegate*> delegates() const { return delegates_; }
  bool hasDelegate(const MeshServiceApiDelegate* delegate) const;
  // Queues `call` on the main queue for every delegate (one block each);
  // `after` runs in each block, also for a delegate removed meanwhile.
  void toDelegatesLater(std::function<void(MeshServiceApiDelegate&)> call, std::function<void()> after = {});
  void toDelegateLater(MeshServiceApiDelegate* delegate, std::function<void(MeshServiceApiDelegate&)> call,
                       std::function<void()> after = {});

  // The application's central; held weakly (it exists while the app holds it).
  std::shared_ptr<platform::CentralManager> centralManager() const { return centralManager_.lock(); }
  void setCentralManager(const std::shared_ptr<platform::CentralManager>& central) { centralManager_ = central; }

  // --- The central's hand-over and bridges ----------------------------------
  // 0 nothing for the mesh, 1 a bridge advertisement, 2 a mesh packet taken
  // in, 3 an advertisement of a known bridge.
  int processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi);
  // Takes a connected bridge into use with the listen mode of the settings
  // (0 no notifications, 2 notifications without scanner reports).
  void connectBridge(const std::shared_ptr<platform::Peripheral>& peripheral, std::optional<int> listenMode);
  void disconnectBridge(const std::shared_ptr<platform::Peripheral>& peripheral);
  void setContinuousLeScanEnabled(bool enabled);

  // --- Association ----------------------------------------------------------
  // Associates an unassociated device; the request id, or none (the failure
  // block then gets 1001).
  std::optional<int> associateDevice(const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& authCode,
                                     std::optional<uint16_t> deviceId, AssociationSuccessBlock success,
                                     AssociationProgressBlock progress, FailureBlock failure);
  std::optional<int> associateDevice(const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& authCode);
  // The phone advertises itself and answers another provisioner.
  std::optional<int> advertiseForAssociation(const platform::Bytes& uuid, const std::optional<platform::Bytes>& authCode,
                                             uint32_t appearance, const std::string& shortName,
                                             SelfAssociationSuccessBlock success, AssociationProgressBlock progress,
                                             FailureBlock failure);
  void stopAdvertisingForAssociation();
  platform::Bytes getDeviceHashFromUuid(const platform::Bytes& uuid) const;
  std::optional<platform::Bytes> getDeviceHash64FromUuid(const platform::Bytes& uuid) const;
  std::optional<platform::Bytes> getAuthorizationCode(const std::string& shortCode) const;
  std::optional<platform::Bytes> getDeviceHashFromShortCode(const std::string& shortCode) const;
  void setDeviceDiscoveryFilterEnabled(bool enabled, UuidBlock uuid, AppearanceBlock appearance);
  void setDeviceDiscoveryFilterEnabled(bool enabled);
  void setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState, int duration);

  // --- Network keys ---------------------------------------------------------
  // Derives the network key from the pass phrase (as every phone of the home
  // derives it) and the mesh id from it.
  // The pass phrase travels and is kept as a secret text (every copy cleared).
  void setNetworkPassPhrase(const platform::SecretText& passPhrase);
  // Lets the pass phrase and the network key derived from it go, cleared (a
  // sign-out): DIZDeviceManager::forgetNetworkPassPhrase; the mesh cloud
  // client ends its gateway session and clears the keys it was started with.
  void forgetNetworkPassPhrase();
  // A 16-byte key; false (nothing changed) for another length.
  bool setNetworkKey(const platform::Bytes& key);
  void broadcastPublicNetworkKey(const platform::Bytes& key);
  std::string getMeshId() const;
  bool setNetworkIv(const platform::Bytes& iv);
  platform::Bytes getNetworkIv() const;

  // --- Transport settings ---------------------------------------------------
  void setControllerAddress(uint16_t address);
  uint16_t getControllerAddress() const;
  void setResendInterval(int milliseconds);
  void setRetryCount(int count);
  bool cancelTransaction(int requestId);
  void setTTL(uint8_t ttl);
  uint8_t getTTL() const;
  uint32_t getSequenceNumber() const;
  // Above 0xFFFFFF: 1012 to the failure block, the counter unchanged.
  void setSequenceNumber(uint32_t value, FailureBlock failure);

  // --- Re-keying and reset --------------------------------------------------
  std::optional<int> updateNetworkSecurity(uint16_t deviceId, const std::optional<platform::Bytes>& dhmKey,
                                           const std::optional<std::string>& passPhrase,
                                           const std::optional<platform::Bytes>& networkIv,
                                           RekeyingSuccessBlock success, FailureBlock failure);
  void respondKeyIvStatus(uint16_t deviceId, const platform::Bytes& dhmKey, const platform::Bytes& signature);
  // Always true: the reset packet is written to whatever bridge is connected.
  bool resetDevice(uint16_t deviceId, const platform::Bytes& dhmKey);

  // --- Bearer and cloud -----------------------------------------------------
  // The mesh cloud client registers itself here; null unregisters it.
  void setCloudClient(std::shared_ptr<MeshCloudClient> client);
  std::shared_ptr<MeshCloudClient> cloudClient() const { return cloudClient_; }
  // Without a registered mesh cloud client: the error 1012, nothing changes.
  std::optional<platform::Error> setRestBearerEnabled();
  void setBluetoothBearerEnabled();
  int getActiveBearer() const;
  std::string getApplicationCode() const;
  std::optional<platform::Error> authenticateRest(const std::string& clientId, const platform::Bytes& dhmKey);
  void notifyAuthenticationState(int state);
  void addDeviceToBlacklist(uint16_t deviceId, const platform::Bytes& deviceHash, const platform::Bytes& dhmKey,
                            const platform::Value& validity, FailureBlock failure);
  void removeDeviceFromBlacklist(uint16_t deviceId, const platform::Bytes& deviceHash, const platform::Bytes& dhmKey,
                                 const platform::Value& validity, FailureBlock failure);
  void blacklistDeviceStateRequest(uint16_t deviceId, BlacklistStateBlock success, FailureBlock failure);

  int rivOzavAuthenticationState() const { return rivOzavAuthenticationState_; }
  void setRivOzavAuthenticationState(int state) { rivOzavAuthenticationState_ = state; }
  const std::string& meshId() const { return meshId_; }
  void setMeshId(std::string meshId) { meshId_ = std::move(meshId); }

 private:
  void setContextMeshId(const std::optional<std::string>& meshId);
  void blacklist(const char* operation, const char* action, uint16_t deviceId, const platform::Bytes& deviceHash,
                 const platform::Bytes& dhmKey, const platform::Value& validity, FailureBlock failure);

  std::vector<MeshServiceApiDelegate*> delegates_;
  std::weak_ptr<platform::CentralManager> centralManager_;
  platform::SetterHook<std::shared_ptr<MeshCloudClient>> cloudClient_;
  int rivOzavAuthenticationState_ = 0;
  std::string meshId_;  // the mesh id while no cloud client holds it
  std::optional<std::string> deviceAuthUUID_;
};
