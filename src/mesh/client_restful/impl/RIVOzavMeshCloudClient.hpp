#pragma once
// The mesh cloud client as the mesh core sees it (MeshCloudClient): the user
// context of ZUZOzevUserManager and the gateway handshake, whose states it
// passes to the callback the mesh service gives. Register it with
// MeshServiceApi::setCloudClient() at start-up.
//
// Black-listing a device goes to the configuration server's black-list call;
// its state is read through the mesh configuration endpoint of that server.
//
// Lives on the main thread.
#include <memory>

#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"
#include "mesh/core/MeshCloudClient.hpp"

class RIVOzavMeshCloudClient : public MeshCloudClient,
                               public RIVOzavAuthenticationDelegate,
                               public std::enable_shared_from_this<RIVOzavMeshCloudClient> {
 public:
  std::string meshId() const override;
  void setMeshId(const std::string& meshId) override;
  int bearerType() const override;
  void setBearerType(int type) override;
  std::string applicationId() const override;
  std::string tenantId() const override;
  std::string siteId() const override;

  void startAuthentication(const std::string& clientId, const std::string& meshId, const platform::Bytes& dhmKey,
                           const platform::Bytes& reverseNetworkKey, std::function<void(int)> notify) override;
  void forgetAuthentication() override;
  void notifyAuthenticationState(int64_t state) override;

  void blacklistDevice(const std::string& applicationId, const std::string& tenantId, const std::string& siteId,
                       const std::string& meshId, const std::string& deviceId, const std::string& action,
                       const platform::Value& validity, const std::vector<int>& signature,
                       std::function<void(const std::optional<platform::Error>&)> handler) override;
  void blacklistDeviceStateRequest(const std::string& applicationId, const std::string& tenantId,
                                   const std::string& siteId, const std::string& meshId, const std::string& deviceId,
                                   std::function<void(const platform::Error&)> onError,
                                   std::function<void(const platform::Value&)> onState) override;

 private:
  std::function<void(int)> notify_;
};
