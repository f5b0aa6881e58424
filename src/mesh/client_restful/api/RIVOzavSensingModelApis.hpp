#pragma once
// The endpoint classes of the bearer, asset and sensor models. Each operation
// hands its arguments to RIVOzavModelEndpoint under its row of the endpoint
// table; the rows say what each one sends and how its reply is handled.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavAssetDataObjects.hpp"
#include "mesh/client_restful/models/RIVOzavGroupBearerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"

class RIVOzavBearerModelApi : public RIVOzavEndpointApi<RIVOzavBearerModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavBearerModelApi";
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBearerSetStateRequest> bearerSetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavAssetModelApi : public RIVOzavEndpointApi<RIVOzavAssetModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavAssetModelApi";
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavAssetSetStateRequest> assetSetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavSensorModelApi : public RIVOzavEndpointApi<RIVOzavSensorModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavSensorModelApi";
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavSensorGetStateRequest> sensorGetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getTypes(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavSensorGetTypesRequest> sensorGetTypesRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
  int64_t readValue(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavSensorReadValueRequest> sensorReadValueRequest,
                    RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavSensorSetStateRequest> sensorSetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
  int64_t writeValue(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                     std::shared_ptr<RIVOzavSensorWriteValueRequest> sensorWriteValueRequest,
                     RIVOZAV_ENDPOINT_HANDLERS);
};
