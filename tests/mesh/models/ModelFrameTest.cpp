// The frame every model shares: the routing of reply opcodes to the models,
// request ids, delegates, the catalogue's message rows and the cloud bearer.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/ModelRegistry.hpp"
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
#include "mesh/models/LargeObjectTransferModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/ModelMessage.hpp"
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

// ModelTest already provides fresh singletons on the test clock, every model registered and the
// mesh log captured.
class ModelFrameTest : public ModelTest {};

TEST_F(ModelFrameTest, EveryReplyOpcodeOfTheRoutingTableReachesItsModel) {
  // One model interface and the reply opcodes the registry must route to it. One-byte and two-byte
  // opcodes share the same uint16_t key space.
  struct Row {
    std::vector<uint16_t> opcodes;
    ZUZozevApi* model;
  };
  // Twenty-three rows, one for each registered model.
  const std::vector<Row> rows = {
      {{0x04, 0x07, 0x08, 0x0A, 0x0C, 0x14}, &ConfigModelApi::sharedInstance()},
      {{0x0E, 0x10, 0x11}, &GroupModelApi::sharedInstance()},
      {{0x1A, 0xEF30}, &LargeObjectTransferModelApi::sharedInstance()},
      {{0x70, 0x71, 0x72, 0x73}, &DataModelApi::sharedInstance()},
      {{0x77}, &TimeModelApi::sharedInstance()},
      {{0x79, 0x7B}, &FirmwareModelApi::sharedInstance()},
      {{0x8102}, &BearerModelApi::sharedInstance()},
      {{0x8201}, &PingModelApi::sharedInstance()},
      {{0x8301}, &BatteryModelApi::sharedInstance()},
      {{0x8401}, &AttentionModelApi::sharedInstance()},
      {{0x8905}, &PowerModelApi::sharedInstance()},
      {{0x8A08, 0x8A09, 0x8A0D, 0x8A0E}, &LightModelApi::sharedInstance()},
      {{0x00, 0x01, 0x02}, &ZIVWatchdogModelAPI::sharedInstance()},
      {{0x21, 0x24, 0x28, 0x29}, &SensorModelApi::sharedInstance()},
      {{0x31, 0x34, 0x35}, &ActuatorModelApi::sharedInstance()},
      {{0x42, 0x43}, &AssetModelApi::sharedInstance()},
      {{0x45, 0x46}, &TrackerModelApi::sharedInstance()},
      {{0x50, 0x51, 0x52, 0x53, 0x55, 0x56}, &ActionModelApi::sharedInstance()},
      {{0x63, 0x65, 0x66, 0x67}, &BeaconModelApi::sharedInstance()},
      {{0xEF41, 0xEF42}, &ZIVDiagnosticModelAPI::sharedInstance()},
      // the extension model's own, and every opcode nobody claims
      {{0xEF10, 0xEF11, 0x61, 0x8000, 0xEF02}, &ExtensionModelApi::sharedInstance()},
      {{0xEF03, 0xEF04}, &TuningModelApi::sharedInstance()},
      {{0x6B, 0x6D, 0x6F}, &BeaconProxyModelApi::sharedInstance()},
  };
  auto& registry = ModelRegistry::sharedInstance();
  // The opcode is streamed in hex with a failed expectation, so the message names the opcode that
  // went astray.
  for (const auto& row : rows)
    for (uint16_t opcode : row.opcodes) EXPECT_EQ(registry.modelForOpcode(opcode), row.model) << std::hex << opcode;
  // Time-outs search the models in the core's order.
  std::vector<ZUZozevApi*> order = {
      &ActionModelApi::sharedInstance(),    &ActuatorModelApi::sharedInstance(), &AssetModelApi::sharedInstance(),
      &AttentionModelApi::sharedInstance(), &BatteryModelApi::sharedInstance(),  &BeaconModelApi::sharedInstance(),
      &BeaconProxyModelApi::sharedInstance(),
      &BearerModelApi::sharedInstance(),    &ConfigModelApi::sharedInstance(),   &DataModelApi::sharedInstance(),
      &ExtensionModelApi::sharedInstance(), &FirmwareModelApi::sharedInstance(), &GroupModelApi::sharedInstance(),
      &LargeObjectTransferModelApi::sharedInstance(), &LightModelApi::sharedInstance(),
      &PingModelApi::sharedInstance(),      &PowerModelApi::sharedInstance(),    &SensorModelApi::sharedInstance(),
      &TimeModelApi::sharedInstance(),      &TrackerModelApi::sharedInstance(),    &TuningModelApi::sharedInstance(),
      &ZIVDiagnosticModelAPI::sharedInstance(), &ZIVWatchdogModelAPI::sharedInstance()};
  // The registry's list must match exactly, entry for entry. The expected 23 models run
  // alphabetically by interface name.
  EXPECT_EQ(registry.models(), order);
  // SetUp has already registered the models once. The count staying at 23 shows that repeat
  // registration adds no duplicates.
  registerMeshModels();  // a second call changes nothing
  EXPECT_EQ(registry.models().size(), order.size());
}

