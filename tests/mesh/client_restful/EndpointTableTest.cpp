// Every operation of the model endpoints on the wire: URL, method, query,
// headers, media types and body of the request, and the class of the reply
// object that a 200 reply gives (or, for the fire-and-forget calls, the
// request handler alone). The expectations are written from the operation
// tables, not read from the endpoint table.
#include <gtest/gtest.h>

#include "EndpointFixture.hpp"
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

namespace {

using platform::Json;
using rest_test::json;
using rest_test::value;

// How an operation's query is formed: Family carries mesh_type, multiple and repeats, Ack adds
// ack=true, NoMultiple drops multiple, None is empty for the config server, and ReplyAfter holds
// only reply_after; expectedQuery gives the exact map.
enum class Query { Family, Ack, NoMultiple, None, ReplyAfter };

// One row per endpoint operation, keyed by endpoint class name and operation name, the same pair
// the endpoint table is looked up by.
struct Operation {
  const char* endpoint;
  const char* operation;
  const char* method;
  // Paths starting with '/' are compared whole; others are joined to kModelPath, so
  // "time/messages/get_state" becomes kModelPath followed by that.
  const char* path;  // after "/zuzozev/cnc/tenants/T1/sites/S1/meshes/M1/devices/5/models/", or from "/" on
  Query query;
  // values are given to the request class's initWithValues, and body is what must be on the wire
  // after that class serializes it: Power 1 goes out as "On", State 3 as "OnFromStandby", and the
  // DeviceID 5 given to power setState is not sent.
  const char* values;  // the request object's values; nullptr: the operation takes none
  const char* body;    // the body sent; nullptr: none
  // With reply null the loop expects a single request handler call without error; otherwise the
  // last call must be the response handler holding an object of this class.
  const char* reply;   // the reply class of a 200 reply; nullptr: request handler only
};

// Must match the tenant, site, mesh and device ids that the sent requests are expected to carry
// from familyArgs: T1, S1, M1 and 5.
const char* kModelPath = "/zuzozev/cnc/tenants/T1/sites/S1/meshes/M1/devices/5/models/";

// The row count must equal the endpoint table's, so an operation added there needs a row here too.
// Full paths belong to the opcode and config-server operations; issueOpcode posts to the device
// path itself and answers only through the request handler; setAction's body lists its keys in
// another order, which the parsed comparison ignores.
const Operation kOperations[] = {
    {"RIVOzavTuningModelApi", "getStats", "POST", "tuning/messages/get_stats", Query::Family,
     R"({"MissingReplyParts":3})", R"({"MissingReplyParts":3})", "RIVOzavTuningStatsResponse"},
    {"RIVOzavTuningModelApi", "setConfig", "POST", "tuning/messages/set_config", Query::Family,
     R"({"NormalGoalValue":5,"AckRequest":"True"})", R"({"NormalGoalValue":5,"AckRequest":"True"})",
     "RIVOzavTuningAckConfigResponse"},
    {"RIVOzavLightModelApi", "getState", "GET", "light/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavLightStateResponse"},
    {"RIVOzavLightModelApi", "getWhite", "POST", "light/messages/get_white", Query::Family, nullptr, nullptr,
     "RIVOzavLightWhiteResponse"},
    {"RIVOzavLightModelApi", "setColorTemp", "POST", "light/messages/set_color_temp", Query::Family,
     R"({"ColorTemperature":4000,"TempDuration":2})", R"({"ColorTemperature":4000,"TempDuration":2})",
     "RIVOzavLightStateResponse"},
    {"RIVOzavLightModelApi", "setLevel", "POST", "light/messages/set_level", Query::Ack, R"({"Level":128})",
     R"({"Level":128})", "RIVOzavLightStateResponse"},
    {"RIVOzavLightModelApi", "setPowerLevel", "POST", "light/messages/set_power_level", Query::Ack,
     R"({"Power":1,"Level":9})", R"({"Power":"On","Level":9})", "RIVOzavLightStateResponse"},
    {"RIVOzavLightModelApi", "setRgb", "POST", "light/messages/set_rgb", Query::Ack,
     R"({"Level":255,"Red":255,"Green":127,"Blue":0})", R"({"Level":255,"Red":255,"Green":127,"Blue":0})",
     "RIVOzavLightStateResponse"},
    {"RIVOzavLightModelApi", "setWhite", "POST", "light/messages/set_white", Query::Ack,
     R"({"Level":40,"Duration":1})", R"({"Level":40,"Duration":1})", "RIVOzavLightWhiteResponse"},
    {"RIVOzavFirmwareModelApi", "getVersion", "GET", "firmware/messages/get_version", Query::Family, nullptr,
     nullptr, "RIVOzavFirmwareVersionResponse"},
    {"RIVOzavBatteryModelApi", "getState", "GET", "battery/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavBatteryStateResponse"},
    {"RIVOzavPowerModelApi", "getState", "POST", "power/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavPowerStateResponse"},
    {"RIVOzavPowerModelApi", "setState", "POST", "power/messages/set_state", Query::Ack,
     R"({"State":3,"DeviceID":5})", R"({"State":"OnFromStandby"})", "RIVOzavPowerStateResponse"},
    {"RIVOzavPowerModelApi", "toggleState", "POST", "power/messages/toggle_state", Query::Ack, nullptr, nullptr,
     "RIVOzavPowerStateResponse"},
    {"RIVOzavActionModelApi", "delete", "POST", "action/messages/delete", Query::Family, R"({"ActionIDS":5})",
     R"({"ActionIDS":5})", "RIVOzavActionDeleteAckResponse"},
    {"RIVOzavActionModelApi", "get", "POST", "action/messages/get", Query::Family, R"({"ActionID":2})",
     R"({"ActionID":2})", "RIVOzavActionGetActionAckResponse"},
    {"RIVOzavActionModelApi", "getActionStatus", "GET", "action/messages/get_action_status", Query::Family, nullptr,
     nullptr, "RIVOzavActionActionStatusResponse"},
    {"RIVOzavActionModelApi", "setAction", "POST", "action/messages/set_action", Query::Family,
     R"({"ActionID":1,"TimeType":"RELATIVE_REPEAT","Action":{"modelname":"light","messagename":"set_level","Level":128}})",
     R"({"ActionID":1,"Action":{"Level":128,"modelname":"light","messagename":"set_level"},"TimeType":"RELATIVE_REPEAT"})",
     "RIVOzavActionSetActionAckResponse"},
    {"RIVOzavOpcodeManagementApi", "issueOpcode", "POST", "/zuzozev/cnc/tenants/T1/sites/S1/meshes/M1/devices/5",
     Query::Family, R"({"payload":"AQID","opcode":5})", R"({"payload":"AQID","opcode":5})", nullptr},
    {"RIVOzavOpcodeManagementApi", "opcodeMessage", "GET", "/zuzozev/cnc/tenants/T1/sites/S1/meshes/M1/opcode/5",
     Query::ReplyAfter, nullptr, nullptr, "RIVOzavOpcodeMessageResponse"},
    {"RIVOzavBeaconModelApi", "getBeaconStatus", "POST", "beacon/messages/get_beacon_status", Query::Family,
     R"({"BeaconType":"iBeacon"})", R"({"BeaconType":"iBeacon"})", "RIVOzavBeaconBeaconStatusResponse"},
    {"RIVOzavBeaconModelApi", "getPayload", "POST", "beacon/messages/get_payload", Query::Family,
     R"({"PayloadType":"DIZ"})", R"({"PayloadType":"DIZ"})", "RIVOzavBeaconSetPayloadResponse"},
    {"RIVOzavBeaconModelApi", "getTypes", "GET", "beacon/messages/get_types", Query::Family, nullptr, nullptr,
     "RIVOzavBeaconTypesResponse"},
    {"RIVOzavBeaconModelApi", "payloadAck", "POST", "beacon/messages/payload_ack", Query::NoMultiple,
     R"({"PayloadType":"DIZ","AckOrNack":1,"PayloadID":4})", R"({"PayloadType":"DIZ","AckOrNack":1,"PayloadID":4})",
     nullptr},
    {"RIVOzavBeaconModelApi", "setPayload", "POST", "beacon/messages/set_payload", Query::Family,
     R"({"PayloadID":4,"BeaconType":"DIZ","PayloadOffset":0,"Payload":[1,2]})",
     R"({"PayloadID":4,"BeaconType":"DIZ","PayloadOffset":0,"Payload":[1,2]})", "RIVOzavBeaconPayloadAckResponse"},
    {"RIVOzavBeaconModelApi", "setStatus", "POST", "beacon/messages/set_status", Query::Family,
     R"({"BeaconType":"DIZ","BeaconInterval":10,"TXPower":-4})",
     R"({"BeaconType":"DIZ","BeaconInterval":10,"TXPower":-4})", "RIVOzavBeaconBeaconStatusResponse"},
    {"RIVOzavBeaconProxyModelApi", "add", "POST", "beacon_proxy/messages/add", Query::Family,
     R"({"NumDevices":1,"DeviceAddresses":[32770]})", R"({"NumDevices":1,"DeviceAddresses":[32770]})",
     "RIVOzavBeaconProxyCommandStatusDevicesResponse"},
    {"RIVOzavBeaconProxyModelApi", "getDevices", "GET", "beacon_proxy/messages/get_devices", Query::Family, nullptr,
     nullptr, "RIVOzavBeaconProxyDevicesResponse"},
    {"RIVOzavBeaconProxyModelApi", "getStatus", "GET", "beacon_proxy/messages/get_status", Query::Family, nullptr,
     nullptr, "RIVOzavBeaconProxyProxyStatusResponse"},
    {"RIVOzavBeaconProxyModelApi", "remove", "POST", "beacon_proxy/messages/remove", Query::Family,
     R"({"NumDevices":1,"DeviceAddresses":[32770]})", R"({"NumDevices":1,"DeviceAddresses":[32770]})",
     "RIVOzavBeaconProxyCommandStatusDevicesResponse"},
    {"RIVOzavActuatorModelApi", "getTypes", "POST", "actuator/messages/get_types", Query::Family,
     R"({"FirstType":0})", R"({"FirstType":"unknown"})", "RIVOzavActuatorTypesResponse"},
    {"RIVOzavActuatorModelApi", "getValueAck", "POST", "actuator/messages/get_value_ack", Query::Family,
     R"({"Type":1})", R"({"Type":"internal_air_temperature"})", "RIVOzavActuatorValueAckResponse"},
    {"RIVOzavActuatorModelApi", "setValue", "POST", "actuator/messages/set_value", Query::Ack,
     R"({"Type":1,"Value":[1,2]})", R"({"Type":"internal_air_temperature","Value":[1,2]})",
     "RIVOzavActuatorValueAckResponse"},
    {"RIVOzavTrackerModelApi", "find", "POST", "tracker/messages/find", Query::Family, R"({"AssetDeviceID":7})",
     R"({"AssetDeviceID":7})", "RIVOzavTrackerFoundResponse"},
    {"RIVOzavTrackerModelApi", "clearCache", "GET", "tracker/messages/clear_cache", Query::NoMultiple, nullptr,
     nullptr, nullptr},
    {"RIVOzavTrackerModelApi", "setProximityConfig", "POST", "tracker/messages/set_proximity_config",
     Query::NoMultiple, R"({"Zone0RssiThreshold":-40,"ReportDest":1})",
     R"({"Zone0RssiThreshold":-40,"ReportDest":1})", nullptr},
    {"RIVOzavMeshConfigModelApi", "blacklistDeviceStateRequest", "POST",
     "/zuzozev/config/blacklist/tenants/T1/sites/S1/meshes/M1/devices/5/state", Query::None, nullptr, nullptr,
     "RIVOzavBlacklistDeviceStateResponse"},
    {"RIVOzavMeshConfigModelApi", "objectTransfer", "POST", "/zuzozev/config/objecttransfer/tenants/T1/sites/S1/meshes/M1",
     Query::None, R"({"devices":[1,2],"file_type":"full_image","file_name":"fw.bin"})",
     R"({"devices":[1,2],"file_type":"full_image","file_name":"fw.bin"})", "RIVOzavObjectTransferedResponse"},
    {"RIVOzavMeshConfigModelApi", "registerForReponseOpcode", "POST",
     "/zuzozev/config/tenants/T1/sites/S1/meshes/M1/opcode", Query::None, R"({"ProposedOpCode":49152,"Range":3})",
     R"({"ProposedOpCode":49152,"Range":3})", "RIVOzavRegisterRespOpcodesResponse"},
    {"RIVOzavAttentionModelApi", "setState", "POST", "attention/messages/set_state", Query::Family,
     R"({"AttractAttention":true,"Duration":3})", R"({"AttractAttention":"True","Duration":3})",
     "RIVOzavAttentionStateResponse"},
    {"RIVOzavConfigModelApi", "discoverDevice", "GET", "config/messages/discover_device", Query::Family, nullptr,
     nullptr, "RIVOzavConfigDeviceIdentifierResponse"},
    {"RIVOzavConfigModelApi", "getInfo", "POST", "config/messages/get_info", Query::Family, R"({"Info":5})",
     R"({"Info":"Appearance"})", "RIVOzavConfigInfoResponse"},
    {"RIVOzavConfigModelApi", "getMessageParams", "GET", "config/messages/get_message_params", Query::Family,
     nullptr, nullptr, "RIVOzavConfigMessageParamsResponse"},
    {"RIVOzavConfigModelApi", "getParameters", "GET", "config/messages/get_parameters", Query::Family, nullptr,
     nullptr, "RIVOzavConfigParametersResponse"},
    {"RIVOzavConfigModelApi", "lastSequenceNumber", "POST", "config/messages/last_sequence_number",
     Query::NoMultiple, R"({"LastSequenceNumber":77})", R"({"LastSequenceNumber":77})", nullptr},
    {"RIVOzavConfigModelApi", "resetDevice", "POST", "config/messages/reset_device", Query::NoMultiple,
     R"({"Signature":[1,2,3,4,5,6,7,8]})", R"({"Signature":[1,2,3,4,5,6,7,8]})", nullptr},
    {"RIVOzavConfigModelApi", "setDeviceIdentifier", "POST", "config/messages/set_device_identifier",
     Query::Family, R"({"DeviceHash":[1,2],"DeviceID":32771})", R"({"DeviceHash":[1,2],"DeviceID":32771})",
     "RIVOzavConfigDeviceIdentifierResponse"},
    {"RIVOzavConfigModelApi", "setMessageParams", "POST", "config/messages/set_message_params", Query::Family,
     R"({"TxQueueSize":2})", R"({"TxQueueSize":2})", "RIVOzavConfigMessageParamsResponse"},
    {"RIVOzavConfigModelApi", "setParameters", "POST", "config/messages/set_parameters", Query::Family,
     R"({"TxInterval":1,"TimeToLive":5})", R"({"TxInterval":1,"TimeToLive":5})", "RIVOzavConfigParametersResponse"},
    {"RIVOzavExtensionModelApi", "request", "POST", "extension/messages/request", Query::Family,
     R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3})",
     R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3})", "RIVOzavExtensionConflictResponse"},
    {"RIVOzavBearerModelApi", "getState", "GET", "bearer/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavBearerStateResponse"},
    {"RIVOzavBearerModelApi", "setState", "POST", "bearer/messages/set_state", Query::Family,
     R"({"BearerRelayActive":1,"BearerEnabled":1,"BearerPromiscuous":0})",
     R"({"BearerRelayActive":1,"BearerEnabled":1,"BearerPromiscuous":0})", "RIVOzavBearerStateResponse"},
    {"RIVOzavAssetModelApi", "getState", "GET", "asset/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavAssetStateResponse"},
    {"RIVOzavAssetModelApi", "setState", "POST", "asset/messages/set_state", Query::Family, R"({"Interval":10})",
     R"({"Interval":10})", "RIVOzavAssetStateResponse"},
    {"RIVOzavSensorModelApi", "getState", "POST", "sensor/messages/get_state", Query::Family, R"({"Type":1})",
     R"({"Type":"internal_air_temperature"})", "RIVOzavSensorStateResponse"},
    {"RIVOzavSensorModelApi", "getTypes", "POST", "sensor/messages/get_types", Query::Family, R"({"FirstType":2})",
     R"({"FirstType":"external_air_temperature"})", "RIVOzavSensorTypesResponse"},
    {"RIVOzavSensorModelApi", "readValue", "POST", "sensor/messages/read_value", Query::Family,
     R"({"Type":1,"Type2":0})", R"({"Type":"internal_air_temperature","Type2":"unknown"})",
     "RIVOzavSensorValueResponse"},
    {"RIVOzavSensorModelApi", "setState", "POST", "sensor/messages/set_state", Query::Family,
     R"({"Type":1,"RepeatInterval":30})", R"({"Type":"internal_air_temperature","RepeatInterval":30})",
     "RIVOzavSensorStateResponse"},
    {"RIVOzavSensorModelApi", "writeValue", "POST", "sensor/messages/write_value", Query::Ack,
     R"({"Type":1,"Value":[1,2],"Type2":0})", R"({"Type":"internal_air_temperature","Value":[1,2],"Type2":"unknown"})",
     "RIVOzavSensorValueResponse"},
    {"RIVOzavTimeModelApi", "getState", "GET", "time/messages/get_state", Query::Family, nullptr, nullptr,
     "RIVOzavTimeStateResponse"},
    {"RIVOzavTimeModelApi", "setState", "POST", "time/messages/set_state", Query::Family, R"({"Interval":30})",
     R"({"Interval":30})", "RIVOzavTimeStateResponse"},
    {"RIVOzavWatchdogModelApi", "message", "POST", "watchdog/messages/message", Query::Family,
     R"({"RspSize":4,"RandomData":[9,8]})", R"({"RspSize":4,"RandomData":[9,8]})", "RIVOzavWatchdogMessageResponse"},
    {"RIVOzavWatchdogModelApi", "setInterval", "POST", "watchdog/messages/set_interval", Query::Family,
     R"({"Interval":60,"ActiveAfterTime":5})", R"({"Interval":60,"ActiveAfterTime":5})",
     "RIVOzavWatchdogIntervalResponse"},
    {"RIVOzavGroupModelApi", "getModelGroupid", "POST", "group/messages/get_model_groupid", Query::Family,
     R"({"Model":2,"GroupIndex":0})", R"({"Model":2,"GroupIndex":0})", "RIVOzavGroupModelGroupidResponse"},
    {"RIVOzavGroupModelApi", "getNumberOfModelGroupids", "POST", "group/messages/get_number_of_model_groupids",
     Query::Family, R"({"Model":2})", R"({"Model":2})", "RIVOzavGroupNumberOfModelGroupidsResponse"},
    {"RIVOzavGroupModelApi", "setModelGroupid", "POST", "group/messages/set_model_groupid", Query::Family,
     R"({"Model":2,"GroupIndex":0,"Instance":0,"GroupID":9})", R"({"Model":2,"GroupIndex":0,"Instance":0,"GroupID":9})",
     "RIVOzavGroupModelGroupidResponse"},
    {"RIVOzavPingModelApi", "request", "POST", "ping/messages/request", Query::Family,
     R"({"ArbitraryData":[1],"RspTTL":3})", R"({"ArbitraryData":[1],"RspTTL":3})", "RIVOzavPingResponseResponse"},
    {"RIVOzavDataModelApi", "sendData", "POST", "data/messages/send_data", Query::Ack, R"({"DataOctets":[1,2,3]})",
     R"({"DataOctets":[1,2,3]})", "RIVOzavDataReceivedResponse"},
};

