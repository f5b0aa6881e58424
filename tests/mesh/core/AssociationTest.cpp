// Association of a simulated device through a simulated bridge, as a
// script on the test clock: the exchange, its progress and completion, the
// new node switched with the new key, and the ways it fails (a wrong
// authorisation code, a silent device, an unsupported algorithm, a public
// key off the curve).
#include <gtest/gtest.h>

#include <map>

#include "AssociationFixture.hpp"
#include "TestPowerModel.hpp"
#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "mesh/core/MeshError.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

class AssociationTest : public AssociationFixture {};

TEST_F(AssociationTest, DeviceJoinsTheNetworkAndIsSwitchedWithTheNewKey) {
  buildMesh();
  addDevice();
  auto outcome = associate(code);
  ASSERT_TRUE(outcome->requestId.has_value());
  runFor(1.5);

  // Both ends hold the same id, DHM key and network key.
  ASSERT_EQ(outcome->deviceId, std::optional<uint16_t>(0x8001));
  ASSERT_TRUE(device->isAssociated());
  EXPECT_EQ(device->deviceId(), 0x8001);
  EXPECT_EQ(outcome->dhmKey, device->dhmKey());
  EXPECT_EQ(outcome->dhmKey.size(), 24u);
  EXPECT_EQ(device->networkKey(), DIZDeviceManager::sharedInstance().getNetworkKeyHash());
  EXPECT_TRUE(outcome->failures.empty());
  // The progress block hears 1 to 6 and then 7; the delegates 1 to 6 and then 0.
  EXPECT_EQ(outcome->steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(reports.registrySteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(reports.associated, (std::vector<uint16_t>{0x8001}));
  EXPECT_EQ(device->heard(), (std::vector<uint8_t>{2, 4, 4, 4, 4, 4, 4, 6, 8, 10, 12, 12}));
  auto record = DIZDeviceManager::sharedInstance().deviceByDeviceId(0x8001);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->getAssociationStatus(), DIZDevice::kAssociated);
  EXPECT_FALSE(record->hasRetryTimer());
  EXPECT_FALSE(ZUZozevApi::sharedInstance().hasSuccessBlock(*outcome->requestId));

  // The new node opens and answers packets sealed with the network key.
  TestPowerModel::addToRegistry();
  std::optional<uint8_t> state;
  TestPowerModel::sharedInstance().setPowerState(0x8001, 1, [&](uint16_t, uint8_t s) { state = s; }, nullptr);
  runFor(1.0);
  ASSERT_NE(device->node(), nullptr);
  EXPECT_EQ(device->node()->powerState(), 1);
  EXPECT_EQ(state, std::optional<uint8_t>(1));
  runFor(20);  // nothing is left running
  EXPECT_TRUE(outcome->failures.empty());
  EXPECT_TRUE(reports.timeouts.empty());
}

TEST_F(AssociationTest, SilentDeviceFailsAfterSixResendsTwoSecondsApart) {
  buildMesh();
  addDevice();
  device->setFault(sim::SimUnassociatedDevice::Fault::Silent);
  bridge->clearWrites();
  auto outcome = associate(code);
  runFor(13.9);
  EXPECT_TRUE(outcome->failures.empty());
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 7u);  // sent at 0, resent at 2, 4 ... 12 s
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i][0], 2);
    EXPECT_EQ(frames[i][frames[i].size() - 10], i) << "the MSN rises with each resend";
  }
  runFor(0.2);
  ASSERT_EQ(outcome->failures.size(), 1u);
  EXPECT_EQ(outcome->failures[0].domain, "did.avo.dizi");
  EXPECT_EQ(outcome->failures[0].code, 1000);
  EXPECT_EQ(outcome->failures[0].userInfo, (platform::Value::Map{{"MeshRequestId", *outcome->requestId}}));
  EXPECT_EQ(reports.timeouts, (std::vector<std::optional<int>>{outcome->requestId}));
  EXPECT_EQ(outcome->steps, (std::vector<int>{1}));
  EXPECT_FALSE(ZUZozevApi::sharedInstance().failureBlock(*outcome->requestId));
  EXPECT_TRUE(DAVEDE::sharedInstance().scannerSubcribers().empty());
}

