/*
 * Each operation of the five model endpoint classes forwards to the inherited call(). It passes a
 * literal operation name, the endpoint arguments, its request object or nullptr, and both
 * handlers, and it returns call()'s int64_t unchanged. No method keeps state or checks its input,
 * so what a request must hold and how its reply is read depend on call() and on the name it is
 * given. Setters that take an ack flag pass RIVOZAV_ENDPOINT_ACK_ARGS where the other operations
 * pass RIVOZAV_ENDPOINT_ARGS. That is the only way the two kinds differ here.
 */
#include "mesh/client_restful/api/RIVOzavLightPowerModelApis.hpp"

// Neither tuning operation takes an ack flag, so both pass the plain endpoint arguments. getStats
// is the one read in this file that carries a request object.
int64_t RIVOzavTuningModelApi::getStats(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavTuningGetStatsRequest> tuningGetStatsRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  // The operation name goes to call() as a literal string, so it must stay as written whatever the
  // C++ method is named.
  return call("getStats", RIVOZAV_ENDPOINT_ARGS, tuningGetStatsRequest, requestHandler, responseHandler);
}
int64_t RIVOzavTuningModelApi::setConfig(RIVOZAV_ENDPOINT_PARAMS,
                                         std::shared_ptr<RIVOzavTuningSetConfigRequest> tuningSetConfigRequest,
                                         RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setConfig", RIVOZAV_ENDPOINT_ARGS, tuningSetConfigRequest, requestHandler, responseHandler);
}

int64_t RIVOzavLightModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  // Reads send no request object, so nullptr goes in its place. The same "getState" literal is
  // also used by the battery and power classes below.
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::getWhite(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getWhite", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::setColorTemp(RIVOZAV_ENDPOINT_PARAMS,
                                           std::shared_ptr<RIVOzavLightSetColorTempRequest> lightSetColorTempRequest,
                                           RIVOZAV_ENDPOINT_HANDLERS) {
  // setColorTemp is the only light setter without an ack flag, so it passes the plain endpoint
  // arguments as the reads do.
  return call("setColorTemp", RIVOZAV_ENDPOINT_ARGS, lightSetColorTempRequest, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::setLevel(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                       std::shared_ptr<RIVOzavLightSetLevelRequest> lightSetLevelRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  // The ack flag reaches call() only through the ACK variant of the argument macro; the request
  // object follows it as in the other setters.
  return call("setLevel", RIVOZAV_ENDPOINT_ACK_ARGS, lightSetLevelRequest, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::setPowerLevel(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                            std::shared_ptr<RIVOzavLightSetPowerLevelRequest> lightSetPowerLevelRequest,
                                            RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setPowerLevel", RIVOZAV_ENDPOINT_ACK_ARGS, lightSetPowerLevelRequest, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::setRgb(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                     std::shared_ptr<RIVOzavLightSetRgbRequest> lightSetRgbRequest,
                                     RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setRgb", RIVOZAV_ENDPOINT_ACK_ARGS, lightSetRgbRequest, requestHandler, responseHandler);
}
int64_t RIVOzavLightModelApi::setWhite(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                       std::shared_ptr<RIVOzavLightSetWhiteRequest> lightSetWhiteRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setWhite", RIVOZAV_ENDPOINT_ACK_ARGS, lightSetWhiteRequest, requestHandler, responseHandler);
}

int64_t RIVOzavFirmwareModelApi::getVersion(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getVersion", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}

int64_t RIVOzavBatteryModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}

int64_t RIVOzavPowerModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavPowerModelApi::setState(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                       std::shared_ptr<RIVOzavPowerSetStateRequest> powerSetStateRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ACK_ARGS, powerSetStateRequest, requestHandler, responseHandler);
}
int64_t RIVOzavPowerModelApi::toggleState(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack, RIVOZAV_ENDPOINT_HANDLERS) {
  // nullptr stands where a request object would be, yet the ack arguments are still passed.
  return call("toggleState", RIVOZAV_ENDPOINT_ACK_ARGS, nullptr, requestHandler, responseHandler);
}
