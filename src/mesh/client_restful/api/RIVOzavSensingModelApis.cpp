/*
 * Forwards each operation of the bearer, asset and sensor model classes to the inherited call.
 * Each call names the operation by a string that selects its row in the endpoint table. It also
 * passes the shared endpoint parameters, the request object (or null when the operation has none)
 * and the two handlers. The int64_t each method returns is whatever call returns, unchanged. None
 * of these methods keeps state, so they can be called in any order.
 */
#include "mesh/client_restful/api/RIVOzavSensingModelApis.hpp"

// Bearer getState sends no request object; null stands for the absent body.
int64_t RIVOzavBearerModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavBearerModelApi::setState(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavBearerSetStateRequest> bearerSetStateRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ARGS, bearerSetStateRequest, requestHandler, responseHandler);
}

// As for the bearer model, asset getState takes no request and passes null.
int64_t RIVOzavAssetModelApi::getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getState", RIVOZAV_ENDPOINT_ARGS, nullptr, requestHandler, responseHandler);
}
int64_t RIVOzavAssetModelApi::setState(RIVOZAV_ENDPOINT_PARAMS,
                                       std::shared_ptr<RIVOzavAssetSetStateRequest> assetSetStateRequest,
                                       RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ARGS, assetSetStateRequest, requestHandler, responseHandler);
}

// Unlike the bearer and asset getState, the sensor one carries its own request object.
int64_t RIVOzavSensorModelApi::getState(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavSensorGetStateRequest> sensorGetStateRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getState", RIVOZAV_ENDPOINT_ARGS, sensorGetStateRequest, requestHandler, responseHandler);
}
int64_t RIVOzavSensorModelApi::getTypes(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavSensorGetTypesRequest> sensorGetTypesRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  return call("getTypes", RIVOZAV_ENDPOINT_ARGS, sensorGetTypesRequest, requestHandler, responseHandler);
}
int64_t RIVOzavSensorModelApi::readValue(RIVOZAV_ENDPOINT_PARAMS,
                                         std::shared_ptr<RIVOzavSensorReadValueRequest> sensorReadValueRequest,
                                         RIVOZAV_ENDPOINT_HANDLERS) {
  return call("readValue", RIVOZAV_ENDPOINT_ARGS, sensorReadValueRequest, requestHandler, responseHandler);
}
int64_t RIVOzavSensorModelApi::setState(RIVOZAV_ENDPOINT_PARAMS,
                                        std::shared_ptr<RIVOzavSensorSetStateRequest> sensorSetStateRequest,
                                        RIVOZAV_ENDPOINT_HANDLERS) {
  return call("setState", RIVOZAV_ENDPOINT_ARGS, sensorSetStateRequest, requestHandler, responseHandler);
}
// The only operation here with an ack flag. It forwards the flag through the ack form of the
// argument list, not the plain form the other methods use.
int64_t RIVOzavSensorModelApi::writeValue(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                                          std::shared_ptr<RIVOzavSensorWriteValueRequest> sensorWriteValueRequest,
                                          RIVOZAV_ENDPOINT_HANDLERS) {
  return call("writeValue", RIVOZAV_ENDPOINT_ACK_ARGS, sensorWriteValueRequest, requestHandler, responseHandler);
}
