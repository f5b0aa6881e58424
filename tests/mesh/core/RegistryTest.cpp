// The device registry: counters, keys, device records, the response router
// with its model registry and TID set, and the reports to the service's
// delegates.
#include <gtest/gtest.h>

#include <fstream>

#include "RecordingModel.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"
#include "support/CapturedLog.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

// Records what each report carries, so tests can count reports per delegate and check their order.
struct RecordingDelegate : MeshServiceApiDelegate {
  std::vector<std::optional<int>> timeouts;
  std::vector<Bytes> discovered;
  std::vector<uint16_t> associated;
  std::vector<uint32_t> appearances;
  void didTimeoutMessage(std::optional<int> id) override { timeouts.push_back(id); }
  void didDiscoverDevice(const Bytes& uuid, std::optional<int>) override { discovered.push_back(uuid); }
  void didAssociateDevice(uint16_t id, const Bytes&, const Bytes&, std::optional<int>) override { associated.push_back(id); }
  void didUpdateAppearance(const Bytes&, uint32_t appearance, const Bytes&) override { appearances.push_back(appearance); }
};

class RegistryTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    // TearDown puts the default log sink back with restoreDefault.
    MeshLog::setSink(nullptr);
  }
  void TearDown() override {
    // Delegates are test locals held by the shared service as pointers, so they must be removed
    // before they go out of scope.
    for (auto* d : MeshServiceApi::sharedInstance().delegates()) MeshServiceApi::sharedInstance().removeDelegate(d);
    razad_test::AppTest::TearDown();
    MeshLog::restoreDefault();
  }
  DIZDeviceManager& registry() { return DIZDeviceManager::sharedInstance(); }
  RecordingModels models;
};

// The counter keeps eight bits: ids start at 1, reach 255, then 0 is handed out before 1 comes
// again.
TEST_F(RegistryTest, RequestIdsRunFromOneAndWrapToZero) {
  std::vector<int> ids;
  for (int i = 0; i < 257; ++i) ids.push_back(registry().getMeshRequestId());
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[254], 255);
  EXPECT_EQ(ids[255], 0);
  EXPECT_EQ(ids[256], 1);
  registry().setMeshRequestId(0x1FE);  // the low 8 bits count
  // Only 0xFE is stored, and each call returns the stored value plus one, giving 0xFF.
  EXPECT_EQ(registry().getMeshRequestId(), 0xFF);
}

// Ids given by the registry start at 0x8001; an explicit id, 0x0042, is used as it is and does not
// move the counter, so C still gets 0x8002.
TEST_F(RegistryTest, NewDevicesGetTheNextFreeId) {
  Bytes hashA{0x11, 0x11, 0x11, 0x11}, hashB{0x22, 0x22, 0x22, 0x22}, hashC{0x33, 0x33, 0x33, 0x33};
  ASSERT_TRUE(registry().associateDevice(hashA, std::nullopt, std::nullopt));
  registry().associateDevice(hashB, std::nullopt, 0x0042);
  registry().associateDevice(hashC, std::nullopt, std::nullopt);
  auto devices = registry().devices();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0]->getNumber(), 0x8001);
  EXPECT_EQ(devices[1]->getNumber(), 0x0042);
  EXPECT_EQ(devices[2]->getNumber(), 0x8002);
  // A new record starts out associating and keeps the request id drawn for it, here the first, 1.
  EXPECT_EQ(devices[0]->getAssociationStatus(), DIZDevice::kAssociating);
  EXPECT_EQ(devices[0]->meshRequestId(), 1);
}

TEST_F(RegistryTest, NextIdSkipsAllDevicesTheOwnAddressAndIdsInUse) {
  auto next = [&](uint8_t tag) {
    registry().associateDevice(Bytes{tag, tag, tag, tag}, std::nullopt, std::nullopt);
    return registry().devices().back()->getNumber();
  };
  // setDeviceIDNumber sets the first id tried, so 0xFFFF itself is given, and the next one wraps
  // to 1, skipping 0.
  registry().setDeviceIDNumber(0xFFFF);
  EXPECT_EQ(next(1), 0xFFFF);
  EXPECT_EQ(next(2), 0x0001);  // not 0
  registry().setDeviceIDNumber(0x8000);
  EXPECT_EQ(next(3), 0x8001);  // not the phone's own source id
  DAVEDE::sharedInstance().setHostId(0x0100);
  // 0x00FF is taken by a placeholder record and 0x0100 is the host id, so the first free id is
  // 0x0101.
  registry().setDeviceIDNumber(0x00FF);
  registry().getDeviceFromId(DIZDeviceManager::DeviceKey{0x00FFLL});  // known by id
  EXPECT_EQ(next(4), 0x0101);
}