TEST_F(AssociationTest, WrongAuthorisationCodeGetsNoRandomAndFails) {
  buildMesh();
  addDevice();
  auto outcome = associate(Bytes{8, 7, 6, 5, 4, 3, 2, 1});
  runFor(1.0);
  EXPECT_EQ(outcome->steps, (std::vector<int>{1, 2, 3, 4}));  // stuck waiting for the random
  runFor(14.0);
  ASSERT_EQ(outcome->failures.size(), 1u);
  EXPECT_EQ(outcome->failures[0].code, 1000);
  EXPECT_EQ(std::count(device->heard().begin(), device->heard().end(), 8), 7);
  EXPECT_FALSE(device->isAssociated());
  EXPECT_TRUE(device->dhmKey().empty());
  EXPECT_FALSE(outcome->deviceId.has_value());
}

TEST_F(AssociationTest, DeviceConfirmationThatDoesNotCheckOutIsNotAnswered) {
  buildMesh();
  addDevice();
  device->setFault(sim::SimUnassociatedDevice::Fault::WrongConfirmation);
  auto outcome = associate(code);
  runFor(1.0);
  EXPECT_EQ(outcome->steps, (std::vector<int>{1, 2, 3, 4}));
  // The random request goes out once and is resent; no device id follows.
  EXPECT_EQ(std::count(device->heard().begin(), device->heard().end(), 10), 0);
  runFor(14.0);
  ASSERT_EQ(outcome->failures.size(), 1u);
  EXPECT_FALSE(device->isAssociated());
}

TEST_F(AssociationTest, UnsupportedAlgorithmCancelsAndTheRequestRunsOut) {
  buildMesh();
  addDevice();
  device->setFault(sim::SimUnassociatedDevice::Fault::UnsupportedAlgorithm);
  auto outcome = associate(code);
  runFor(1.0);
  std::shared_ptr<DIZDevice> record;
  for (const auto& d : DIZDeviceManager::sharedInstance().devices())
    if (d->deviceHash() == device->deviceHash()) record = d;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->associationMachineState(), DIZDevice::kStateCancelled);
  EXPECT_EQ(record->getAssociationStatus(), DIZDevice::kCancelled);
  EXPECT_EQ(outcome->steps, (std::vector<int>{1}));  // no report for the refusal
  runFor(14.0);
  ASSERT_EQ(outcome->failures.size(), 1u);
  EXPECT_EQ(outcome->failures[0].code, 1000);
  EXPECT_EQ(record->associationMachineState(), 0);  // it can be started again
}

TEST_F(AssociationTest, WithoutTheConstantsTheAssociationIsRefusedAtOnce) {
  // Read on first use: a file that is not there leaves them unloaded.
  ASSERT_FALSE(platform::ResettableSingleton<MaspConstants>::exists());
  platform::Settings::set(MaspConstants::kFileSetting, "/nonexistent/MeshAssociation.json");
  buildMesh();
  addDevice();
  bridge->clearWrites();
  auto outcome = associate(code);
  EXPECT_FALSE(outcome->requestId);
  ASSERT_EQ(outcome->failures.size(), 1u);  // before the call returned
  EXPECT_EQ(outcome->failures[0].domain, "did.avo.dizi");
  EXPECT_EQ(outcome->failures[0].code, kMeshErrorAssociationStart);
  runFor(20);
  EXPECT_EQ(outcome->failures.size(), 1u);
  EXPECT_TRUE(outcome->steps.empty());
  EXPECT_TRUE(reports.registrySteps.empty());
  EXPECT_TRUE(bridge->packetsFromPhone().empty());
  EXPECT_FALSE(device->isAssociated());
}

// The device side played by hand: the frames a device would send, fed to the
// registry as the transport hands them over (uncloaked, MAC and TTL kept).
class ScriptedAssociationTest : public AssociationFixture {
 protected:
  static Bytes frameOf(const std::optional<Bytes>& sealed) {
    Bytes frame = *DIZMASP::xorPayload(*sealed);
    frame.push_back(255);
    return frame;
  }
  void feed(const std::optional<Bytes>& sealed) { DIZDeviceManager::sharedInstance().processMasp(frameOf(sealed)); }

