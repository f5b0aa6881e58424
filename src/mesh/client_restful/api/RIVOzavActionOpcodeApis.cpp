/*
 * Thin wrappers that forward each action or opcode operation to the base call() under the
 * operation's name and return whatever call() returns. Operations that have no request body pass
 * nullptr.
 */
#include "mesh/client_restful/api/RIVOzavActionOpcodeApis.hpp"

// Named delete_ because delete is a C++ keyword; the name given to call() is still "delete".
int64_t RIVOzavActionModelApi::delete_(RIVOZAV_ENDPOINT_PARAMS,
                                       std::shared_ptr<RIVOzavActionDeleteRequest> actionDeleteRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  return call("delete", RIVOZAV_ENDPOINT_ARGS, actionDeleteRequest, requestHandler, responseHandler);
}

// The parameters are spelled out, with the mesh type ahead of the application code.
// RIVOZAV_ENDPOINT_ARGS has to find them in scope, so their names must stay as they are.
int64_t RIVOzavActionModelApi::get(const RIVOzavText& tenantId, const RIVOzavText& siteId, const RIVOzavText& meshId,
                                   const RIVOzavText& deviceId, RIVOzavNumber meshType,
                                   const RIVOzavText& zuzozevApplicationCode, RIVOzavNumber multiple,
                                   RIVOzavNumber repeats, std::shared_ptr<RIVOzavActionGetRequest> actionGetRequest,
                                   RIVOZAV_ENDPOINT_HANDLERS) {
  return call("get", RIVOZAV_ENDPOINT_ARGS, actionGetRequest, requestHandler, responseHandler);
}

int64_t RIVOzavActionModelApi::getActionStatus(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getActionStatus", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}

int64_t RIVOzavActionModelApi::setAction(RIVOZAV_ENDPOINT_PARAMS,
                                         std::shared_ptr<RIVOzavActionSetActionRequest> actionSetActionRequest,
                                         RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setAction", RIVOZAV_ENDPOINT_ARGS, actionSetActionRequest, requestHandler, responseHandler);
}

int64_t RIVOzavOpcodeManagementApi::issueOpcode(
    const RIVOzavText& tenantId, const RIVOzavText& siteId, const RIVOzavText& meshId, const RIVOzavText& deviceId,
    RIVOzavNumber meshType, const RIVOzavText& zuzozevApplicationCode, RIVOzavNumber multiple, RIVOzavNumber repeats,
    std::shared_ptr<RIVOzavIssueExtendedOpcodeMessageRequest> issueExtendedOpcodeMessageRequest,
    RIVOzavRequestHandler responseHandler) {
  // Only one handler reaches call(), so there is no separate callback for a reply object.
  return call("issueOpcode", RIVOZAV_ENDPOINT_ARGS, issueExtendedOpcodeMessageRequest, responseHandler);
}

int64_t RIVOzavOpcodeManagementApi::opcodeMessage(const RIVOzavText& tenantId, const RIVOzavText& siteId,
                                                  const RIVOzavText& meshId, const RIVOzavText& opcodeId,
                                                  const RIVOzavText& zuzozevApplicationCode,
                                                  std::optional<platform::Json> replyAfter,
                                                  RIVOzavResponseHandler responseHandler) {
  // opcodeId takes the fourth slot, the four slots after the application code are left empty, and
  // replyAfter fills the last slot.
  RIVOzavEndpointArgs args{tenantId, siteId, meshId, opcodeId, zuzozevApplicationCode, {}, {}, {}, {}, replyAfter};
  // With no body and no request handler, only responseHandler hears back.
  return call("opcodeMessage", args, nullptr, nullptr, responseHandler);
}