TEST_F(RegistryTest, AssociationFailsWhenNoIdIsFree) {
  // Every id but one is taken; the last association takes it.
  for (long long id = 1; id <= 0xFFFF; ++id)
    if (id != 0x8000 && id != 0x1234) registry().deviceByDeviceIdLookupUpdate(id, std::make_shared<DIZDevice>());
  EXPECT_TRUE(registry().associateDevice(Bytes{1, 1, 1, 1}, std::nullopt, std::nullopt).has_value());
  EXPECT_EQ(registry().devices().back()->getNumber(), 0x1234);
  // With no id left the association gives nullopt rather than reusing an id.
  EXPECT_FALSE(registry().associateDevice(Bytes{2, 2, 2, 2}, std::nullopt, std::nullopt).has_value());
}

TEST_F(RegistryTest, KeysAndIv) {
  auto empty = DIZMASP::sha256OfNetworkKey("");
  // A fresh registry holds the hash of the empty pass phrase and an IV of eight zero bytes.
  EXPECT_EQ(registry().getNetworkKeyHash(), *empty);
  EXPECT_EQ(registry().networkIv(), Bytes(8, 0));

  ASSERT_TRUE(registry().setNetworkKeyFromString("pass phrase"));
  Bytes key = *DIZMASP::sha256OfNetworkKey("pass phrase");
  EXPECT_EQ(registry().getNetworkKeyHash(), key);
  EXPECT_EQ(registry().getReverseNetworkKeyHash(), Bytes(key.rbegin(), key.rend()));
  EXPECT_EQ(registry().getNetworkKey(), "pass phrase");

  Bytes raw(16);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i);
  // A raw 16-byte key replaces the key itself, forward and reversed, but not the pass phrase text;
  // 15 bytes are refused.
  ASSERT_TRUE(registry().setNetworkKey(raw));
  EXPECT_EQ(registry().getNetworkKey(), "pass phrase");  // the pass phrase stays
  EXPECT_EQ(registry().getReverseNetworkKeyHash(), Bytes(raw.rbegin(), raw.rend()));
  EXPECT_FALSE(registry().setNetworkKey(Bytes(15, 1)));
  // A long pass phrase gets the key every phone of the home derives for it.
  EXPECT_TRUE(registry().setNetworkKeyFromString(std::string(252, 'x')));
  EXPECT_EQ(registry().getNetworkKeyHash(), *DIZMASP::sha256OfNetworkKey(std::string(252, 'x')));
  // A sign-out lets the pass phrase go and the key made from it, in both
  // forms, overwritten where they stood: the key is the empty pass phrase's
  // again, as at creation, until another is set.
  const uint8_t* keyBytes = registry().getNetworkKeyHash().data();
  const uint8_t* reversedBytes = registry().getReverseNetworkKeyHash().data();
  registry().forgetNetworkPassPhrase();
  EXPECT_EQ(registry().getNetworkKey(), "");
  EXPECT_EQ(registry().getNetworkKeyHash(), *empty);
  EXPECT_EQ(registry().getReverseNetworkKeyHash(), Bytes(empty->rbegin(), empty->rend()));
  EXPECT_EQ(registry().getNetworkKeyHash().data(), keyBytes);
  EXPECT_EQ(registry().getReverseNetworkKeyHash().data(), reversedBytes);
  ASSERT_TRUE(registry().setNetworkKeyFromString("pass phrase"));
  EXPECT_EQ(registry().getNetworkKeyHash(), key);
  EXPECT_EQ(registry().getNetworkKeyHash().data(), keyBytes);

  // The IV must be exactly eight bytes; a refused one leaves the old IV as it was.
  EXPECT_FALSE(registry().setNetworkIv(Bytes(7, 1)));
  EXPECT_FALSE(registry().setNetworkIv(Bytes(16, 1)));
  EXPECT_EQ(registry().networkIv(), Bytes(8, 0));
  EXPECT_TRUE(registry().setNetworkIv(Bytes(8, 9)));
  EXPECT_EQ(registry().networkIv(), Bytes(8, 9));
}