  // Plays the device up to its random response with the 48-byte public key
  // `key` (Y · X, little-endian halves) and no authorisation code.
  void playDevice(const Bytes& hash, const Bytes& key) {
    feed(DIZEncodePacket::maspAssociationResponse(hash, 1));
    for (uint8_t part = 0; part < 6; ++part) feed(DIZEncodePacket::maspPublicKeyResponsePacket(hash, key, part));
    const Bytes random(8, 0x5A);
    auto value = DIZMASP::challengeResponseAlgorithm(platform::ByteView(key).first(24),
                                                     platform::ByteView(key).subspan(24), Bytes(8, 0), random, false,
                                                     1, 0);
    feed(DIZEncodePacket::maspConfirmationResponse(hash, DIZUtils::reverseData(*value)));
    feed(DIZEncodePacket::maspRandomResponse(hash, random));
  }
};

TEST_F(ScriptedAssociationTest, DevicePublicKeyMustBeAPointOfTheCurve) {
  buildMesh();
  ECMATH::Number d{}, x{}, y{};
  ASSERT_TRUE(ECMATH::mathMakeKeyPair(d, x, y));
  Bytes valid(y.begin(), y.end());
  valid.insert(valid.end(), x.begin(), x.end());
  Bytes offCurve = valid;
  offCurve[0] ^= 0x01;
  struct Case {
    const char* name;
    Bytes key;
    bool accepted;
  };
  const Case cases[] = {{"a point of the curve", valid, true},
                        {"a point off the curve", offCurve, false},
                        {"zero coordinates", Bytes(48, 0), false}};
  uint16_t id = 0x0040;
  std::map<uint16_t, std::vector<platform::Error>> failuresOf;
  for (const auto& c : cases) {
    const Bytes hash = {0x12, 0x34, 0x56, static_cast<uint8_t>(id)};
    auto& failures = failuresOf[id];
    MeshServiceApi::sharedInstance().associateDevice(hash, std::nullopt, id, nullptr, nullptr,
                                                     [&failures](const platform::Error& e) { failures.push_back(e); });
    playDevice(hash, c.key);
    auto record = DIZDeviceManager::sharedInstance().deviceByDeviceId(id);
    if (c.accepted) {
      ASSERT_TRUE(record) << c.name;
      EXPECT_EQ(record->associationMachineState(), 5) << c.name;
      EXPECT_NE(record->sharedSecretX(), Bytes(24, 0)) << c.name;
      // The device-id distribution is resent every 6 s.
      bridge->clearWrites();
      runFor(5.9);
      EXPECT_TRUE(maspFromPhone().empty()) << c.name;
      runFor(0.2);
      ASSERT_EQ(maspFromPhone().size(), 1u) << c.name;
      EXPECT_EQ(maspFromPhone()[0][0], 10) << c.name;
    } else {
      ASSERT_EQ(failures.size(), 1u) << c.name;
      EXPECT_EQ(failures[0].code, 1000) << c.name;
      EXPECT_FALSE(record) << c.name << ": never known by its id";
      for (const auto& r : DIZDeviceManager::sharedInstance().devices())
        if (r->deviceHash() == hash) {
          EXPECT_EQ(r->sharedSecretX(), Bytes(24, 0)) << c.name << ": no key is left";
          EXPECT_EQ(r->associationMachineState(), 0) << c.name;
          EXPECT_FALSE(r->hasRetryTimer()) << c.name;
        }
    }
    ++id;
  }
}

TEST_F(ScriptedAssociationTest, OtherPublicKeyPartMakesTheAwaitedPartBeAskedAgain) {
  buildMesh();
  const Bytes hash = {0x01, 0x02, 0x03, 0x04};
  MeshServiceApi::sharedInstance().associateDevice(hash, std::nullopt, 0x0050, nullptr, nullptr, nullptr);
  feed(DIZEncodePacket::maspAssociationResponse(hash, 0));  // RC1: algorithm byte 0
  runFor(1.0);
  bridge->clearWrites();
  feed(DIZEncodePacket::maspPublicKeyResponsePacket(hash, Bytes(48, 9), 3));
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][0], 4);
  EXPECT_EQ(frames[0][5], 0) << "part 0 again";
  EXPECT_EQ(frames[0][frames[0].size() - 10], 0) << "with MSN 0";
  // A frame for another device changes nothing.
  feed(DIZEncodePacket::maspPublicKeyResponsePacket(Bytes{9, 9, 9, 9}, Bytes(48, 9), 0));
  EXPECT_EQ(maspFromPhone().size(), 1u);
}

}  // namespace
}  // namespace mesh_test
