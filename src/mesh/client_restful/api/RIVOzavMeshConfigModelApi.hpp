#pragma once
// The mesh-level operations of the configuration server: a device's
// blacklisting state, the transfer of a file to devices of a mesh, and the
// registration of response opcodes. The application code comes first; no
// query is sent; an accepted request is polled as a multiple reply. Each
// operation hands its arguments to RIVOzavModelEndpoint under its row.
//
// Stateless singleton, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

class RIVOzavMeshConfigModelApi : public RIVOzavEndpointApi<RIVOzavMeshConfigModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavMeshConfigModelApi";
  int64_t blacklistDeviceStateRequest(const RIVOzavText& zuzozevApplicationCode, const RIVOzavText& tenantId,
                                      const RIVOzavText& siteId, const RIVOzavText& meshId,
                                      const RIVOzavText& deviceId, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t objectTransfer(const RIVOzavText& zuzozevApplicationCode, const RIVOzavText& tenantId,
                         const RIVOzavText& siteId, const RIVOzavText& meshId,
                         std::shared_ptr<RIVOzavObjectTransferRequest> objectTransferRequest,
                         RIVOZAV_ENDPOINT_HANDLERS);
  int64_t registerForReponseOpcode(
      const RIVOzavText& zuzozevApplicationCode, const RIVOzavText& tenantId, const RIVOzavText& siteId,
      const RIVOzavText& meshId, std::shared_ptr<RIVOzavRegisterResponseOpcodesRequest> registerResponseOpcodesRequest,
      RIVOZAV_ENDPOINT_HANDLERS);
};
