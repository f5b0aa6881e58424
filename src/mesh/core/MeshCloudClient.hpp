#pragma once
// What the mesh service needs of the mesh cloud client (the REST bearer to
// the gateway and the mesh cloud). The mesh core sits below that client, so
// the client implements this interface and registers it with
// MeshServiceApi::setCloudClient() at start-up. Until one is registered the
// service keeps the mesh id itself, stays on the Bluetooth bearer and refuses
// every cloud operation with an error.
//
// Thread: called on the main thread; handlers are called where the client
// delivers its replies (the main queue).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/Value.hpp"

class MeshCloudClient {
 public:
  virtual ~MeshCloudClient() = default;

  // --- The cloud user context -------------------------------------------
  virtual std::string meshId() const = 0;
  virtual void setMeshId(const std::string& meshId) = 0;
  // 0 Bluetooth, 1 cloud.
  virtual int bearerType() const = 0;
  virtual void setBearerType(int type) = 0;
  virtual std::string applicationId() const = 0;
  virtual std::string tenantId() const = 0;
  virtual std::string siteId() const = 0;

  // --- Gateway authentication -------------------------------------------
  // Starts the handshake; `notify` later receives 1 authenticated, 2
  // authenticating or renewing, 3 refused by the gateway, 0 failed.
  virtual void startAuthentication(const std::string& clientId, const std::string& meshId,
                                   const platform::Bytes& dhmKey, const platform::Bytes& reverseNetworkKey,
                                   std::function<void(int)> notify) = 0;
  // Ends the gateway session and clears the keys it was started with (they
  // are the home's: the sign-out forgets them with the network key).
  virtual void forgetAuthentication() = 0;

  // --- Device black list --------------------------------------------------
  // `action` "add" or "cancel"; `signature` the 8 signature byte values. The
  // handler receives an error when the call failed.
  virtual void blacklistDevice(const std::string& applicationId, const std::string& tenantId,
                               const std::string& siteId, const std::string& meshId, const std::string& deviceId,
                               const std::string& action, const platform::Value& validity,
                               const std::vector<int>& signature,
                               std::function<void(const std::optional<platform::Error>&)> handler) = 0;
  // The device's black-list state: `onError` when the request fails, else
  // `onState` with the reply's state.
  virtual void blacklistDeviceStateRequest(const std::string& applicationId, const std::string& tenantId,
                                           const std::string& siteId, const std::string& meshId,
                                           const std::string& deviceId,
                                           std::function<void(const platform::Error&)> onError,
                                           std::function<void(const platform::Value&)> onState) = 0;
};
