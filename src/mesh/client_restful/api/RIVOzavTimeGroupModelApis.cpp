/*
 * Forwards every operation of the time, watchdog, group, ping and data model classes to the
 * inherited call. Each call carries the operation's name string, the shared endpoint parameters,
 * the request object and both handlers, and the int64_t result is call's result, passed through.
 * The string, not the C++ method name, selects the operation's row in the endpoint table, so
 * renaming a method does not rename what it calls. No state is kept between calls.
 */
#include "mesh/client_restful/api/RIVOzavTimeGroupModelApis.hpp"

int64_t RIVOzavTimeModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  // Time getState has no request type, so null is passed as the body.
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavTimeModelApi::setState(RIVOZAV_ENDPOINT_PARAMS,
                                      std::shared_ptr<RIVOzavTimeSetStateRequest> timeSetStateRequest,
                                      RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ARGS, timeSetStateRequest, requestHandler, responseHandler);
}

// Watchdog messages and interval changes each go out with their own request object; neither
// operation has a bodiless form.
int64_t RIVOzavWatchdogModelApi::message(RIVOZAV_ENDPOINT_PARAMS,
                                         std::shared_ptr<RIVOzavWatchdogMessageRequest> watchdogMessageRequest,
                                         RIVOZAV_ENDPOINT_HANDLERS) {
  return call("message", RIVOZAV_ENDPOINT_ARGS, watchdogMessageRequest, requestHandler, responseHandler);
}
int64_t RIVOzavWatchdogModelApi::setInterval(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavWatchdogSetIntervalRequest> watchdogSetIntervalRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setInterval", RIVOZAV_ENDPOINT_ARGS, watchdogSetIntervalRequest, requestHandler, responseHandler);
}

int64_t RIVOzavGroupModelApi::getModelGroupid(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavGroupGetModelGroupidRequest> groupGetModelGroupidRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getModelGroupid", RIVOZAV_ENDPOINT_ARGS, groupGetModelGroupidRequest, requestHandler, responseHandler);
}
int64_t RIVOzavGroupModelApi::getNumberOfModelGroupids(
    RIVOZAV_ENDPOINT_PARAMS,
    std::shared_ptr<RIVOzavGroupGetNumberOfModelGroupidsRequest> groupGetNumberOfModelGroupidsRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getNumberOfModelGroupids", RIVOZAV_ENDPOINT_ARGS, groupGetNumberOfModelGroupidsRequest, requestHandler,
              responseHandler);
}
int64_t RIVOzavGroupModelApi::setModelGroupid(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavGroupSetModelGroupidRequest> groupSetModelGroupidRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setModelGroupid", RIVOZAV_ENDPOINT_ARGS, groupSetModelGroupidRequest, requestHandler, responseHandler);
}

int64_t RIVOzavPingModelApi::request(RIVOZAV_ENDPOINT_PARAMS,
                                     std::shared_ptr<RIVOzavPingRequestRequest> pingRequestRequest,
                                     RIVOZAV_ENDPOINT_HANDLERS) {
  return call("request", RIVOZAV_ENDPOINT_ARGS, pingRequestRequest, requestHandler, responseHandler);
}

int64_t RIVOzavDataModelApi::sendData(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                      std::shared_ptr<RIVOzavDataSendRequest> dataSendRequest,
                                      RIVOZAV_ENDPOINT_HANDLERS) {
  // sendData is the only operation of these five classes with an ack flag, and so the only one
  // here that forwards the ack form of the argument list.
  return call("sendData", RIVOZAV_ENDPOINT_ACK_ARGS, dataSendRequest, requestHandler, responseHandler);
}