TEST_F(ModelFrameTest, ReplyThroughTheRouterCompletesTheRequestThenTheDelegatesThenCleans) {
  // Writes through a pointer to the test's own vector, so success-block lines and delegate lines
  // interleave in one list.
  struct Recorder : PowerModelApiDelegate {
    std::vector<std::string>* events;
    void didGetPowerState(uint16_t, uint8_t state, std::optional<int> id) override {
      events->push_back("delegate " + std::to_string(state) + " " + std::to_string(id.value_or(-1)));
    }
  };
  std::vector<std::string> events;
  Recorder delegate;
  delegate.events = &events;
  auto& power = PowerModelApi::sharedInstance();
  power.addDelegate(&delegate);
  // If the second add were kept, "delegate 2 1" would appear twice in the expected events.
  power.addDelegate(&delegate);  // once only
  // First request on fresh singletons, so it gets id 1. It is reported to the success block as
  // "success 18 2", because 0x0012 is 18.
  auto id = power.setPowerState(0x0012, 1, [&](uint16_t device, uint8_t state) {
    events.push_back("success " + std::to_string(device) + " " + std::to_string(state));
  }, nullptr);
  ASSERT_EQ(id, 1);
  // Opcode 89 05, state 2, and a trailing 0x01 that matches request id 1. The success block fires
  // first, then the delegates with id 1.
  reply(0x0012, {0x89, 0x05, 0x02, 0x01});
  // State 3 now reaches only the delegates, because the success block was consumed by the first
  // reply.
  reply(0x0012, {0x89, 0x05, 0x03, 0x01});  // the same TID again: delegates only
  EXPECT_EQ(events, (std::vector<std::string>{"success 18 2", "delegate 2 1", "delegate 3 1"}));
  // The block was removed after its single call.
  EXPECT_FALSE(power.hasSuccessBlock(1));
}

TEST_F(ModelFrameTest, RequestIdsWrapAfter255AndADelegateRemovedDuringACallIsSkipped) {
  auto& power = PowerModelApi::sharedInstance();
  auto nothing = [](uint16_t, uint8_t) {};
  // The id of the first request is kept for comparison.
  auto first = power.getState(1, nothing, nullptr);
  // Ids repeat with a period of 256 requests: after 255 more, the next id is the first one again.
  for (int i = 0; i < 255; ++i) power.getState(1, nothing, nullptr);
  EXPECT_EQ(power.getState(1, nothing, nullptr), first);  // the 256th request after id 1 gets id 1

  // Removes the other delegate from inside its own callback, while the dispatch is still under
  // way.
  struct Remover : PowerModelApiDelegate {
    PowerModelApiDelegate* other = nullptr;
    int calls = 0;
    void didGetPowerState(uint16_t, uint8_t, std::optional<int>) override {
      ++calls;
      PowerModelApi::sharedInstance().removeDelegate(other);
    }
  };
  Remover a, b;
  a.other = &b;
  b.other = &a;
  power.addDelegate(&a);
  power.addDelegate(&b);
  // Only `a` runs. Delegates are called in the order they were added, and `b`, removed by `a`
  // mid-dispatch, is skipped rather than called.
  reply(1, {0x89, 0x05, 0x01, 0x99});
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
}

TEST_F(ModelFrameTest, CatalogueRowsBuildTheMessagesAndRefuseAWrongValueCount) {
  // Destination 0x0012 comes out little-endian as "12 00", the opcode big-endian as "89 01", and
  // the single value as one byte.
  EXPECT_EQ(mesh_models::buildModelMessage(0x8901, 0x0012, {1}), hex("12 00 89 01 01"));
  // An empty optional contributes no bytes. 0x1234 is written little-endian as "34 12".
  EXPECT_EQ(mesh_models::buildModelMessage(0x8A06, 0x0005, {0x1234, std::optional<int>{}}), hex("05 00 8A 06 34 12"));
  // A one-byte opcode is written as one byte, and 0x1FF keeps only its low byte, FF.
  EXPECT_EQ(mesh_models::buildModelMessage(0x0D, 0x0102, {0x1FF}), hex("02 01 0D FF"));
  // The row for 0x8901 needs one value; an empty list throws std::logic_error.
  EXPECT_THROW(mesh_models::buildModelMessage(0x8901, 1, {}), std::logic_error);
  EXPECT_THROW(mesh_models::buildModelMessage(0x8905, 1, {1}), std::logic_error);  // a reply has no row
}

TEST_F(ModelFrameTest, CloudBearerWithoutEndpointsFailsThroughTheFailureBlock) {
  // Cloud bearer selected, but with no endpoints registered.
  useCloud(false);
  auto id = PowerModelApi::sharedInstance().setPowerState(5, 1, nullptr, failure);
  // No request id is returned. The only report is one error through the failure block, whose
  // userInfo names the method and the bearer problem.
  EXPECT_FALSE(id.has_value());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].domain, "did.avo.dizi");
  EXPECT_EQ(failures[0].code, 1014);
  EXPECT_EQ(failures[0].userInfo.at("Power Model Method"), platform::Value("setPowerState"));
  EXPECT_EQ(failures[0].userInfo.at("bearer"), platform::Value("No cloud endpoint is registered for the mesh models"));
  // No "Tx" line was logged, so nothing reached the Bluetooth transport.
  EXPECT_TRUE(sent().empty());
}

