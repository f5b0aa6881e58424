/*
 * Forwards each beacon, beacon proxy, actuator and tracker operation to the base call() under the
 * operation's name string and returns call()'s result. Three shapes recur. The first takes the
 * full parameters with a body and both a request and a response handler. The second takes only the
 * ids with repeats and a single request handler. The third is the actuator's setValue, which adds
 * an ack flag.
 */
#include "mesh/client_restful/api/RIVOzavBeaconTrackerModelApis.hpp"

// The status request is the body, and call()'s result is returned unchanged.
int64_t RIVOzavBeaconModelApi::getBeaconStatus(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconGetBeaconStatusRequest> beaconGetBeaconStatusRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getBeaconStatus", RIVOZAV_ENDPOINT_ARGS, beaconGetBeaconStatusRequest, requestHandler, responseHandler);
}
int64_t RIVOzavBeaconModelApi::getPayload(RIVOZAV_ENDPOINT_PARAMS,
                                          std::shared_ptr<RIVOzavBeaconGetPayloadRequest> beaconGetPayloadRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getPayload", RIVOZAV_ENDPOINT_ARGS, beaconGetPayloadRequest, requestHandler, responseHandler);
}
// There is no request body, so nullptr goes to call(), as it does in getDevices, getStatus and
// clearCache below.
int64_t RIVOzavBeaconModelApi::getTypes(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getTypes", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
// Uses RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS with the ids and repeats, and only requestHandler reaches
// call().
int64_t RIVOzavBeaconModelApi::payloadAck(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                                          std::shared_ptr<RIVOzavBeaconPayloadAckRequest> beaconPayloadAckRequest,
                                          RIVOzavRequestHandler requestHandler) {
  return call("payloadAck", RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS, beaconPayloadAckRequest, requestHandler);
}
// setPayload and setStatus follow the same full shape and differ only in body type and name
// string.
int64_t RIVOzavBeaconModelApi::setPayload(RIVOZAV_ENDPOINT_PARAMS,
                                          std::shared_ptr<RIVOzavBeaconSetPayloadRequest> beaconSetPayloadRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setPayload", RIVOZAV_ENDPOINT_ARGS, beaconSetPayloadRequest, requestHandler, responseHandler);
}
int64_t RIVOzavBeaconModelApi::setStatus(RIVOZAV_ENDPOINT_PARAMS,
                                         std::shared_ptr<RIVOzavBeaconSetStatusRequest> beaconSetStatusRequest,
                                         RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setStatus", RIVOZAV_ENDPOINT_ARGS, beaconSetStatusRequest, requestHandler, responseHandler);
}

// Each beacon proxy operation uses the full parameter set; add and remove carry a body, while
// getDevices and getStatus do not.
int64_t RIVOzavBeaconProxyModelApi::add(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavBeaconProxyAddRequest> beaconProxyAddRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  return call("add", RIVOZAV_ENDPOINT_ARGS, beaconProxyAddRequest, requestHandler, responseHandler);
}
int64_t RIVOzavBeaconProxyModelApi::getDevices(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getDevices", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavBeaconProxyModelApi::getStatus(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getStatus", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavBeaconProxyModelApi::remove(RIVOZAV_ENDPOINT_PARAMS,
                                           std::shared_ptr<RIVOzavBeaconProxyRemoveRequest> beaconProxyRemoveRequest,
                                           RIVOZAV_ENDPOINT_HANDLERS) {
  return call("remove", RIVOZAV_ENDPOINT_ARGS, beaconProxyRemoveRequest, requestHandler, responseHandler);
}

// Unlike the beacon model's getTypes, this one carries a request body, even though the name string
// is the same in both classes.
int64_t RIVOzavActuatorModelApi::getTypes(RIVOZAV_ENDPOINT_PARAMS,
                                          std::shared_ptr<RIVOzavActuatorGetTypesRequest> actuatorGetTypesRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getTypes", RIVOZAV_ENDPOINT_ARGS, actuatorGetTypesRequest, requestHandler, responseHandler);
}
int64_t RIVOzavActuatorModelApi::getValueAck(
    RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavActuatorGetValueAckRequest> actuatorGetValueAckRequest,
    RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getValueAck", RIVOZAV_ENDPOINT_ARGS, actuatorGetValueAckRequest, requestHandler, responseHandler);
}
// ack is picked up by RIVOZAV_ENDPOINT_ACK_ARGS rather than being passed on its own.
int64_t RIVOzavActuatorModelApi::setValue(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                          std::shared_ptr<RIVOzavActuatorSetValueRequest> actuatorSetValueRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setValue", RIVOZAV_ENDPOINT_ACK_ARGS, actuatorSetValueRequest, requestHandler, responseHandler);
}

// find takes a body and both handlers; the other two tracker calls use the id-only shape.
int64_t RIVOzavTrackerModelApi::find(RIVOZAV_ENDPOINT_PARAMS,
                                     std::shared_ptr<RIVOzavTrackerFindRequest> trackerFindRequest,
                                     RIVOZAV_ENDPOINT_HANDLERS) {
  return call("find", RIVOZAV_ENDPOINT_ARGS, trackerFindRequest, requestHandler, responseHandler);
}
// There is neither a body nor a response handler: only the ids, repeats and request handler go to
// call().
int64_t RIVOzavTrackerModelApi::clearCache(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                                           RIVOzavRequestHandler requestHandler) {
  return call("clearCache", RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS, nullptr, requestHandler);
}
// Same id-only shape as payloadAck, with the proximity request as the body.
int64_t RIVOzavTrackerModelApi::setProximityConfig(
    RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
    std::shared_ptr<RIVOzavTrackerSetProximityConfigRequest> trackerSetProximityConfigRequest,
    RIVOzavRequestHandler requestHandler) {
  return call("setProximityConfig", RIVOZAV_ENDPOINT_NO_MULTIPLE_ARGS, trackerSetProximityConfigRequest,
              requestHandler);
}
