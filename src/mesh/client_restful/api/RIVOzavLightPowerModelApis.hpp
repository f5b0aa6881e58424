/*
 * Declares five endpoint classes, each inheriting RIVOzavEndpointApi with itself as the template
 * argument and carrying a kName spelled as its own class name. Every operation takes the shared
 * endpoint parameters first and the handlers last, and returns an int64_t. Setters that want an
 * acknowledgement put a RIVOzavFlag right after the parameters. A request object, held by
 * shared_ptr, comes just before the handlers.
 */
#pragma once
// The endpoint classes of the tuning, light, firmware, battery and power models. Each operation
// hands its arguments to RIVOzavModelEndpoint under its row of the endpoint
// table; the rows say what each one sends and how its reply is handled.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavBatteryAttentionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"

// Passing the class itself to RIVOzavEndpointApi gives the base the derived type at compile time,
// so each class gets its own base instantiation.
class RIVOzavTuningModelApi : public RIVOzavEndpointApi<RIVOzavTuningModelApi> {
 public:
  // kName is a compile-time copy of the class name and the only member each class adds besides its
  // operations.
  static constexpr std::string_view kName = "RIVOzavTuningModelApi";
  int64_t getStats(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavTuningGetStatsRequest> tuningGetStatsRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setConfig(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavTuningSetConfigRequest> tuningSetConfigRequest,
                    RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavLightModelApi : public RIVOzavEndpointApi<RIVOzavLightModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavLightModelApi";
  // The light, battery and power classes each declare a getState; they share a method name but are
  // separate members of separate classes.
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getWhite(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setColorTemp(RIVOZAV_ENDPOINT_PARAMS,
                       std::shared_ptr<RIVOzavLightSetColorTempRequest> lightSetColorTempRequest,
                       RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setLevel(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                   std::shared_ptr<RIVOzavLightSetLevelRequest> lightSetLevelRequest, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setPowerLevel(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                        std::shared_ptr<RIVOzavLightSetPowerLevelRequest> lightSetPowerLevelRequest,
                        RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setRgb(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                 std::shared_ptr<RIVOzavLightSetRgbRequest> lightSetRgbRequest, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setWhite(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                   std::shared_ptr<RIVOzavLightSetWhiteRequest> lightSetWhiteRequest, RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavFirmwareModelApi : public RIVOzavEndpointApi<RIVOzavFirmwareModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavFirmwareModelApi";
  int64_t getVersion(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavBatteryModelApi : public RIVOzavEndpointApi<RIVOzavBatteryModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavBatteryModelApi";
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavPowerModelApi : public RIVOzavEndpointApi<RIVOzavPowerModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavPowerModelApi";
  int64_t getState(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack,
                   std::shared_ptr<RIVOzavPowerSetStateRequest> powerSetStateRequest, RIVOZAV_ENDPOINT_HANDLERS);
  // toggleState takes an ack flag but no request object, unlike every other setter here that has a
  // flag.
  int64_t toggleState(RIVOZAV_ENDPOINT_PARAMS, RIVOzavFlag ack, RIVOZAV_ENDPOINT_HANDLERS);
};