TEST_F(ModelFrameTest, CloudCallCarriesTheIdentityAndEachCompletedElementReachesSuccessAndDelegates) {
  // With endpoints, the request becomes a recorded REST call instead of a transport message.
  auto cloud = useCloud();
  auto& power = PowerModelApi::sharedInstance();
  power.setRepeats(7);  // never read
  struct Recorder : PowerModelApiDelegate {
    std::vector<std::pair<uint8_t, int>> heard;
    void didGetPowerState(uint16_t, uint8_t state, std::optional<int> id) override { heard.emplace_back(state, *id); }
  } delegate;
  power.addDelegate(&delegate);
  std::vector<std::pair<uint16_t, uint8_t>> successes;
  auto id = power.setPowerState(0x0012, 1, [&](uint16_t d, uint8_t s) { successes.emplace_back(d, s); }, nullptr);
  EXPECT_EQ(id, 1);
  ASSERT_EQ(cloud->calls.size(), 1u);
  const RestModelCall& call = cloud->calls[0].call;
  // The destination appears in decimal (0x0012 is 18), followed by the model and message names.
  EXPECT_EQ(call.path(), "/tenants/tenant-1/sites/site-2/meshes/mesh-3/devices/18/models/power/messages/set_state");
  EXPECT_EQ(call.method, "POST");
  EXPECT_EQ(call.identity.applicationCode, "app-4");
  EXPECT_EQ(call.meshType, std::nullopt);
  EXPECT_EQ(call.multiple, 1);
  // The repeat count in the call stays 1 despite the setRepeats(7) above.
  EXPECT_EQ(call.repeats, 1);
  // `ack` is true for a set, false for a toggle, and absent for a get.
  EXPECT_EQ(call.ack, true);
  EXPECT_EQ(call.body, platform::Value(platform::Value::Map{{"State", 1}, {"DeviceID", 18}}));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& l) { return l == "Set Cloud Power. DeviceId=0012 State = 1"; }));
  // Completes with two elements. The second has a non-numeric State, which the success block
  // receives as 0. Both elements reach the delegates under REST id 1.
  cloud->complete("state", {platform::Value::Map{{"State", 1}}, platform::Value::Map{{"State", "x"}}});
  EXPECT_EQ(successes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x12, 1}, {0x12, 0}}));
  EXPECT_EQ(delegate.heard, (std::vector<std::pair<uint8_t, int>>{{1, 1}, {0, 1}}));
  EXPECT_TRUE(sent().empty());

  power.togglePowerState(3, nullptr, nullptr);
  EXPECT_EQ(cloud->calls.back().call.ack, false);
  power.getState(3);
  EXPECT_EQ(cloud->calls.back().call.ack, std::nullopt);
}

TEST_F(ModelFrameTest, CloudIdsNeverTouchBluetoothBlocksAndACloudTimeOutFailsOnlyItsOwnRequest) {
  ServiceTimeouts service;
  std::vector<platform::Error> bluetoothFailures, cloudFailures;
  // A Bluetooth request under id 1 ...
  auto bluetoothId = PowerModelApi::sharedInstance().getState(
      5, [](uint16_t, uint8_t) {}, [&](const platform::Error& e) { bluetoothFailures.push_back(e); });
  // Issued before the cloud is selected, so it goes over Bluetooth under id 1.
  ASSERT_EQ(bluetoothId, 1);
  // ... and a cloud request that gets REST id 1 too.
  auto cloud = useCloud();
  auto cloudId = PowerModelApi::sharedInstance().getState(
      5, [](uint16_t, uint8_t) {}, [&](const platform::Error& e) { cloudFailures.push_back(e); });
  ASSERT_EQ(cloudId, 1);
  // A "TimeOut" status becomes failure 1000 with FailureDeviceId 5, and mesh-service delegates
  // hear a time-out for id 1.
  cloud->calls[0].onResponse(1, platform::Value::Map{{"status", "TimeOut"}});
  drain();
  ASSERT_EQ(cloudFailures.size(), 1u);
  EXPECT_EQ(cloudFailures[0].code, 1000);
  EXPECT_EQ(cloudFailures[0].userInfo.at("FailureDeviceId"), platform::Value(5));
  EXPECT_EQ(service.timeouts, (std::vector<std::optional<int>>{1}));
  EXPECT_TRUE(bluetoothFailures.empty());
  // The Bluetooth request's success block under the same id 1 survives the cloud time-out.
  EXPECT_TRUE(PowerModelApi::sharedInstance().hasSuccessBlock(1));
  // A transport error reaches the cloud request's failure block.
  cloud->calls[0].onRequest(1, platform::Error("cloud", 500));
  EXPECT_EQ(cloudFailures.back().code, 500);
}

}  // namespace
}  // namespace models_test