TEST_F(RegistryTest, RetrySettings) {
  // Retries default to 6 at 2 seconds; the interval is set in milliseconds and read in seconds, so
  // 750 reads 0.75.
  EXPECT_EQ(registry().getMtlRetries(), 6);
  EXPECT_DOUBLE_EQ(registry().getMtlRetryInterval(), 2.0);
  registry().setMeshRetries(0);
  registry().setMeshRetryInterval(750);
  EXPECT_EQ(registry().getMtlRetries(), 0);
  EXPECT_DOUBLE_EQ(registry().getMtlRetryInterval(), 0.75);
  // Setting the host id through the registry changes the DAVEDE host id.
  registry().setHostIdNumber(0x8123);
  EXPECT_EQ(DAVEDE::sharedInstance().getHostId(), 0x8123);
}

TEST_F(RegistryTest, RouterHandsRepliesToTheModelThatClaimedTheOpcode) {
  auto& power = models.add("PowerModelApi", {0x8905});
  auto& action = models.add("ActionModelApi", {0x50, 0x51, 0x52, 0x53, 0x55, 0x56});
  auto& extension = models.addDefault("ExtensionModelApi", {0xEF10, 0xEF11});
  // The first two bytes give the device id, low byte first (0x2211); bytes 2 and 3 are skipped,
  // and the model gets the packet from the opcode on.
  registry().putMcpResponse(Bytes{0x11, 0x22, 0x33, 0x44, 0x89, 0x05, 0x01, 0x07});
  ASSERT_EQ(power.replies.size(), 1u);
  EXPECT_EQ(power.replies[0].payload, (Bytes{0x89, 0x05, 0x01, 0x07}));
  EXPECT_EQ(power.replies[0].deviceId, 0x2211);
  // A single opcode byte, 0x56, reaches the model that claimed it.
  registry().putMcpResponse(Bytes{1, 0, 0, 0x80, 0x56, 0x02});
  EXPECT_EQ(action.replies.size(), 1u);
  // Unclaimed opcodes, 0x54 among them, go to the default model, as does its own 0xEF11.
  for (Bytes opcode : {Bytes{0x8A, 0x0A}, Bytes{0x80, 0x00}, Bytes{0x54}, Bytes{0xEF, 0x11}}) {
    Bytes packet{1, 0, 0, 0x80};
    packet.insert(packet.end(), opcode.begin(), opcode.end());
    registry().putMcpResponse(packet);
  }
  EXPECT_EQ(extension.replies.size(), 4u);
  EXPECT_EQ(power.replies.size(), 1u);
  // An opcode already claimed, 0x8905, cannot be claimed again by another model.
  EXPECT_THROW(models.add("LightModelApi", {0x8A08, 0x8905}), std::logic_error);
}

TEST_F(RegistryTest, WithoutAnExtensionModelUnclaimedRepliesAreDropped) {
  auto& power = models.add("PowerModelApi", {0x8905});
  // With no default model set, a reply with an unclaimed opcode reaches no model.
  registry().putMcpResponse(Bytes{1, 0, 0, 0x80, 0x54, 0x00});
  EXPECT_TRUE(power.replies.empty());
}

TEST_F(RegistryTest, QueuedRepliesAreRoutedOnePerTick) {
  auto& power = models.add("PowerModelApi", {0x8905});
  registry().pendingMcpReponses().push_back(Bytes{1, 0, 0, 0x80, 0x89, 0x05, 0x01, 0x01});
  registry().pendingMcpReponses().push_back(Bytes{2, 0, 0, 0x80, 0x89, 0x05, 0x01, 0x02});
  // Each half-second run routes one queued reply, in the order queued.
  runFor(0.5);
  EXPECT_EQ(power.replies.size(), 1u);
  runFor(0.5);
  EXPECT_EQ(power.replies.size(), 2u);
  EXPECT_TRUE(registry().pendingMcpReponses().empty());
}

TEST_F(RegistryTest, RepliesCarryingATid) {
  const uint32_t withTid[] = {0x02, 0x08, 0x0A, 0x0C, 0x0E, 0x11, 0x14, 0x21, 0x24, 0x28, 0x29,
                              0x31, 0x35, 0x42, 0x45, 0x50, 0x51, 0x53, 0x55, 0x63, 0x65, 0x6B,
                              0x77, 0x79, 0x7B, 0x8102, 0x8201, 0x8301, 0x8401, 0x8905, 0x8A08, 0x8A0D, 0xEF42};
  for (uint32_t op : withTid) EXPECT_TRUE(DIZDeviceManager::isOpcodeWithTid(op)) << std::hex << op;
  // Tuning statistics end with a signal strength, not a TID.
  const uint32_t without[] = {0xEF03, 0x00, 0x43, 0x46, 0x66, 0x67, 0x6D, 0x6F, 0xEF04, 0x8A09, 0x8A0E, 0x0289};
  for (uint32_t op : without) EXPECT_FALSE(DIZDeviceManager::isOpcodeWithTid(op)) << std::hex << op;
}

