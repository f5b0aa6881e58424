/*
 * Implements the three mesh-configuration operations as thin forwards to the endpoint engine. Each
 * one packs its ids and application code into endpoint arguments with meshArgs. It then calls the
 * base class's call() under its own operation name, which finds this class's table row and sends
 * the call. Only blacklistDeviceStateRequest fills the device id; the other two pass a request
 * object instead.
 */
#include "mesh/client_restful/api/RIVOzavMeshConfigModelApi.hpp"

namespace {

// Fills RIVOzavEndpointArgs by position in member order: tenant, site, mesh, device, then
// application code. Mesh type, multiple, repeats, ack and reply-after stay absent, so none of
// their query keys is sent for these calls.
RIVOzavEndpointArgs meshArgs(const RIVOzavText& code, const RIVOzavText& tenantId, const RIVOzavText& siteId,
                             const RIVOzavText& meshId, const RIVOzavText& deviceId = std::nullopt) {
  return {tenantId, siteId, meshId, deviceId, code, {}, {}, {}, {}, {}};
}

}  // namespace

int64_t RIVOzavMeshConfigModelApi::blacklistDeviceStateRequest(const RIVOzavText& zuzozevApplicationCode,
                                                               const RIVOzavText& tenantId, const RIVOzavText& siteId,
                                                               const RIVOzavText& meshId, const RIVOzavText& deviceId,
                                                               RIVOZAV_ENDPOINT_HANDLERS) {
  // No request object is passed, so the body depends on the row: it is empty unless the row names
  // a request class.
  return call("blacklistDeviceStateRequest", meshArgs(zuzozevApplicationCode, tenantId, siteId, meshId, deviceId),
              nullptr, requestHandler, responseHandler);
}

int64_t RIVOzavMeshConfigModelApi::objectTransfer(const RIVOzavText& zuzozevApplicationCode,
                                                  const RIVOzavText& tenantId, const RIVOzavText& siteId,
                                                  const RIVOzavText& meshId,
                                                  std::shared_ptr<RIVOzavObjectTransferRequest> objectTransferRequest,
                                                  RIVOZAV_ENDPOINT_HANDLERS) {
  return call("objectTransfer", meshArgs(zuzozevApplicationCode, tenantId, siteId, meshId), objectTransferRequest,
              requestHandler, responseHandler);
}

int64_t RIVOzavMeshConfigModelApi::registerForReponseOpcode(
    const RIVOzavText& zuzozevApplicationCode, const RIVOzavText& tenantId, const RIVOzavText& siteId,
    const RIVOzavText& meshId, std::shared_ptr<RIVOzavRegisterResponseOpcodesRequest> registerResponseOpcodesRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("registerForReponseOpcode", meshArgs(zuzozevApplicationCode, tenantId, siteId, meshId),
              registerResponseOpcodesRequest, requestHandler, responseHandler);
}
