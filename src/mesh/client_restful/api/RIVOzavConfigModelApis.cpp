/*
 * Forwards each attention, config and extension model operation to the base call() under its name
 * string and returns call()'s result. Most operations take the full parameters with both handlers.
 * lastSequenceNumber and resetDevice instead take the ids with repeats and a single request
 * handler.
 */
#include "mesh/client_restful/api/RIVOzavConfigModelApis.hpp"

// The attention model has this single operation, which sends its state request as the body.
int64_t RIVOzavAttentionModelApi::setState(RIVOZAV_ENDPOINT_PARAMS,
                                           std::shared_ptr<RIVOzavAttentionSetStateRequest> attentionSetStateRequest,
                                           RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ARGS, attentionSetStateRequest, requestHandler, responseHandler);
}

// Operations with no body pass nullptr, as getMessageParams and getParameters below also do.
int64_t RIVOzavConfigModelApi::discoverDevice(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("discoverDevice", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavConfigModelApi::getInfo(RIVOZAV_ENDPOINT_PARAMS,
                                       std::shared_ptr<RIVOzavConfigGetInfoRequest> configGetInfoRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getInfo", RIVOZAV_ENDPOINT_ARGS, configGetInfoRequest, requestHandler, responseHandler);
}
int64_t RIVOzavConfigModelApi::getMessageParams(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getMessageParams", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavConfigModelApi::getParameters(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getParameters", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
// Id-only shape: RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS with repeats, and only requestHandler reaches
// call().
int64_t RIVOzavConfigModelApi::lastSequenceNumber(
    RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
    std::shared_ptr<RIVOzavConfigLastSequenceNumberRequest> configLastSequenceNumberRequest,
    RIVOzavRequestHandler requestHandler) {
  return call("lastSequenceNumber", RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS, configLastSequenceNumberRequest, requestHandler);
}
// Same id-only shape as lastSequenceNumber, with the reset request as the body.
int64_t RIVOzavConfigModelApi::resetDevice(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                                           std::shared_ptr<RIVOzavConfigResetDeviceRequest> configResetDeviceRequest,
                                           RIVOzavRequestHandler requestHandler) {
  return call("resetDevice", RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS, configResetDeviceRequest, requestHandler);
}
// This and the set operations below all use the full parameters, a typed request body and both
// handlers.
int64_t RIVOzavConfigModelApi::setDeviceIdentifier(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavConfigSetDeviceIdentifierRequest> configSetDeviceIdentifierRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setDeviceIdentifier", RIVOZAV_ENDPOINT_ARGS, configSetDeviceIdentifierRequest, requestHandler,
              responseHandler);
}
int64_t RIVOzavConfigModelApi::setMessageParams(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavConfigSetMessageParamsRequest> configSetMessageParamsRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setMessageParams", RIVOZAV_ENDPOINT_ARGS, configSetMessageParamsRequest, requestHandler,
              responseHandler);
}
// setParameters pairs with getParameters above, which sends no body.
int64_t RIVOzavConfigModelApi::setParameters(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavConfigSetParametersRequest> configSetParametersRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setParameters", RIVOZAV_ENDPOINT_ARGS, configSetParametersRequest, requestHandler, responseHandler);
}

// The extension model's only operation, with the extension request as its body.
int64_t RIVOzavExtensionModelApi::request(RIVOZAV_ENDPOINT_PARAMS,
                                          std::shared_ptr<RIVOzavExtensionRequestRequest> extensionRequestRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("request", RIVOZAV_ENDPOINT_ARGS, extensionRequestRequest, requestHandler, responseHandler);
}