// A time-out runs the failure block filed under the request id at once, in whichever model holds
// it, and clears its success and async blocks; the delegates hear of it only after the run loop
// drains.
TEST_F(RegistryTest, TimeOutTellsDelegatesLaterAndTheFirstHolderAtOnce) {
  RecordingDelegate delegate;
  MeshServiceApi::sharedInstance().addDelegate(&delegate);
  auto& power = models.add("PowerModelApi", {0x8905});
  // A model the old fixed list left out: its failure blocks are searched too.
  auto& tuning = models.add("TuningModelApi", {0xEF03, 0xEF04});
  std::vector<platform::Error> errors;
  auto id = tuning.assignBlocks(std::function<void()>([] {}), [&](const platform::Error& e) { errors.push_back(e); });
  tuning.asynchBlocks()[ZUZozevApi::BlockKey{static_cast<long long>(*id)}] = std::function<void()>([] {});
  power.failureBlocks()[*id + 1] = [&](const platform::Error& e) { errors.push_back(e); };

  registry().didTimeoutMessage(*id, 0x0005);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].domain, "did.avo.dizi");
  EXPECT_EQ(errors[0].code, 1000);
  // The error carries the request id and, when given, the device id that failed.
  EXPECT_EQ(errors[0].userInfo, (platform::Value::Map{{"MeshRequestId", *id}, {"FailureDeviceId", 0x0005}}));
  EXPECT_FALSE(tuning.hasSuccessBlock(*id));
  EXPECT_TRUE(tuning.asynchBlocks().empty());
  EXPECT_TRUE(delegate.timeouts.empty());
  drain();
  EXPECT_EQ(delegate.timeouts, (std::vector<std::optional<int>>{*id}));

  // The block under the next id sits in another model; without a device id, the error's user info
  // holds the request id alone.
  registry().didTimeoutMessage(*id + 1, std::nullopt);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].userInfo, (platform::Value::Map{{"MeshRequestId", *id + 1}}));
  // Nobody holds a block: only the delegates hear of it.
  registry().didTimeoutMessage(77, std::nullopt);
  registry().didTimeoutMessage(std::nullopt, 3);
  drain();
  EXPECT_EQ(errors.size(), 2u);
  // Every time-out reaches the delegates, held block or not: four in all.
  EXPECT_EQ(delegate.timeouts.size(), 4u);
}

TEST_F(RegistryTest, KilledRequestFailsOnTheMainQueueWithoutTellingDelegates) {
  RecordingDelegate delegate;
  MeshServiceApi::sharedInstance().addDelegate(&delegate);
  auto& power = models.add("PowerModelApi", {0x8905});
  std::vector<platform::Error> errors;
  power.failureBlocks()[4] = [&](const platform::Error& e) { errors.push_back(e); };
  // Killing a request runs its failure block only on the next drain, removes it, and never reports
  // a time-out to delegates.
  registry().killMeshRequest(4);
  EXPECT_TRUE(errors.empty());
  drain();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].userInfo, (platform::Value::Map{{"MeshRequestId", 4}}));
  EXPECT_TRUE(power.failureBlocks().empty());
  EXPECT_TRUE(delegate.timeouts.empty());
}

TEST_F(RegistryTest, DiscoveryReportsEachAnnouncementPerDelegateAndKeepsOneRecord) {
  RecordingDelegate first, second;
  MeshServiceApi::sharedInstance().addDelegate(&first);
  MeshServiceApi::sharedInstance().addDelegate(&second);
  // Adding a delegate that is already there changes nothing, so each report reaches each delegate
  // once.
  MeshServiceApi::sharedInstance().addDelegate(&first);  // once only
  int blockCalls = 0;
  ZUZozevApi::sharedInstance().setUuidBlock([&](const Bytes&, std::optional<int>) { ++blockCalls; });
  Bytes uuid(16, 0x5A);
  registry().createDevice(uuid, -40);  // filter off: no report
  registry().setDiscoveryEnabled(true);
  // While discovery is on, every announcement is reported, even from a known UUID, yet the
  // registry keeps one record for it.
  registry().createDevice(uuid, -40);
  registry().createDevice(uuid, -41);
  drain();
  EXPECT_EQ(first.discovered.size(), 2u);
  EXPECT_EQ(second.discovered.size(), 2u);
  // The UUID block runs once for each delegate each report: two reports times two delegates.
  EXPECT_EQ(blockCalls, 4);  // once per delegate per report
  EXPECT_EQ(registry().devices().size(), 1u);
  EXPECT_EQ(first.discovered[0], uuid);
}

