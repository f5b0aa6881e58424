// Every model operation on the cloud bearer, checked against the mesh cloud
// client's request classes: each key a model writes into a request body must
// be a key that the message's request class reads, or the cloud gets the
// message without that value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModelTest.hpp"
#include "mesh/actions/ZUZOzevAction.hpp"
#include "mesh/client_restful/api/RIVOzavModelEndpoint.hpp"
#include "mesh/models/ActionModelApi.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/AssetModelApi.hpp"
#include "mesh/models/AttentionModelApi.hpp"
#include "mesh/models/BatteryModelApi.hpp"
#include "mesh/models/BeaconModelApi.hpp"
#include "mesh/models/BeaconProxyModelApi.hpp"
#include "mesh/models/BearerModelApi.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/ExtensionModelApi.hpp"
#include "mesh/models/FirmwareModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/PingModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"
#include "mesh/models/SensorModelApi.hpp"
#include "mesh/models/TimeModelApi.hpp"
#include "mesh/models/TrackerModelApi.hpp"
#include "mesh/models/TuningModelApi.hpp"
#include "mesh/models/ZIVDiagnosticModelAPI.hpp"
#include "mesh/models/ZIVWatchdogModelAPI.hpp"

namespace models_test {
namespace {

// The fake cloud that also carries the calls outside the model messages.
class PathRecordingCloud : public razad_test::FakeModelCloud {
 public:
  // Records each path call and returns a count that goes up by one with every call, so each call
  // gets a distinct request id.
  std::optional<int> sendPath(const RestPathCall& call, RequestHandler, ResponseHandler) override {
    paths.push_back(call);
    return ++counter;
  }
  // Path calls in the order they were sent, read by the test from the count taken before each
  // operation.
  std::vector<RestPathCall> paths;
};

// A success block of any shape that does nothing.
constexpr auto ignore = [](auto&&...) {};

// One cloud operation: a name for the trace and a call that sends it once.
struct Operation {
  const char* name;
  // Each send closure calls one model method with fixed arguments; what matters is the body it
  // puts on the cloud.
  std::function<void()> send;
};

// A power-set action on device 5, reused by the action model operations as their payload.
ZUZOzevAction power() { return ZUZOzevAction::initWithPowerSetState(platform::Value(5), 1, false); }

// Every operation that has a cloud form (the large-object transfer, the
// firmware and diagnostic models, a device id change and an extension
// conflict have none).
std::vector<Operation> everyOperation() {
  // A sensor value made from 294.65 K; its type is reused by the actuator and sensor get calls.
  // The dereference holds because the test needs a valid value.
  const auto temperature = *DIZsensorValue::initWithDesiredAirTemperature(294.65f);
  // Every entry targets device 5 or names it in its arguments, so each body is checked against one
  // endpoint row for its model and message.
  return {
      {"action set", [] { ActionModelApi::sharedInstance().setAction(5, 1, power(), ActionModelApi::kTriggerEpoch + 100, 60u, 2, ignore, nullptr); }},
      {"action set relative", [] { ActionModelApi::sharedInstance().setActionRelative(5, 2, power(), 30, 0u, 0, ignore, nullptr); }},
      {"action status", [] { ActionModelApi::sharedInstance().getStatus(5, ignore, nullptr); }},
      {"action delete", [] { ActionModelApi::sharedInstance().deleteAction(5, {1, 3}, ignore, nullptr); }},
      {"action get", [] { ActionModelApi::sharedInstance().getAction(5, 2, ignore, nullptr); }},
      {"actuator types", [] { ActuatorModelApi::sharedInstance().getTypes(5, 1, ignore, nullptr); }},
      {"actuator set", [temperature] { ActuatorModelApi::sharedInstance().setValue(5, temperature, ignore, nullptr); }},
      {"actuator get", [temperature] { ActuatorModelApi::sharedInstance().getValue(5, temperature.type, ignore, nullptr); }},
      {"asset set", [] { AssetModelApi::sharedInstance().setStateRequest(5, {10, 1, 7, -4, 3, 2}, ignore, nullptr); }},
      {"asset get", [] { AssetModelApi::sharedInstance().getStateRequest(5, ignore, nullptr); }},
      {"attention", [] { AttentionModelApi::sharedInstance().setState(5, true, 3000, ignore, nullptr); }},
      {"battery", [] { BatteryModelApi::sharedInstance().getState(5, ignore, nullptr); }},
      {"beacon set status", [] { BeaconModelApi::sharedInstance().setStatus(5, 1, 2, 3, 4, -5, ignore, nullptr); }},
      {"beacon get status", [] { BeaconModelApi::sharedInstance().getStatus(5, 1, ignore, nullptr); }},
      {"beacon types", [] { BeaconModelApi::sharedInstance().getBeaconTypes(5, ignore, nullptr); }},
      {"beacon set payload", [] { BeaconModelApi::sharedInstance().setPayload(5, 7, 0, 1, {1, 2, 3, 4}, ignore, nullptr); }},
      {"beacon get payload", [] { BeaconModelApi::sharedInstance().getPayload(5, 1, ignore, nullptr); }},
      {"proxy add", [] { BeaconProxyModelApi::sharedInstance().addDevices(5, true, {0xC001, 5}, ignore, nullptr); }},
      {"proxy remove", [] { BeaconProxyModelApi::sharedInstance().removeDevices(5, false, {6}, ignore, nullptr); }},
      {"proxy clear", [] { BeaconProxyModelApi::sharedInstance().clearQueue(5, false, {6}, ignore, nullptr); }},
      {"proxy stop", [] { BeaconProxyModelApi::sharedInstance().stopProxy(5, ignore, nullptr); }},
      {"proxy status", [] { BeaconProxyModelApi::sharedInstance().getStatus(5); }},
      {"proxy devices", [] { BeaconProxyModelApi::sharedInstance().getDevices(5, ignore, nullptr); }},
      {"bearer get", [] { BearerModelApi::sharedInstance().getState(5, ignore, nullptr); }},
      {"bearer set", [] { BearerModelApi::sharedInstance().setState(5, 1, 1, 0, ignore, nullptr); }},
      {"config info", [] { ConfigModelApi::sharedInstance().getInfo(5, 1, ignore, nullptr); }},
      {"config get parameters", [] { ConfigModelApi::sharedInstance().getParameters(5, ignore, nullptr); }},
      {"config set parameters", [] { ConfigModelApi::sharedInstance().setParameters(5, 100, 200, 3, -4, 5, ignore, nullptr); }},
      {"config discover", [] { ConfigModelApi::sharedInstance().discoverDevice(5, ignore, nullptr); }},
      {"config get message parameters", [] { ConfigModelApi::sharedInstance().getMessageParameters(5, ignore, nullptr); }},
      {"config set message parameters", [] { ConfigModelApi::sharedInstance().setMessageParameters(5, 8, 2, 3, ignore, nullptr); }},
      {"config reset", [] { ConfigModelApi::sharedInstance().resetDevice(5, platform::Bytes(8, 1), platform::Bytes(16, 2), nullptr); }},
      {"data", [] { DataModelApi::sharedInstance().sendData(5, {0x7E, 0x10, 1, 1}, ignore, nullptr); }},
      {"extension request", [] { ExtensionModelApi::sharedInstance().extensionRequest("vendor", 0x8000, 3, nullptr); }},
      {"extension message", [] { ExtensionModelApi::sharedInstance().extensionSendMessage(5, 0x8000, {0xAA}, nullptr); }},
      {"extension register", [] { ExtensionModelApi::sharedInstance().registerForResponseOpcode(0x8000, 3, nullptr); }},
      {"extension fetch", [] { ExtensionModelApi::sharedInstance().opcodeMessage(0x8000, 1000, nullptr); }},
      {"group count", [] { GroupModelApi::sharedInstance().getNumModelGroupIds(5, 1, ignore, nullptr); }},
      {"group set", [] { GroupModelApi::sharedInstance().setModelGroupId(5, 1, 0, 0, 0xC001, ignore, nullptr); }},
      {"group get", [] { GroupModelApi::sharedInstance().getModelGroupId(5, 1, 0, ignore, nullptr); }},
      {"light state", [] { LightModelApi::sharedInstance().getState(5, ignore, nullptr); }},
      {"light temperature", [] { LightModelApi::sharedInstance().setColorTemperature(5, 4000, 10u, ignore, nullptr); }},
      {"light colour", [] { LightModelApi::sharedInstance().setColor(5, LightColor{0.5, 0.25, 1, 1}, 0, ignore, nullptr); }},
      {"light power level", [] { LightModelApi::sharedInstance().setPowerLevel(5, 1, 128, 10, 20, 30, ignore, nullptr); }},
      {"light level", [] { LightModelApi::sharedInstance().setLevel(5, 128, ignore, nullptr); }},
      {"light white set", [] { LightModelApi::sharedInstance().setWhite(5, 99, 10, ignore, nullptr); }},
      {"light white get", [] { LightModelApi::sharedInstance().getWhite(5, ignore, nullptr); }},
      {"ping", [] { PingModelApi::sharedInstance().ping(5, {1, 2, 3}, 4, ignore, nullptr); }},
      {"power get", [] { PowerModelApi::sharedInstance().getState(5, ignore, nullptr); }},
      {"power set", [] { PowerModelApi::sharedInstance().setPowerState(5, 1, ignore, nullptr); }},
      {"power toggle", [] { PowerModelApi::sharedInstance().togglePowerState(5, ignore, nullptr); }},
      {"sensor types", [] { SensorModelApi::sharedInstance().getTypes(5, 1, ignore, nullptr); }},
      {"sensor set state", [temperature] { SensorModelApi::sharedInstance().setState(5, temperature.type, 10u, ignore, nullptr); }},
      {"sensor get state", [temperature] { SensorModelApi::sharedInstance().getState(5, temperature.type, ignore, nullptr); }},
      {"sensor set value", [temperature] { SensorModelApi::sharedInstance().setValue(5, temperature, std::nullopt, true, ignore, nullptr); }},
      {"sensor get value", [temperature] { SensorModelApi::sharedInstance().getValue(5, temperature.type, 0, ignore, nullptr); }},
      {"time set", [] { TimeModelApi::sharedInstance().setState(5, 60, ignore, nullptr); }},
      {"time get", [] { TimeModelApi::sharedInstance().getState(5, ignore, nullptr); }},
      {"tracker find", [] { TrackerModelApi::sharedInstance().findRequest(5, 0x0123, ignore, nullptr); }},
      {"tracker clear", [] { TrackerModelApi::sharedInstance().clearCacheRequest(5); }},
      {"tracker proximity", [] { TrackerModelApi::sharedInstance().setProximityConfigRequest(5, {-60, -70, -80, 300, 2, 5, 7}); }},
      {"tuning stats", [] { TuningModelApi::sharedInstance().tuningStatsRequest(5, {}, ignore, nullptr); }},
      {"tuning config", [] { TuningModelApi::sharedInstance().tuningSetConfig(5, {1, 2, 3, 4, 5, 6}, 1, ignore, nullptr); }},
      {"watchdog message", [] { ZIVWatchdogModelAPI::sharedInstance().setMessage(5, 4, {1, 2, 3}); }},
      {"watchdog interval", [] { ZIVWatchdogModelAPI::sharedInstance().setInterval(5, 60, 10, ignore, nullptr); }},
  };
}

// The device id travels in the path; a model may also name it in the body.
constexpr const char* kPathKey = "DeviceID";

// The keys of `body` with a value that the request class leaves out when it
// is made from it.
std::vector<std::string> unreadKeys(const RIVOzavEndpointRow& row, const platform::Value& body) {
  // Each key that has a value but is not read back by the request class, in the body map's order.
  std::vector<std::string> unread;
  const auto* fields = body.asMap();
  // A body that is not a map, or an empty map, has no keys to lose, so nothing is reported.
  if (!fields || fields->empty()) return unread;
  // With no request class on the row, any non-null key other than DeviceID is counted as unread,
  // since nothing would read it.
  if (!row.requestClass) {
    for (const auto& [key, value] : *fields)
      if (!value.isNull() && key != kPathKey) unread.push_back(key);
    return unread;
  }
  // The request class is built from the JSON of the body, then turned back into a dictionary; any
  // key missing from that dictionary was dropped.
  auto request = RIVOzavBaseObject::initWithValues(row.requestClass(), platform::jsonFromValue(body));
  // If the request cannot be made, an empty object stands for what was read, so every non-null key
  // is reported.
  const platform::Json read = request ? request->asDictionary() : platform::Json::object();
  for (const auto& [key, value] : *fields)
    if (!value.isNull() && key != kPathKey && !read.contains(key)) unread.push_back(key);
  return unread;
}

class CloudKeysTest : public ModelTest {};

TEST_F(CloudKeysTest, EveryKeyAModelWritesIsReadByItsRequestClass) {
  auto cloud = std::make_shared<PathRecordingCloud>();
  // Bearer type 1 together with the fake endpoints routes every model message to the cloud.
  ModelBearer::sharedInstance().setBearerTypeSource([] { return 1; });
  ModelBearer::sharedInstance().setEndpoints(cloud);
  // The test clock starts at the action model's trigger epoch, so the action set call's epoch plus
  // 100 is a time in the future.
  platform::RunLoop::main().useTestClock(ActionModelApi::kTriggerEpoch);

  for (const Operation& operation : everyOperation()) {
    SCOPED_TRACE(operation.name);
    // Counts taken before the send let the loops below look only at calls made by this operation.
    const size_t calls = cloud->calls.size(), paths = cloud->paths.size();
    operation.send();
    // Each operation must make at least one model call or path call, or it never reached the
    // cloud.
    EXPECT_GT(cloud->calls.size() + cloud->paths.size(), calls + paths) << "nothing went to the cloud";
    for (size_t i = calls; i < cloud->calls.size(); ++i) {
      const RestModelCall& call = cloud->calls[i].call;
      // The model and message name pick the endpoint row; a missing row means no request class
      // exists to check against.
      const RIVOzavEndpointRow* row = RIVOzavModelEndpoint::rowForMessage(call.model, call.message);
      ASSERT_TRUE(row) << "no endpoint carries " << call.model << " " << call.message;
      // An empty list means every key written into the body survives its request class.
      EXPECT_EQ(unreadKeys(*row, call.body), std::vector<std::string>{}) << call.model << " " << call.message;
    }
    for (size_t i = paths; i < cloud->paths.size(); ++i) {
      const RestPathCall& call = cloud->paths[i];
      // Fetching opcode messages is a query with no body, so there is no key to check.
      if (call.operation == RestPathCall::Operation::FetchOpcodeMessages) continue;  // a query, no body
      // Issue-opcode calls check against the opcode management endpoint; all other path calls here
      // are register-for-response calls on the config endpoint.
      const auto& row = call.operation == RestPathCall::Operation::IssueOpcode
                            ? RIVOzavModelEndpoint::row("RIVOzavOpcodeManagementApi", "issueOpcode")
                            : RIVOzavModelEndpoint::row("RIVOzavMeshConfigModelApi", "registerForReponseOpcode");
      EXPECT_EQ(unreadKeys(row, call.body), std::vector<std::string>{}) << row.endpoint << " " << row.operation;
    }
  }
}

}  // namespace
}  // namespace models_test
