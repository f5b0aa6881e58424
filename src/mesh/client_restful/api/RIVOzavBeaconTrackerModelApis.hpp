/*
 * Declares the beacon, beacon proxy, actuator and tracker endpoint classes. Each class passes
 * itself to RIVOzavEndpointApi as the template argument and names itself through kName. Every
 * method returns an int64_t, and the parameter macros fix which argument shape each one takes.
 */
#pragma once
// The endpoint classes of the beacon, beacon proxy, actuator and tracker models. Each operation
// hands its arguments to RIVOzavModelEndpoint under its row of the endpoint
// table; the rows say what each one sends and how its reply is handled.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"

// payloadAck is the one member here that takes ids and repeats with a single request handler; the
// others take the full parameters and both handlers.
class RIVOzavBeaconModelApi : public RIVOzavEndpointApi<RIVOzavBeaconModelApi> {
 public:
  // Matches the class name, as kName does in each class here.
  static constexpr std::string_view kName = "RIVOzavBeaconModelApi";
  int64_t getBeaconStatus(RIVOZAV_ENDPOINT_PARAMS,
                          std::shared_ptr<RIVOzavBeaconGetBeaconStatusRequest> beaconGetBeaconStatusRequest,
                          RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getPayload(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconGetPayloadRequest> beaconGetPayloadRequest,
                     RIVOZAV_ENDPOINT_HANDLERS);
  // The only beacon operation with no request body.
  int64_t getTypes(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t payloadAck(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                     std::shared_ptr<RIVOzavBeaconPayloadAckRequest> beaconPayloadAckRequest,
                     RIVOzavRequestHandler requestHandler);
  int64_t setPayload(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconSetPayloadRequest> beaconSetPayloadRequest,
                     RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setStatus(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconSetStatusRequest> beaconSetStatusRequest,
                    RIVOZAV_ENDPOINT_HANDLERS);
};

// All four proxy operations take the full parameters and both handlers; only add and remove carry
// a body.
class RIVOzavBeaconProxyModelApi : public RIVOzavEndpointApi<RIVOzavBeaconProxyModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavBeaconProxyModelApi";
  int64_t add(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconProxyAddRequest> beaconProxyAddRequest,
              RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getDevices(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getStatus(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t remove(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavBeaconProxyRemoveRequest> beaconProxyRemoveRequest,
                 RIVOZAV_ENDPOINT_HANDLERS);
};

// setValue alone adds an ack flag between the parameters and the body.
class RIVOzavActuatorModelApi : public RIVOzavEndpointApi<RIVOzavActuatorModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavActuatorModelApi";
  // Takes a request body, unlike RIVOzavBeaconModelApi::getTypes.
  int64_t getTypes(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavActuatorGetTypesRequest> actuatorGetTypesRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getValueAck(RIVOZAV_ENDPOINT_PARAMS,
                      std::shared_ptr<RIVOzavActuatorGetValueAckRequest> actuatorGetValueAckRequest,
                      RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setValue(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                   std::shared_ptr<RIVOzavActuatorSetValueRequest> actuatorSetValueRequest, RIVOZAV_ENDPOINT_HANDLERS);
};

// find is the only tracker operation with the full parameters and both handlers.
class RIVOzavTrackerModelApi : public RIVOzavEndpointApi<RIVOzavTrackerModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavTrackerModelApi";
  int64_t find(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavTrackerFindRequest> trackerFindRequest,
               RIVOZAV_ENDPOINT_HANDLERS);
  // Takes no body at all, only the ids, repeats and a request handler.
  int64_t clearCache(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats, RIVOzavRequestHandler requestHandler);
  // Same id-only shape as clearCache, but with a proximity configuration body.
  int64_t setProximityConfig(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                             std::shared_ptr<RIVOzavTrackerSetProximityConfigRequest> trackerSetProximityConfigRequest,
                             RIVOzavRequestHandler requestHandler);
};