TEST_F(RegistryTest, DisassociatingDeviceThatAnnouncesItselfIsReplaced) {
  Bytes uuid(16, 0x21);
  registry().createDevice(uuid, std::nullopt);
  auto old = registry().devices().at(0);
  registry().createDevice(uuid, std::nullopt);
  EXPECT_EQ(registry().devices().at(0), old);  // untouched
  old->setIsDisassociating(true);
  old->setDeviceIdNumber(0x0009);
  // The old record is filed by id, put on the update list, and given a pending packet addressed to
  // device 9, low byte first.
  registry().deviceByDeviceIdLookupUpdate(0x0009LL, old);
  registry().addDeviceToUpdateList(old);
  DAVEDE::sharedInstance().createMCP(Bytes{0x09, 0x00, 0x89, 0x04}, 40, true);  // pending for device 9
  ASSERT_EQ(DAVEDE::sharedInstance().mtlRetryObjects().size(), 1u);
  // A disassociating record is replaced when it announces itself, dropping its id lookup, its
  // update-list entry and the retries for its id.
  registry().createDevice(uuid, std::nullopt);
  ASSERT_EQ(registry().devices().size(), 1u);
  EXPECT_NE(registry().devices()[0], old);
  EXPECT_EQ(registry().deviceByDeviceId(0x0009), nullptr);
  EXPECT_TRUE(registry().deviceUpdateList().empty());
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
}

TEST_F(RegistryTest, AssociationRepliesReachTheRecordOfTheirHash) {
  struct Recorder : DIZDevice {
    std::vector<Bytes> frames;
    void processMasp(const Bytes& frame) override { frames.push_back(frame); }
  };
  auto record = std::make_shared<Recorder>();
  registry().putDeviceHash(Bytes{0xD4, 0xC3, 0xB2, 0xA1}, record);
  // Bytes 1 to 4 of the frame hold the hash reversed against the stored key; a frame with an
  // unknown hash or too short to hold one is dropped.
  registry().processMasp(Bytes{0x03, 0xA1, 0xB2, 0xC3, 0xD4, 0x00});
  registry().processMasp(Bytes{0x03, 0x01, 0x02, 0x03, 0x04, 0x00});  // unknown hash
  registry().processMasp(Bytes{0x03, 0xA1, 0xB2, 0xC3});              // short
  ASSERT_EQ(record->frames.size(), 1u);
  EXPECT_EQ(record->frames[0][0], 0x03);
}

TEST_F(RegistryTest, PlaceholdersAndDeletion) {
  // Asking for an unknown id makes an associated placeholder record, filed by that id and returned
  // again on later asks.
  auto placeholder = registry().getDeviceFromId(0x0033LL);
  EXPECT_TRUE(placeholder->isAssociated());
  EXPECT_EQ(placeholder->getNumber(), 0x0033);
  EXPECT_EQ(registry().getDeviceFromId(0x0033LL), placeholder);
  EXPECT_EQ(registry().deviceByDeviceId(0x0033), placeholder);
  registry().deleteUnassociatedDevice(placeholder);  // associated: stays
  EXPECT_EQ(registry().devices().size(), 1u);
  auto fresh = registry().createDeviceWithHashAndAuthCode(Bytes{1, 2, 3, 4}, Bytes(8, 7));
  EXPECT_TRUE(fresh->isAuthCodeUsed());
  // A record made with a hash and an authorisation code is unassociated, so deleting it leaves
  // only the placeholder.
  registry().deleteUnassociatedDevice(fresh);
  EXPECT_EQ(registry().devices().size(), 1u);
  // Device 0 stands for all devices and is never associated.
  registry().createDevice0();
  EXPECT_EQ(registry().allDevices()->getNumber(), 0);
  EXPECT_FALSE(registry().allDevices()->isAssociated());
}

