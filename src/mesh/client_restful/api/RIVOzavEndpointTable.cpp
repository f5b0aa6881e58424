// Every operation of the model endpoint classes, one row each: the model
// messages (path ".../models/<model>/messages/<message>" on the
// command-and-control server), the fire-and-forget messages, the vendor
// opcode calls and the mesh-level calls of the configuration server.
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavAssetDataObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBatteryAttentionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavConfigModelObjects.hpp"
#include "mesh/client_restful/models/RIVOzavGroupBearerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTimeWatchdogObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"

namespace {

using Shape = RIVOzavEndpointShape;
using Server = RIVOzavEndpointServer;

// These three query flags are combined by bitwise OR and used by most model rows. Under these
// flags a model message accepts mesh type, multiple and repeats as query values. Rows that should
// also accept an acknowledgement flag use kAck instead. The opcode issue row adds
// kRIVOzavQueryRawValues on top of these flags.
constexpr uint8_t kIds = kRIVOzavQueryMeshType | kRIVOzavQueryMultiple | kRIVOzavQueryRepeats;  // the family's
// kIds plus the ack flag. The rows that use it are light set_level, set_power_level, set_rgb and
// set_white; power set_state and toggle_state; actuator set_value; sensor write_value; and data
// send_data. All of these are POSTs that also have a reply class.
constexpr uint8_t kAck = kIds | kRIVOzavQueryAck;
// This set drops the multiple flag and is used only by fireAndForget. Every fire-and-forget row
// therefore takes mesh type and repeats as query values, whichever endpoint it belongs to.
constexpr uint8_t kNoMultiple = kRIVOzavQueryMeshType | kRIVOzavQueryRepeats;  // fire-and-forget

// A model message of the family template: CNC, its model path, full reply step.
constexpr RIVOzavEndpointRow modelRow(std::string_view endpoint, std::string_view operation, std::string_view model,
                                      std::string_view message, std::string_view method, uint8_t query,
                                      RIVOzavDescriptorFn request, RIVOzavDescriptorFn reply) {
  // The sixth field, the path, is left empty because a model row is located by its model and
  // message strings. Shape is Model and server is CNC for every row built here. A null request
  // descriptor means the message sends no request object, as with light get_state or power
  // toggle_state. The reply descriptor is what the reply is built into.
  return {endpoint, operation, model, message, method, {}, Shape::Model, Server::CNC, query, request, reply};
}
// A model message answered only through the request handler.
constexpr RIVOzavEndpointRow fireAndForget(std::string_view endpoint, std::string_view operation,
                                           std::string_view model, std::string_view message, std::string_view method,
                                           RIVOzavDescriptorFn request) {
  // Query flags are fixed to kNoMultiple and the reply descriptor is null, so no reply object is
  // built. The request descriptor may itself be null, as in the tracker clear_cache row, which is
  // a GET sending nothing. The path stays empty, as with modelRow.
  return {endpoint,    operation,   model,   message, method, {}, Shape::FireAndForget,
          Server::CNC, kNoMultiple, request, nullptr};
}
// A mesh-level call of the configuration server.
constexpr RIVOzavEndpointRow configServer(std::string_view operation, std::string_view path,
                                          RIVOzavDescriptorFn request, RIVOzavDescriptorFn reply) {
  // The endpoint name is fixed to "RIVOzavMeshConfigModelApi", the method is always POST, and
  // model and message are empty, so the given path locates the call. Shape is Model, while the
  // server is Config. The query flags are 0, so none of the model query values are taken. The
  // request descriptor may be null, as in the blacklist state row.
  return {
      "RIVOzavMeshConfigModelApi", operation, {}, {}, "POST", path, Shape::Model, Server::Config, 0, request, reply};
}

// D(Class) gives the address of Class::descriptor, which must match RIVOzavDescriptorFn. It is
// undefined right after the table so the short name stays within it.
#define D(Class) &Class::descriptor

// Rows are grouped by endpoint. No endpoint-and-operation pair appears twice, so a pair names one
// row. The two vendor opcode rows are spelled out in full: issueOpcode sends a request without a
// reply class, while opcodeMessage is a GET whose only query flags are reply-after and raw values,
// building RIVOzavOpcodeMessageResponse. Both use CNCThroughConfigClient with an explicit path of
// their own.
const RIVOzavEndpointRow kRows[] = {
    // Tuning
    modelRow("RIVOzavTuningModelApi", "getStats", "tuning", "get_stats", "POST", kIds, D(RIVOzavTuningGetStatsRequest),
             D(RIVOzavTuningStatsResponse)),
    modelRow("RIVOzavTuningModelApi", "setConfig", "tuning", "set_config", "POST", kIds,
             D(RIVOzavTuningSetConfigRequest), D(RIVOzavTuningAckConfigResponse)),
    // Light: get_white reads with a POST without body.
    modelRow("RIVOzavLightModelApi", "getState", "light", "get_state", "GET", kIds, nullptr,
             D(RIVOzavLightStateResponse)),
    modelRow("RIVOzavLightModelApi", "getWhite", "light", "get_white", "POST", kIds, nullptr,
             D(RIVOzavLightWhiteResponse)),
    modelRow("RIVOzavLightModelApi", "setColorTemp", "light", "set_color_temp", "POST", kIds,
             D(RIVOzavLightSetColorTempRequest), D(RIVOzavLightStateResponse)),
    modelRow("RIVOzavLightModelApi", "setLevel", "light", "set_level", "POST", kAck, D(RIVOzavLightSetLevelRequest),
             D(RIVOzavLightStateResponse)),
    modelRow("RIVOzavLightModelApi", "setPowerLevel", "light", "set_power_level", "POST", kAck,
             D(RIVOzavLightSetPowerLevelRequest), D(RIVOzavLightStateResponse)),
    modelRow("RIVOzavLightModelApi", "setRgb", "light", "set_rgb", "POST", kAck, D(RIVOzavLightSetRgbRequest),
             D(RIVOzavLightStateResponse)),
    modelRow("RIVOzavLightModelApi", "setWhite", "light", "set_white", "POST", kAck, D(RIVOzavLightSetWhiteRequest),
             D(RIVOzavLightWhiteResponse)),
    // Firmware and battery
    modelRow("RIVOzavFirmwareModelApi", "getVersion", "firmware", "get_version", "GET", kIds, nullptr,
             D(RIVOzavFirmwareVersionResponse)),
    modelRow("RIVOzavBatteryModelApi", "getState", "battery", "get_state", "GET", kIds, nullptr,
             D(RIVOzavBatteryStateResponse)),
    // Power: every message a POST, one reply class.
    modelRow("RIVOzavPowerModelApi", "getState", "power", "get_state", "POST", kIds, nullptr,
             D(RIVOzavPowerStateResponse)),
    modelRow("RIVOzavPowerModelApi", "setState", "power", "set_state", "POST", kAck, D(RIVOzavPowerSetStateRequest),
             D(RIVOzavPowerStateResponse)),
    modelRow("RIVOzavPowerModelApi", "toggleState", "power", "toggle_state", "POST", kAck, nullptr,
             D(RIVOzavPowerStateResponse)),
    // Action
    modelRow("RIVOzavActionModelApi", "delete", "action", "delete", "POST", kIds, D(RIVOzavActionDeleteRequest),
             D(RIVOzavActionDeleteAckResponse)),
    modelRow("RIVOzavActionModelApi", "get", "action", "get", "POST", kIds, D(RIVOzavActionGetRequest),
             D(RIVOzavActionGetActionAckResponse)),
    modelRow("RIVOzavActionModelApi", "getActionStatus", "action", "get_action_status", "GET", kIds, nullptr,
             D(RIVOzavActionActionStatusResponse)),
    modelRow("RIVOzavActionModelApi", "setAction", "action", "set_action", "POST", kIds,
             D(RIVOzavActionSetActionRequest), D(RIVOzavActionSetActionAckResponse)),
    // Vendor opcodes: outside the models, through the client kept under the
    // configuration base path, query values as given.
    {"RIVOzavOpcodeManagementApi",
     "issueOpcode",
     {},
     {},
     "POST",
     "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}",
     Shape::FireAndForget,
     Server::CNCThroughConfigClient,
     kIds | kRIVOzavQueryRawValues,
     D(RIVOzavIssueExtendedOpcodeMessageRequest),
     nullptr},
    {"RIVOzavOpcodeManagementApi",
     "opcodeMessage",
     {},
     {},
     "GET",
     "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/opcode/{opcode_id}",
     Shape::OpcodeFetch,
     Server::CNCThroughConfigClient,
     kRIVOzavQueryReplyAfter | kRIVOzavQueryRawValues,
     nullptr,
     D(RIVOzavOpcodeMessageResponse)},
    // Beacon: the reply class follows the answering message.
    modelRow("RIVOzavBeaconModelApi", "getBeaconStatus", "beacon", "get_beacon_status", "POST", kIds,
             D(RIVOzavBeaconGetBeaconStatusRequest), D(RIVOzavBeaconBeaconStatusResponse)),
    modelRow("RIVOzavBeaconModelApi", "getPayload", "beacon", "get_payload", "POST", kIds,
             D(RIVOzavBeaconGetPayloadRequest), D(RIVOzavBeaconSetPayloadResponse)),
    modelRow("RIVOzavBeaconModelApi", "getTypes", "beacon", "get_types", "GET", kIds, nullptr,
             D(RIVOzavBeaconTypesResponse)),
    fireAndForget("RIVOzavBeaconModelApi", "payloadAck", "beacon", "payload_ack", "POST",
                  D(RIVOzavBeaconPayloadAckRequest)),
    modelRow("RIVOzavBeaconModelApi", "setPayload", "beacon", "set_payload", "POST", kIds,
             D(RIVOzavBeaconSetPayloadRequest), D(RIVOzavBeaconPayloadAckResponse)),
    modelRow("RIVOzavBeaconModelApi", "setStatus", "beacon", "set_status", "POST", kIds,
             D(RIVOzavBeaconSetStatusRequest), D(RIVOzavBeaconBeaconStatusResponse)),
    // Beacon proxy
    modelRow("RIVOzavBeaconProxyModelApi", "add", "beacon_proxy", "add", "POST", kIds, D(RIVOzavBeaconProxyAddRequest),
             D(RIVOzavBeaconProxyCommandStatusDevicesResponse)),
    modelRow("RIVOzavBeaconProxyModelApi", "getDevices", "beacon_proxy", "get_devices", "GET", kIds, nullptr,
             D(RIVOzavBeaconProxyDevicesResponse)),
    modelRow("RIVOzavBeaconProxyModelApi", "getStatus", "beacon_proxy", "get_status", "GET", kIds, nullptr,
             D(RIVOzavBeaconProxyProxyStatusResponse)),
    modelRow("RIVOzavBeaconProxyModelApi", "remove", "beacon_proxy", "remove", "POST", kIds,
             D(RIVOzavBeaconProxyRemoveRequest), D(RIVOzavBeaconProxyCommandStatusDevicesResponse)),
    // Actuator
    modelRow("RIVOzavActuatorModelApi", "getTypes", "actuator", "get_types", "POST", kIds,
             D(RIVOzavActuatorGetTypesRequest), D(RIVOzavActuatorTypesResponse)),
    modelRow("RIVOzavActuatorModelApi", "getValueAck", "actuator", "get_value_ack", "POST", kIds,
             D(RIVOzavActuatorGetValueAckRequest), D(RIVOzavActuatorValueAckResponse)),
    modelRow("RIVOzavActuatorModelApi", "setValue", "actuator", "set_value", "POST", kAck,
             D(RIVOzavActuatorSetValueRequest), D(RIVOzavActuatorValueAckResponse)),
    // Tracker
    modelRow("RIVOzavTrackerModelApi", "find", "tracker", "find", "POST", kIds, D(RIVOzavTrackerFindRequest),
             D(RIVOzavTrackerFoundResponse)),
    fireAndForget("RIVOzavTrackerModelApi", "clearCache", "tracker", "clear_cache", "GET", nullptr),
    fireAndForget("RIVOzavTrackerModelApi", "setProximityConfig", "tracker", "set_proximity_config", "POST",
                  D(RIVOzavTrackerSetProximityConfigRequest)),
    // Mesh configuration on the configuration server
    configServer("blacklistDeviceStateRequest",
                 "/blacklist/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/devices/{device_id}/state", nullptr,
                 D(RIVOzavBlacklistDeviceStateResponse)),
    configServer("objectTransfer", "/objecttransfer/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}",
                 D(RIVOzavObjectTransferRequest), D(RIVOzavObjectTransferedResponse)),
    configServer("registerForReponseOpcode", "/tenants/{tenant_id}/sites/{site_id}/meshes/{mesh_id}/opcode",
                 D(RIVOzavRegisterResponseOpcodesRequest), D(RIVOzavRegisterRespOpcodesResponse)),
    // Attention, configuration and extension
    modelRow("RIVOzavAttentionModelApi", "setState", "attention", "set_state", "POST", kIds,
             D(RIVOzavAttentionSetStateRequest), D(RIVOzavAttentionStateResponse)),
    modelRow("RIVOzavConfigModelApi", "discoverDevice", "config", "discover_device", "GET", kIds, nullptr,
             D(RIVOzavConfigDeviceIdentifierResponse)),
    modelRow("RIVOzavConfigModelApi", "getInfo", "config", "get_info", "POST", kIds, D(RIVOzavConfigGetInfoRequest),
             D(RIVOzavConfigInfoResponse)),
    modelRow("RIVOzavConfigModelApi", "getMessageParams", "config", "get_message_params", "GET", kIds, nullptr,
             D(RIVOzavConfigMessageParamsResponse)),
    modelRow("RIVOzavConfigModelApi", "getParameters", "config", "get_parameters", "GET", kIds, nullptr,
             D(RIVOzavConfigParametersResponse)),
    fireAndForget("RIVOzavConfigModelApi", "lastSequenceNumber", "config", "last_sequence_number", "POST",
                  D(RIVOzavConfigLastSequenceNumberRequest)),
    fireAndForget("RIVOzavConfigModelApi", "resetDevice", "config", "reset_device", "POST",
                  D(RIVOzavConfigResetDeviceRequest)),
    modelRow("RIVOzavConfigModelApi", "setDeviceIdentifier", "config", "set_device_identifier", "POST", kIds,
             D(RIVOzavConfigSetDeviceIdentifierRequest), D(RIVOzavConfigDeviceIdentifierResponse)),
    modelRow("RIVOzavConfigModelApi", "setMessageParams", "config", "set_message_params", "POST", kIds,
             D(RIVOzavConfigSetMessageParamsRequest), D(RIVOzavConfigMessageParamsResponse)),
    modelRow("RIVOzavConfigModelApi", "setParameters", "config", "set_parameters", "POST", kIds,
             D(RIVOzavConfigSetParametersRequest), D(RIVOzavConfigParametersResponse)),
    modelRow("RIVOzavExtensionModelApi", "request", "extension", "request", "POST", kIds,
             D(RIVOzavExtensionRequestRequest), D(RIVOzavExtensionConflictResponse)),
    // Bearer, asset and sensor
    modelRow("RIVOzavBearerModelApi", "getState", "bearer", "get_state", "GET", kIds, nullptr,
             D(RIVOzavBearerStateResponse)),
    modelRow("RIVOzavBearerModelApi", "setState", "bearer", "set_state", "POST", kIds, D(RIVOzavBearerSetStateRequest),
             D(RIVOzavBearerStateResponse)),
    modelRow("RIVOzavAssetModelApi", "getState", "asset", "get_state", "GET", kIds, nullptr,
             D(RIVOzavAssetStateResponse)),
    modelRow("RIVOzavAssetModelApi", "setState", "asset", "set_state", "POST", kIds, D(RIVOzavAssetSetStateRequest),
             D(RIVOzavAssetStateResponse)),
    modelRow("RIVOzavSensorModelApi", "getState", "sensor", "get_state", "POST", kIds, D(RIVOzavSensorGetStateRequest),
             D(RIVOzavSensorStateResponse)),
    modelRow("RIVOzavSensorModelApi", "getTypes", "sensor", "get_types", "POST", kIds, D(RIVOzavSensorGetTypesRequest),
             D(RIVOzavSensorTypesResponse)),
    modelRow("RIVOzavSensorModelApi", "readValue", "sensor", "read_value", "POST", kIds,
             D(RIVOzavSensorReadValueRequest), D(RIVOzavSensorValueResponse)),
    modelRow("RIVOzavSensorModelApi", "setState", "sensor", "set_state", "POST", kIds, D(RIVOzavSensorSetStateRequest),
             D(RIVOzavSensorStateResponse)),
    modelRow("RIVOzavSensorModelApi", "writeValue", "sensor", "write_value", "POST", kAck,
             D(RIVOzavSensorWriteValueRequest), D(RIVOzavSensorValueResponse)),
    // Time, watchdog, group, ping and data
    modelRow("RIVOzavTimeModelApi", "getState", "time", "get_state", "GET", kIds, nullptr, D(RIVOzavTimeStateResponse)),
    modelRow("RIVOzavTimeModelApi", "setState", "time", "set_state", "POST", kIds, D(RIVOzavTimeSetStateRequest),
             D(RIVOzavTimeStateResponse)),
    modelRow("RIVOzavWatchdogModelApi", "message", "watchdog", "message", "POST", kIds,
             D(RIVOzavWatchdogMessageRequest), D(RIVOzavWatchdogMessageResponse)),
    modelRow("RIVOzavWatchdogModelApi", "setInterval", "watchdog", "set_interval", "POST", kIds,
             D(RIVOzavWatchdogSetIntervalRequest), D(RIVOzavWatchdogIntervalResponse)),
    modelRow("RIVOzavGroupModelApi", "getModelGroupid", "group", "get_model_groupid", "POST", kIds,
             D(RIVOzavGroupGetModelGroupidRequest), D(RIVOzavGroupModelGroupidResponse)),
    modelRow("RIVOzavGroupModelApi", "getNumberOfModelGroupids", "group", "get_number_of_model_groupids", "POST", kIds,
             D(RIVOzavGroupGetNumberOfModelGroupidsRequest), D(RIVOzavGroupNumberOfModelGroupidsResponse)),
    modelRow("RIVOzavGroupModelApi", "setModelGroupid", "group", "set_model_groupid", "POST", kIds,
             D(RIVOzavGroupSetModelGroupidRequest), D(RIVOzavGroupModelGroupidResponse)),
    modelRow("RIVOzavPingModelApi", "request", "ping", "request", "POST", kIds, D(RIVOzavPingRequestRequest),
             D(RIVOzavPingResponseResponse)),
    modelRow("RIVOzavDataModelApi", "sendData", "data", "send_data", "POST", kAck, D(RIVOzavDataSendRequest),
             D(RIVOzavDataReceivedResponse)),
};

#undef D

}  // namespace

// The span is built from the static array, so its size follows the initializer and it stays valid
// for the whole program. A row added to kRows is returned here without any other change.
std::span<const RIVOzavEndpointRow> RIVOzavModelEndpoint::rows() { return kRows; }
