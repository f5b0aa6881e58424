/*
 * Adapts the mesh core's cloud-client interface to this REST client. The user-context getters and
 * setters forward to the ZUZOzevUserManager singleton. The handshake runs on the
 * RIVOzavAuthenticationApi singleton with this object as its delegate, and the states the delegate
 * receives are handed to the callback kept from startAuthentication. The black-list calls turn the
 * core's plain values into API request forms and reduce each API completion to the core's simpler
 * handlers.
 */
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"

#include "mesh/client_restful/api/RIVOzavMeshConfigModelApi.hpp"
#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"
#include "mesh/client_restful/impl/ZUZOzevUserManager.hpp"
#include "mesh/client_restful/api/RIVOzavMeshConfigApi.hpp"

std::string RIVOzavMeshCloudClient::meshId() const { return ZUZOzevUserManager::sharedInstance().meshId(); }
void RIVOzavMeshCloudClient::setMeshId(const std::string& meshId) {
  ZUZOzevUserManager::sharedInstance().setMeshId(meshId);
}
int RIVOzavMeshCloudClient::bearerType() const {
  return static_cast<int>(ZUZOzevUserManager::sharedInstance().bearerType());
}
void RIVOzavMeshCloudClient::setBearerType(int type) { ZUZOzevUserManager::sharedInstance().setBearerType(type); }
std::string RIVOzavMeshCloudClient::applicationId() const {
  return ZUZOzevUserManager::sharedInstance().applicationId();
}
std::string RIVOzavMeshCloudClient::tenantId() const {
  const auto& tenant = ZUZOzevUserManager::sharedInstance().tenant();
  // A missing tenant, or one without an id, reads as an empty string.
  return tenant ? tenant->tenantId().value_or("") : "";
}
std::string RIVOzavMeshCloudClient::siteId() const {
  const auto& site = ZUZOzevUserManager::sharedInstance().site();
  // A missing site, or one without an id, reads as an empty string.
  return site ? site->siteId().value_or("") : "";
}

void RIVOzavMeshCloudClient::startAuthentication(const std::string& clientId, const std::string& meshId,
                                                 const platform::Bytes& dhmKey,
                                                 const platform::Bytes& reverseNetworkKey,
                                                 std::function<void(int)> notify) {
  // Stored before the start, so a state reported during startAuthentication already reaches it; a
  // later call replaces it.
  notify_ = std::move(notify);
  auto& api = RIVOzavAuthenticationApi::sharedInstance();
  // The delegate is held weakly; weak_from_this gives an empty pointer unless this client is owned
  // by a shared_ptr.
  api.setDelegate(weak_from_this());
  // A start refused at once is reported as the failed state through the same callback.
  if (!api.startAuthentication(clientId, meshId, dhmKey, reverseNetworkKey))
    notifyAuthenticationState(RIVOzavAuthenticationApi::kFailed);
}

// Only the stored keys are dropped; the notify callback stays in place.
void RIVOzavMeshCloudClient::forgetAuthentication() { RIVOzavAuthenticationApi::sharedInstance().forgetKeys(); }

void RIVOzavMeshCloudClient::notifyAuthenticationState(int64_t state) {
  // Without a callback states are dropped; the 64-bit state is narrowed to int.
  if (notify_) notify_(static_cast<int>(state));
}

void RIVOzavMeshCloudClient::blacklistDevice(const std::string& applicationId, const std::string& tenantId,
                                             const std::string& siteId, const std::string& meshId,
                                             const std::string& deviceId, const std::string& action,
                                             const platform::Value& validity, const std::vector<int>& signature,
                                             std::function<void(const std::optional<platform::Error>&)> handler) {
  platform::Json values = platform::Json::array();
  // The signature is sent as a JSON array of integers in the given order.
  for (int value : signature) values.push_back(value);
  std::optional<platform::Json> validityValue;
  // A null validity is passed as none rather than as JSON null.
  if (!validity.isNull()) validityValue = platform::jsonFromValue(validity);
  RIVOzavMeshConfigApi::sharedInstance().blacklistDevice(
      applicationId, tenantId, siteId, meshId, deviceId, platform::Json(action), validityValue,
      RIVOzavBlacklistDeviceRequest::initWithsignature(std::move(values)),
      [handler](int64_t, std::optional<platform::Error> error, std::shared_ptr<RIVOzavErrorResponse>) {
        // The handler gets only the error, none on success; any typed error reply is dropped.
        if (handler) handler(error);
      });
}

void RIVOzavMeshCloudClient::blacklistDeviceStateRequest(const std::string& applicationId,
                                                         const std::string& tenantId, const std::string& siteId,
                                                         const std::string& meshId, const std::string& deviceId,
                                                         std::function<void(const platform::Error&)> onError,
                                                         std::function<void(const platform::Value&)> onState) {
  // An empty id is passed as a default-constructed RIVOzavText, not as one holding the empty
  // string; the application id is passed unchanged.
  auto id = [](const std::string& text) { return text.empty() ? RIVOzavText{} : RIVOzavText{text}; };
  RIVOzavMeshConfigModelApi::sharedInstance().blacklistDeviceStateRequest(
      applicationId, id(tenantId), id(siteId), id(meshId), id(deviceId),
      [onError](int64_t, std::optional<platform::Error> error, std::shared_ptr<RIVOzavErrorResponse>) {
        // This completion only reports errors; the state arrives through the second one.
        if (error && onError) onError(*error);
      },
      [onError, onState](int64_t, RIVOzavMessagePtr reply, std::optional<platform::Error> error,
                         std::shared_ptr<RIVOzavErrorResponse>) {
        // A reply without a state the client knows is no state: never report
        // the first state ("Not_Listed") for it.
        auto state = std::dynamic_pointer_cast<RIVOzavBlacklistDeviceStateResponse>(reply);
        if (!error && !state)
          error = platform::Error(kRIVOzavEndpointErrorDomain, kRIVOzavEndpointFailedStatus,
                                  {{"NSLocalizedDescription", "The black-list state reply could not be read."}});
        if (error) {
          if (onError) onError(*error);
        } else if (onState) {
          // Reached only when there is no error, so state is non-null here; its value is reported
          // as a number.
          onState(static_cast<long long>(state->state()));
        }
      });
}