TEST_F(RegistryTest, AssociationSuccessBlockRunsOnceAfterTheFirstDelegate) {
  std::vector<std::string> order;
  struct Named : MeshServiceApiDelegate {
    std::vector<std::string>* order;
    std::string name;
    void didAssociateDevice(uint16_t, const Bytes&, const Bytes&, std::optional<int>) override { order->push_back(name); }
  } a, b;
  a.order = b.order = &order;
  a.name = "a";
  b.name = "b";
  auto& base = ZUZozevApi::sharedInstance();
  // The success block is filed under request id 6 in the shared base model as an
  // AssociationSuccessBlock.
  base.successBlocks()[6] = std::any(DIZDeviceManager::AssociationSuccessBlock(
      [&](uint16_t, const Bytes&, const Bytes&, std::optional<int>) { order.push_back("block"); }));
  // No delegate: the block is not called.
  registry().didAssociateDevice(0x8001, Bytes(4, 1), Bytes(24, 2), 6);
  drain();
  EXPECT_TRUE(order.empty());
  MeshServiceApi::sharedInstance().addDelegate(&a);
  MeshServiceApi::sharedInstance().addDelegate(&b);
  registry().didAssociateDevice(0x8001, Bytes(4, 1), Bytes(24, 2), 6);
  drain();
  // The block runs after the first delegate and before the second, once, and is then removed.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "block", "b"}));
  EXPECT_FALSE(base.hasSuccessBlock(6));
}

TEST_F(RegistryTest, AppearanceGoesToDelegatesAndTheAppearanceBlock) {
  RecordingDelegate delegate;
  MeshServiceApi::sharedInstance().addDelegate(&delegate);
  std::vector<uint32_t> fromBlock;
  ZUZozevApi::sharedInstance().setAppearanceBlock(
      [&](const Bytes&, uint32_t appearance, const Bytes&) { fromBlock.push_back(appearance); });
  // An appearance report reaches every delegate and the appearance block, each with the same
  // value.
  registry().updateAppearance(Bytes(4, 1), 0x123456, Bytes(9, 'n'));
  drain();
  EXPECT_EQ(delegate.appearances, std::vector<uint32_t>{0x123456});
  EXPECT_EQ(fromBlock, std::vector<uint32_t>{0x123456});
}

TEST_F(RegistryTest, AttentionGoesToTheRegisteredAttentionModel) {
  std::vector<std::tuple<bool, int, uint16_t>> calls;
  ModelRegistry::sharedInstance().setAttentionHandler(
      [&](bool attract, int duration, uint16_t id) { calls.emplace_back(attract, duration, id); });
  // The attention request is passed unchanged to the registered handler at once, with no drain.
  registry().setAttention(true, 30, 0x0007);
  EXPECT_EQ(calls, (std::vector<std::tuple<bool, int, uint16_t>>{{true, 30, 0x0007}}));
}

TEST_F(RegistryTest, SensorActuatorTypesAreReadFromTheResourceWhenPresent) {
  // Without a resource file the types may be null, a map or an array, so only their kind is
  // checked.
  EXPECT_TRUE(registry().sensorActuatorTypes().isNull() || registry().sensorActuatorTypes().isMap() ||
              registry().sensorActuatorTypes().isArray());
  std::string dir = razad_test::makeTempDir();
  std::ofstream(dir + "/SensorActuatorTypes.json") << R"({"types":[{"id":1}]})";
  // The resource folder setting is read when the singletons are rebuilt, so a reset follows each
  // change of the file.
  platform::Settings::set("resources.dir", dir);
  platform::Singletons::resetAll();
  EXPECT_TRUE(registry().sensorActuatorTypes()["types"].isArray());
  // A file that cannot be used is named and not taken.
  for (const auto& [contents, problem] : {std::pair{"not json", "not JSON"}, std::pair{"[{\"id\":1}]", "not a JSON object"}}) {
    std::ofstream(dir + "/SensorActuatorTypes.json") << contents;
    platform::Singletons::resetAll();
    // The captured log gathers the resources lines, and each bad file yields exactly the one line
    // expected.
    razad_test::CapturedLog said("resources");
    EXPECT_TRUE(registry().sensorActuatorTypes().isNull()) << contents;
    EXPECT_EQ(said.lines(), std::vector<std::string>{"The resource \"SensorActuatorTypes.json\" at " + dir +
                                                     "/SensorActuatorTypes.json could not be used: " + problem +
                                                     ". Mend or replace it, or set RAZAD_RESOURCES to a folder that "
                                                     "holds a sound copy."});
  }
  // The temporary folder is removed so later tests do not read the last, bad file.
  razad_test::removeTree(dir);
}

}  // namespace
}  // namespace mesh_test