// The query each shape must produce from familyArgs plus, for opcodeMessage, the reply_after set
// in the loop: mesh_type 2, multiple 1, repeats 1, ack true for Ack, and reply_after 1700000000.
std::map<std::string, std::string> expectedQuery(Query query) {
  switch (query) {
    case Query::Family: return {{"mesh_type", "2"}, {"multiple", "1"}, {"repeats", "1"}};
    case Query::Ack: return {{"mesh_type", "2"}, {"multiple", "1"}, {"repeats", "1"}, {"ack", "true"}};
    case Query::NoMultiple: return {{"mesh_type", "2"}, {"repeats", "1"}};
    case Query::None: return {};
    case Query::ReplyAfter: return {{"reply_after", "1700000000"}};
  }
  // Reached only for a Query value outside the named ones; every case above returns.
  return {};
}

class EndpointTable : public rest_test::EndpointTest {};

// For each row: build the request from its values through the row's request class, send with
// familyArgs, then check method, path, query, headers, body and, when a reply class is named, the
// class of the object handed to the response handler.
TEST_F(EndpointTable, EveryOperationSendsItsRequestAndBuildsItsReplyClass) {
  // Only the blacklist reply carries state instead of status, so it gets its own answer,
  // registered before the catch-all that gives every other operation status Completed.
  answer("POST", ".*/blacklist/.*", 200, R"({"state":"Reset_Sent"})");  // the one reply without a status
  answerAll(200, R"({"status":"Completed"})");
  // Equal sizes, together with each row being looked up by its names below, tie this table to the
  // endpoint table.
  EXPECT_EQ(std::size(kOperations), RIVOzavModelEndpoint::rows().size());
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(std::string(op.endpoint) + " " + op.operation);
    // The row supplies the request class used for the values and the shape that decides how many
    // handler calls to wait for.
    const RIVOzavEndpointRow& row = RIVOzavModelEndpoint::row(op.endpoint, op.operation);
    RIVOzavMessagePtr request;
    // Operations with values must have a request class, and that class must accept the values;
    // without values the request stays null.
    if (op.values) {
      ASSERT_TRUE(row.requestClass);
      request = RIVOzavBaseObject::initWithValues(row.requestClass(), json(op.values));
      ASSERT_TRUE(request) << op.values;
    }
    RIVOzavEndpointArgs args = familyArgs();
    // Only opcodeMessage takes reply_after; every other row sends with familyArgs unchanged.
    if (std::string(op.operation) == "opcodeMessage") args.replyAfter = Json(1700000000);
    // Cleared per row so requests()[0] and calls hold this operation's traffic alone.
    server().clearRequests();
    calls.clear();
    RIVOzavModelEndpoint::send(row, args, request, onRequest(), onResponse());
    // A reply class means request then response handler, 2 calls, except the OpcodeFetch shape,
    // which answers only through the response handler, 1; no reply class means the request handler
    // alone, 1. For opcodeMessage, with a reply and shape OpcodeFetch, this gives 1 + 0 = 1.
    ASSERT_TRUE(settled(op.reply ? 1 + (row.shape != RIVOzavEndpointShape::OpcodeFetch) : 1));

    ASSERT_EQ(server().requestCount(), 1u);
    const auto sent = server().requests()[0];
    EXPECT_EQ(sent.method, op.method);
    EXPECT_EQ(sent.path, op.path[0] == '/' ? std::string(op.path) : kModelPath + std::string(op.path));
    // The whole query map is compared, so a key the shape does not list fails as much as a missing
    // one.
    EXPECT_EQ(sent.query, expectedQuery(op.query));
    // Only the config-server endpoint uses the config media type for Accept and, on POST,
    // Content-Type; a missing Accept compares as empty and fails.
    const bool config = std::string(op.endpoint) == "RIVOzavMeshConfigModelApi";
    const std::string media = config ? kRIVOzavConfigMediaType : kRIVOzavModelMediaType;
    EXPECT_EQ(sent.headers.count("Accept") ? sent.headers.at("Accept") : "", media);
    // Content-Type is checked only on POST; a GET's request content type is empty.
    if (sent.method == "POST") {
      EXPECT_EQ(sent.headers.at("Content-Type"), media);
    }
    // Every row, config-server ones included, must send the app-7 code; a missing header compares
    // as empty and fails.
    EXPECT_EQ(sent.headers.count("ZuzozevApplicationCode") ? sent.headers.at("ZuzozevApplicationCode") : "", "app-7");
    if (op.body) {
      // Bodies are compared as parsed values, so key order and spacing do not count; an operation
      // without a body must send an empty string, not {}.
      EXPECT_EQ(value(json(sent.body.c_str())), value(json(op.body)));
    } else {
      EXPECT_EQ(sent.body, "");
    }

    // Rows without a reply class: exactly one request handler call, without error, and nothing
    // more to check.
    if (!op.reply) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].handler, "request");
      EXPECT_FALSE(calls[0].error);
      continue;
    }
    // The response handler's call is the last one recorded, whether or not a request handler call
    // came first.
    const rest_test::HandlerCall& reply = calls.back();
    EXPECT_EQ(reply.handler, "response");
    // Each reply class must accept the status Completed body, or its object would be empty here.
    ASSERT_TRUE(reply.object);
    EXPECT_EQ(reply.object->className(), op.reply);
    // The poller builds the same class by name after a 202.
    EXPECT_TRUE(RIVOzavMessageClassRegistry::classNamed(op.reply));
  }
}

