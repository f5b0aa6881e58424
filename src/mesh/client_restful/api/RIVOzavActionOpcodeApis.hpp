#pragma once
// The endpoint classes of the action model and of the vendor opcode
// messages. Each operation hands its arguments to RIVOzavModelEndpoint under
// its row of the endpoint table. The action "get" takes the mesh type before
// the application code, as does the opcode issue; the opcode calls go
// through the client kept under the configuration base path and answer
// through one handler each.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

class RIVOzavActionModelApi : public RIVOzavEndpointApi<RIVOzavActionModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavActionModelApi";
  int64_t delete_(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavActionDeleteRequest> actionDeleteRequest,
                  RIVOZAV_ENDPOINT_HANDLERS);
  int64_t get(const RIVOzavText& tenantId, const RIVOzavText& siteId, const RIVOzavText& meshId,
              const RIVOzavText& deviceId, RIVOzavNumber meshType, const RIVOzavText& zuzozevApplicationCode,
              RIVOzavNumber multiple, RIVOzavNumber repeats, std::shared_ptr<RIVOzavActionGetRequest> actionGetRequest,
              RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getActionStatus(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setAction(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavActionSetActionRequest> actionSetActionRequest,
                    RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavOpcodeManagementApi : public RIVOzavEndpointApi<RIVOzavOpcodeManagementApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavOpcodeManagementApi";
  // Fire and forget: `responseHandler` gets (request id, error, error reply).
  int64_t issueOpcode(const RIVOzavText& tenantId, const RIVOzavText& siteId, const RIVOzavText& meshId,
                      const RIVOzavText& deviceId, RIVOzavNumber meshType, const RIVOzavText& zuzozevApplicationCode,
                      RIVOzavNumber multiple, RIVOzavNumber repeats,
                      std::shared_ptr<RIVOzavIssueExtendedOpcodeMessageRequest> issueExtendedOpcodeMessageRequest,
                      RIVOzavRequestHandler responseHandler);
  // `replyAfter`: seconds since 1970 UTC, sent as given.
  int64_t opcodeMessage(const RIVOzavText& tenantId, const RIVOzavText& siteId, const RIVOzavText& meshId,
                        const RIVOzavText& opcodeId, const RIVOzavText& zuzozevApplicationCode,
                        std::optional<platform::Json> replyAfter, RIVOzavResponseHandler responseHandler);
};
