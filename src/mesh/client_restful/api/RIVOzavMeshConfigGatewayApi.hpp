#pragma once
// The gateway's own configuration operations on the configuration server:
// start the broadcast that lets new devices join through the gateway, read
// its progress, read the gateway's profile, and remove a mesh network from
// the gateway. Each takes the application code first (the mesh id next where
// the path has one) and returns the request id of its call; the rules of
// RIVOzavConfigOperation apply (202 counts as success and is not polled: the
// broadcast's status link reaches the caller as its reply object).
//
// Stateless singleton; used on the main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "mesh/client_restful/api/RIVOzavConfigOperation.hpp"
#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"

class RIVOzavMeshConfigGatewayApi : public RIVOzavBaseApi {
 public:
  using Text = std::optional<std::string>;

  static RIVOzavMeshConfigGatewayApi& sharedInstance();

  // Reply: RIVOzavAssociationStatusLink.
  int64_t newDeviceBroadcast(const Text& applicationCode, RIVOzavResponseHandler responseHandler);
  // Reply: RIVOzavNewDeviceBroadCastStatusResponse.
  int64_t statusNewDeviceBroadcast(const Text& applicationCode, RIVOzavResponseHandler responseHandler);
  // Reply: RIVOzavGetGatewayProfileResponse.
  int64_t gatewayProfile(const Text& applicationCode, RIVOzavResponseHandler responseHandler);
  // A nil error means the network was removed.
  int64_t removeNetwork(const Text& applicationCode, const Text& meshId, RIVOzavRequestHandler responseHandler);
};