// The ids escaped one by one into the path, appended to the server URL
// without a separator; a GET has an empty request content type.
TEST_F(EndpointTable, IdsAreEscapedIntoThePath) {
  // Only the four ids are set: the space in "t 1" becomes %20 and the slash in "s/1" becomes %2F,
  // keeping it one path segment.
  RIVOzavEndpointArgs args;
  args.tenantId = "t 1";
  args.siteId = "s/1";
  args.meshId = "m";
  args.deviceId = "12";
  // requestInfo reports a refusal through this parameter; here all ids are present, so info must
  // be formed.
  std::optional<platform::Error> refusal;
  auto info = RIVOzavModelEndpoint::requestInfo(RIVOzavModelEndpoint::row("RIVOzavTimeModelApi", "getState"), args,
                                                nullptr, refusal);
  ASSERT_TRUE(info);
  // serverUrlCNC is followed directly by "/tenants/...", with no slash added between them.
  EXPECT_EQ(info->url, RIVOzavConfig::sharedInstance().serverUrlCNC() +
                           "/tenants/t%201/sites/s%2F1/meshes/m/devices/12/models/time/messages/get_state");
  EXPECT_EQ(info->method, "GET");
  EXPECT_EQ(info->requestContentType, "");
  // With no mesh type, multiple, repeats or application code in args, query and headers are empty,
  // and a GET without a request object has an empty JSON object body.
  EXPECT_EQ(*info->queryParameters, Json::object());
  EXPECT_TRUE(info->headerParameters->empty());
  EXPECT_EQ(*info->body, Json::object());
}

}  // namespace
