/*
 * Declares three endpoint classes, each deriving from RIVOzavEndpointApi with itself as the
 * template argument, and each with a kName equal to the endpoint column of its rows in
 * RIVOzavEndpointTable.cpp. Every operation returns an int64_t. Most take the shared parameter and
 * handler macros, plus a typed request object in a shared_ptr when their row sends one. Two config
 * operations, lastSequenceNumber and resetDevice, take a different set: the id macro, a repeat
 * count and a single request handler.
 */
#pragma once
// The endpoint classes of the attention, configuration and extension models. Each operation
// hands its arguments to RIVOzavModelEndpoint under its row of the endpoint
// table; the rows say what each one sends and how its reply is handled.
//
// Stateless singletons, used on the main thread.
#include <cstdint>
#include <memory>

#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavBatteryAttentionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavConfigModelObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"

// Its only operation matches the attention set_state row, a POST with the kIds query flags whose
// reply is built as RIVOzavAttentionStateResponse.
class RIVOzavAttentionModelApi : public RIVOzavEndpointApi<RIVOzavAttentionModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavAttentionModelApi";
  int64_t setState(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavAttentionSetStateRequest> attentionSetStateRequest,
                   RIVOZAV_ENDPOINT_HANDLERS);
};

class RIVOzavConfigModelApi : public RIVOzavEndpointApi<RIVOzavConfigModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavConfigModelApi";
  // discoverDevice, getMessageParams and getParameters take no request object because their rows
  // are GETs with a null request descriptor.
  int64_t discoverDevice(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getInfo(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavConfigGetInfoRequest> configGetInfoRequest,
                  RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getMessageParams(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  int64_t getParameters(RIVOZAV_ENDPOINT_PARAMS, RIVOZAV_ENDPOINT_HANDLERS);
  // lastSequenceNumber and resetDevice are fireAndForget rows in the table. Their query flags are
  // mesh type and repeats only, and they have no reply class, so a request handler is their only
  // outcome.
  int64_t lastSequenceNumber(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                             std::shared_ptr<RIVOzavConfigLastSequenceNumberRequest> configLastSequenceNumberRequest,
                             RIVOzavRequestHandler requestHandler);
  int64_t resetDevice(RIVOZAV_ENDPOINT_IDS, RIVOzavNumber repeats,
                      std::shared_ptr<RIVOzavConfigResetDeviceRequest> configResetDeviceRequest,
                      RIVOzavRequestHandler requestHandler);
  int64_t setDeviceIdentifier(RIVOZAV_ENDPOINT_PARAMS,
                              std::shared_ptr<RIVOzavConfigSetDeviceIdentifierRequest> configSetDeviceIdentifierRequest,
                              RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setMessageParams(RIVOZAV_ENDPOINT_PARAMS,
                           std::shared_ptr<RIVOzavConfigSetMessageParamsRequest> configSetMessageParamsRequest,
                           RIVOZAV_ENDPOINT_HANDLERS);
  int64_t setParameters(RIVOZAV_ENDPOINT_PARAMS,
                        std::shared_ptr<RIVOzavConfigSetParametersRequest> configSetParametersRequest,
                        RIVOZAV_ENDPOINT_HANDLERS);
};

// The request row of this endpoint builds RIVOzavExtensionConflictResponse as its reply class.
class RIVOzavExtensionModelApi : public RIVOzavEndpointApi<RIVOzavExtensionModelApi> {
 public:
  static constexpr std::string_view kName = "RIVOzavExtensionModelApi";
  int64_t request(RIVOZAV_ENDPOINT_PARAMS, std::shared_ptr<RIVOzavExtensionRequestRequest> extensionRequestRequest,
                  RIVOZAV_ENDPOINT_HANDLERS);
};
