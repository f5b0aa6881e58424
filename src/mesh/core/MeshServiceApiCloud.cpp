// The service's bearer switch and what it asks of the mesh cloud client:
// gateway authentication and the device black list.
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MeshCloudClient.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/core/ReversedHmacTail.hpp"
#include "platform/Dispatch.hpp"

namespace {

// Bearer values as the cloud client stores them. Without a client, getActiveBearer reports
// kBluetoothBearer.
constexpr int kBluetoothBearer = 0;
constexpr int kCloudBearer = 1;
// The reversed device hash must be exactly this long for a black-list call.
constexpr size_t kDeviceHash64Length = 8;

// Builds the 1012 error for a missing cloud client; the failing operation is named under the class
// key.
platform::Error noCloudClient(const char* operation) {
  return platform::Error(kMeshErrorDomain, kMeshErrorRefused,
                         {{"BearerType", "The REST bearer needs the mesh cloud client, which is not available"},
                          {MeshServiceApi::kServiceClassKey, operation}});
}

}  // namespace

// A null client unregisters. The service's mesh id is copied only into a client that has none, so
// an id the client already holds is kept.
void MeshServiceApi::setCloudClient(std::shared_ptr<MeshCloudClient> client) {
  assertMeshThread();
  cloudClient_ = std::move(client);
  // The mesh id set before the client came belongs to its user context.
  if (cloudClient_ && !meshId_.empty() && cloudClient_->meshId().empty()) cloudClient_->setMeshId(meshId_);
}

// Refuses before changing anything. Bridges are removed first; then both bearer flags on the
// shared instance and the client's bearer type are switched.
std::optional<platform::Error> MeshServiceApi::setRestBearerEnabled() {
  assertMeshThread();
  if (!cloudClient_) return noCloudClient("setRestBearerEnabled");
  DAVEDE::sharedInstance().removeBridges();
  auto& base = ZUZozevApi::sharedInstance();
  base.setCloudBearer(true);
  base.setBluetoothBearer(false);
  cloudClient_->setBearerType(kCloudBearer);
  return std::nullopt;
}

// Never refuses: the flags always switch. The client's type is updated only when a client is
// registered.
void MeshServiceApi::setBluetoothBearerEnabled() {
  assertMeshThread();
  auto& base = ZUZozevApi::sharedInstance();
  base.setCloudBearer(false);
  base.setBluetoothBearer(true);
  if (cloudClient_) cloudClient_->setBearerType(kBluetoothBearer);
}

// Read from the client, not from the shared instance's bearer flags.
int MeshServiceApi::getActiveBearer() const { return cloudClient_ ? cloudClient_->bearerType() : kBluetoothBearer; }

// Without a client the code is the empty string.
std::string MeshServiceApi::getApplicationCode() const { return cloudClient_ ? cloudClient_->applicationId() : ""; }

// Passes the mesh id and the registry's reversed network key hash. The state callback goes through
// sharedInstance instead of capturing this, and each state is queued to the delegates.
std::optional<platform::Error> MeshServiceApi::authenticateRest(const std::string& clientId,
                                                                const platform::Bytes& dhmKey) {
  assertMeshThread();
  if (!cloudClient_) return noCloudClient("authenticateRest");
  cloudClient_->startAuthentication(clientId, getMeshId(), dhmKey,
                                    DIZDeviceManager::sharedInstance().getReverseNetworkKeyHash(),
                                    [](int state) { MeshServiceApi::sharedInstance().notifyAuthenticationState(state); });
  return std::nullopt;
}

void MeshServiceApi::notifyAuthenticationState(int state) {
  toDelegatesLater([state](MeshServiceApiDelegate& d) { d.didNotifyAuthenticationState(state); });
}

// Sent as action "add".
void MeshServiceApi::addDeviceToBlacklist(uint16_t deviceId, const platform::Bytes& deviceHash,
                                          const platform::Bytes& dhmKey, const platform::Value& validity,
                                          FailureBlock failure) {
  blacklist("addDeviceToBlacklist", "add", deviceId, deviceHash, dhmKey, validity, std::move(failure));
}

// Sent as action "cancel".
void MeshServiceApi::removeDeviceFromBlacklist(uint16_t deviceId, const platform::Bytes& deviceHash,
                                               const platform::Bytes& dhmKey, const platform::Value& validity,
                                               FailureBlock failure) {
  blacklist("removeDeviceFromBlacklist", "cancel", deviceId, deviceHash, dhmKey, validity, std::move(failure));
}

// The hash and key are reversed before the checks; reversal keeps their lengths. All faults are
// gathered into one 1012 error named by the operation. A good key and hash on the Bluetooth bearer
// report only BearerType.
void MeshServiceApi::blacklist(const char* operation, const char* action, uint16_t deviceId,
                               const platform::Bytes& deviceHash, const platform::Bytes& dhmKey,
                               const platform::Value& validity, FailureBlock failure) {
  assertMeshThread();
  const platform::Bytes hash = DIZUtils::reverseData(deviceHash);
  const platform::Bytes key = DIZUtils::reverseData(dhmKey);
  platform::Value::Map faults;
  if (key.empty() || key.size() > kDhmKeyMaxLength) faults["dhmKey"] = "dhmKey length should be 24";
  if (hash.size() != kDeviceHash64Length) faults["deviceHash"] = "deviceHash should be 8 bytes";
  if (getActiveBearer() == kBluetoothBearer)
    faults["BearerType"] = std::string("BLE Bearer type does not support ") + operation;
  if (!faults.empty() || !cloudClient_) {
    if (faults.empty()) faults["BearerType"] = "The REST bearer needs the mesh cloud client, which is not available";
    faults[kServiceClassKey] = operation;
    if (failure) failure(platform::Error(kMeshErrorDomain, kMeshErrorRefused, std::move(faults)));
    return;
  }
  // An 8-byte signing length is passed, over the reversed hash with the reversed key.
  const platform::Bytes signature = reversedHmacTail(key, hash, 8);
  // The device id only: the DHM key and the signature stay out of the log.
  MESH_LOG(std::string(operation) + " deviceId=" + std::to_string(deviceId));
  // Each signature byte is widened to an int from 0 to 255 for the client.
  std::vector<int> values(signature.begin(), signature.end());
  cloudClient_->blacklistDevice(cloudClient_->applicationId(), cloudClient_->tenantId(), cloudClient_->siteId(),
                                getMeshId(), std::to_string(deviceId), action, validity, values,
                                [failure](const std::optional<platform::Error>& error) {
                                  if (error && failure) failure(*error);
                                });
}

// A Bluetooth bearer and a missing client get the same 1012 error. Both blocks are wrapped so that
// an empty block is skipped.
void MeshServiceApi::blacklistDeviceStateRequest(uint16_t deviceId, BlacklistStateBlock success, FailureBlock failure) {
  assertMeshThread();
  if (getActiveBearer() == kBluetoothBearer || !cloudClient_) {
    if (failure)
      failure(platform::Error(kMeshErrorDomain, kMeshErrorRefused,
                              {{"BearerType", "BLE Bearer type does not support blacklistDeviceStateRequest"},
                               {kServiceClassKey, "blacklistDeviceStateRequest"}}));
    return;
  }
  cloudClient_->blacklistDeviceStateRequest(
      cloudClient_->applicationId(), cloudClient_->tenantId(), cloudClient_->siteId(), getMeshId(),
      std::to_string(deviceId),
      [failure](const platform::Error& error) {
        if (failure) failure(error);
      },
      [success](const platform::Value& state) {
        if (success) success(state);
      });
}
