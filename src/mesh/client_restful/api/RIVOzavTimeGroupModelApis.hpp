/*
 * Declares the time, watchdog, group, ping and data endpoint classes. Each derives from
 * RIVOzavEndpointApi instantiated with itself, and its methods take the shared endpoint
 * parameters, an optional request object and the shared handlers. The methods return the int64_t
 * produced by the base's call. The classes hold no data members beyond one fixed name each.
 */
#pragma once
// The endpoint classes of the time, watchdog, group, ping and data models. Each operation
// hands its arguments to RIVOzavModelEndpoint under its row of the endpoint
// table; the rows say what each one sends and how its reply is handled.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavAssetDataObjects.hpp"
#include "mesh/client_restful/models/RIVOzavGroupBearerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTimeWatchdogObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"

class RIVOzavTimeModelApi : public RIVOzavEndpointApi<RIVOzavTimeModelApi> {
 public:
  // Equal to the class name, and distinct for each class declared here.
  static constexpr std::string_view kName = "RIVOzavTimeModelApi";
  // Takes no request object; the definition passes null as the body.
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavTimeSetStateRequest> timeSetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavWatchdogModelApi : public RIVOzavEndpointApi<RIVOzavWatchdogModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavWatchdogModelApi";
  // Like every method below, this one takes a request object that is forwarded as the body; only
  // the time getState has none.
  int64_t message(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavWatchdogMessageRequest> watchdogMessageRequest,
                  RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setInterval(RIVOZAV_ENDPOINT_PARAMS,
                      std::shared_ptr<RIVOzavWatchdogSetIntervalRequest> watchdogSetIntervalRequest,
                      RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavGroupModelApi : public RIVOzavEndpointApi<RIVOzavGroupModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavGroupModelApi";
  int64_t getModelGroupid(RIVOZAV_ENDPOINT_PARAMS,
                          std::shared_ptr<RIVOzavGroupGetModelGroupidRequest> groupGetModelGroupidRequest,
                          RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getNumberOfModelGroupids(
      RIVOZAV_ENDPOINT_PARAMS,
      std::shared_ptr<RIVOzavGroupGetNumberOfModelGroupidsRequest> groupGetNumberOfModelGroupidsRequest,
      RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setModelGroupid(RIVOZAV_ENDPOINT_PARAMS,
                          std::shared_ptr<RIVOzavGroupSetModelGroupidRequest> groupSetModelGroupidRequest,
                          RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavPingModelApi : public RIVOzavEndpointApi<RIVOzavPingModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavPingModelApi";
  int64_t request(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavPingRequestRequest> pingRequestRequest,
                  RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavDataModelApi : public RIVOzavEndpointApi<RIVOzavDataModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavDataModelApi";
  // The ack flag sits between the endpoint parameters and the request, the same position it has in
  // the sensor model's writeValue.
  int64_t sendData(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack, std::shared_ptr<RIVOzavDataSendRequest> dataSendRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
};
