/*
 * Each gateway operation sends its row's call with only the application code; removeNetwork also
 * gives the mesh id for {mesh_id}. None attaches a request object, so every row ends with a false
 * flag. Replies are read through the descriptors named in the rows, while removeNetwork, a text
 * row, reports only success or an error.
 */
#include "mesh/client_restful/api/RIVOzavMeshConfigGatewayApi.hpp"

#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "platform/Singletons.hpp"

namespace {

// This is a POST with no body: starting the broadcast needs nothing beyond the application code.
constexpr auto kNewDeviceBroadcast =
    rivozavConfigObjectRow("newDeviceBroadcast", "POST", "/gateways/masp/new_device_broadcast",
                           &RIVOzavAssociationStatusLink::descriptor, kRIVOzavJsonMediaType, false);
constexpr auto kStatusNewDeviceBroadcast =
    rivozavConfigObjectRow("statusNewDeviceBroadcast", "GET", "/gateways/masp/new_device_broadcast/status",
                           &RIVOzavNewDeviceBroadCastStatusResponse::descriptor, kRIVOzavJsonMediaType, false);
constexpr auto kGatewayProfile =
    rivozavConfigObjectRow("gatewayProfile", "GET", "/gateways/profile", &RIVOzavGetGatewayProfileResponse::descriptor,
                           kRIVOzavJsonMediaType, false);
constexpr auto kRemoveNetwork =
    rivozavConfigTextRow("removeNetwork", "DELETE", "/meshes/{mesh_id}", kRIVOzavJsonMediaType, false);

}  // namespace

// All callers share the instance returned by platform::ResettableSingleton.
RIVOzavMeshConfigGatewayApi& RIVOzavMeshConfigGatewayApi::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavMeshConfigGatewayApi>::get();
}

int64_t RIVOzavMeshConfigGatewayApi::newDeviceBroadcast(const Text& applicationCode,
                                                        RIVOzavResponseHandler responseHandler) {
  return kNewDeviceBroadcast.send({applicationCode}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigGatewayApi::statusNewDeviceBroadcast(const Text& applicationCode,
                                                              RIVOzavResponseHandler responseHandler) {
  return kStatusNewDeviceBroadcast.send({applicationCode}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigGatewayApi::gatewayProfile(const Text& applicationCode,
                                                    RIVOzavResponseHandler responseHandler) {
  return kGatewayProfile.send({applicationCode}, std::move(responseHandler));
}

int64_t RIVOzavMeshConfigGatewayApi::removeNetwork(const Text& applicationCode, const Text& meshId,
                                                   RIVOzavRequestHandler responseHandler) {
  // The mesh id is the only path id.
  return kRemoveNetwork.send({applicationCode, {meshId}}, std::move(responseHandler));
}
