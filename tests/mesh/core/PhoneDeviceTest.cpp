// The phone as a mesh device: its advertisements, and its association by the
// provisioner machine of the same process, each frame the phone writes
// coming back to it as if heard from the air, and requests out of order.
#include <gtest/gtest.h>

#include "AssociationFixture.hpp"
#include "mesh/core/DIZPhoneDevice.hpp"
#include "mesh/core/MeshMaspReceiver.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

// Hands every association frame on the air back to the phone's dispatcher,
// past the transport's echo filter: the provisioner and the phone as a device
// then talk to each other in one process.
class Reflector : public sim::SimMeshMember {
 public:
  explicit Reflector(std::shared_ptr<sim::SimMeshAir> air) : air_(std::move(air)) { air_->join(this); }
  ~Reflector() override { air_->leave(this); }
  void receiveFromAir(const Bytes& packet) override {
    if (DIZMASP::isMasp(packet)) DIZMASP::newPacket(packet, false, platform::Value(), receiver_);
  }

 private:
  std::shared_ptr<sim::SimMeshAir> air_;
  MeshMaspReceiver receiver_;
};

class PhoneDeviceTest : public AssociationFixture {
 protected:
  DIZPhoneDevice& phone() { return DIZPhoneDevice::sharedInstance(); }
  static Bytes frameOf(const std::optional<Bytes>& sealed) {
    Bytes frame = *DIZMASP::xorPayload(*sealed);
    frame.push_back(255);
    return frame;
  }
};

TEST_F(PhoneDeviceTest, ProvisionerAndPhoneAgreeOnIdKeyAndDhmKey) {
  buildMesh();
  Reflector reflector(air);
  const Bytes uuid = uuidOf(0x61);
  std::optional<uint16_t> phoneId;
  Bytes phoneKey, phoneDhm;
  std::vector<int> phoneSteps;
  auto selfId = MeshServiceApi::sharedInstance().advertiseForAssociation(
      uuid, code, 0x000601, "Phone",
      [&](uint16_t id, const Bytes&, const Bytes& key, const Bytes& dhm, std::optional<int>) {
        phoneId = id;
        phoneKey = key;
        phoneDhm = dhm;
      },
      [&](const Bytes&, int steps, int total, std::optional<int>) {
        EXPECT_EQ(total, 13);
        phoneSteps.push_back(steps);
      },
      nullptr);
  ASSERT_TRUE(selfId.has_value());

  std::optional<uint16_t> givenId;
  Bytes dhm;
  auto requestId = MeshServiceApi::sharedInstance().associateDevice(
      MeshServiceApi::sharedInstance().getDeviceHashFromUuid(uuid), code, std::nullopt,
      [&](uint16_t id, const Bytes&, const Bytes& key, std::optional<int>) {
        givenId = id;
        dhm = key;
      },
      nullptr, nullptr);
  ASSERT_TRUE(requestId.has_value());
  runFor(1.5);

  ASSERT_TRUE(givenId.has_value());
  ASSERT_TRUE(phoneId.has_value());
  EXPECT_EQ(*phoneId, *givenId);
  EXPECT_EQ(phoneDhm, dhm);
  EXPECT_EQ(phoneKey, DIZDeviceManager::sharedInstance().getNetworkKeyHash());
  EXPECT_TRUE(phone().associationFinished());
  EXPECT_FALSE(phone().isAdvertising());
  // 1 at the start, then one per request (1 + 1 + 6 + 1 + 1 + 1 + 2 = 13);
  // the finish removes the block before the thirteenth report.
  EXPECT_EQ(phoneSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_FALSE(ZUZozevApi::sharedInstance().hasSuccessBlock(*selfId));
}

TEST_F(PhoneDeviceTest, AdvertisesAppearanceThenUuidEveryThreeSeconds) {
  buildMesh();
  bridge->clearWrites();
  const Bytes uuid = uuidOf(0x10);
  ASSERT_TRUE(MeshServiceApi::sharedInstance().advertiseForAssociation(uuid, std::nullopt, 0x030201, "Phone", nullptr,
                                                                       nullptr, nullptr));
  runFor(2.9);
  ASSERT_EQ(maspFromPhone().size(), 1u);
  runFor(0.2);
  runFor(3.0);
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0][0], 0);
  EXPECT_EQ(frames[1][0], 1);
  EXPECT_EQ(frames[2][0], 0);
  EXPECT_EQ(Bytes(frames[0].begin() + 5, frames[0].begin() + 8), Bytes({0x01, 0x02, 0x03}));
  EXPECT_EQ(Bytes(frames[0].begin() + 8, frames[0].begin() + 17), Bytes({'P', 'h', 'o', 'n', 'e', 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(frames[1].begin() + 1, frames[1].begin() + 17), DIZMASP::reverseData(uuid));
  EXPECT_EQ(frames[0][17], 1);  // each transmission one MSN higher
  EXPECT_EQ(frames[2][17], 2);
  MeshServiceApi::sharedInstance().stopAdvertisingForAssociation();
  runFor(10);
  EXPECT_EQ(maspFromPhone().size(), 3u);
}

TEST_F(PhoneDeviceTest, DeviceIdAndNetworkKeyOutOfOrderAreIgnored) {
  buildMesh();
  const Bytes uuid = uuidOf(0x33);
  bool finished = false;
  MeshServiceApi::sharedInstance().advertiseForAssociation(
      uuid, std::nullopt, 1, "P", [&](uint16_t, const Bytes&, const Bytes&, const Bytes&, std::optional<int>) { finished = true; },
      nullptr, nullptr);
  const Bytes hash = phone().deviceHash();
  bridge->clearWrites();
  // A network key and a device id before any verified random exchange.
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspKeyDistribution(hash, Bytes(16, 0xAA), 0)));
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspKeyDistribution(hash, Bytes(16, 0xAA), 1)));
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspIdDistribution(hash, 0x0101, Bytes(24, 0))));
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspKeyDistribution(hash, Bytes(16, 0xAA), 0)));
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspKeyDistribution(hash, Bytes(16, 0xAA), 1)));
  EXPECT_FALSE(finished);
  EXPECT_FALSE(phone().associationFinished());
  EXPECT_TRUE(phone().givenNetworkKey().empty());
  EXPECT_EQ(phone().givenDeviceId(), 0);
  EXPECT_TRUE(maspFromPhone().empty()) << "nothing answered";
  EXPECT_FALSE(phone().hasResendTimer());
  // A request for another device changes nothing.
  const int steps = phone().stepsCompleted();
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspAssociationRequestPacket(0, Bytes{1, 2, 3, 4})));
  EXPECT_EQ(phone().stepsCompleted(), steps);
}

TEST_F(PhoneDeviceTest, LastResponseIsResentThenTimesOut) {
  buildMesh();
  const Bytes uuid = uuidOf(0x44);
  auto id = MeshServiceApi::sharedInstance().advertiseForAssociation(uuid, std::nullopt, 1, "P", nullptr, nullptr, nullptr);
  bridge->clearWrites();
  phone().updateSelfAssociation(frameOf(DIZEncodePacket::maspAssociationRequestPacket(0, phone().deviceHash())));
  runFor(11.9);
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 6u);  // the response sent 6 times, 2 s apart; the time-out 2 s after the last
  for (const auto& f : frames) EXPECT_EQ(f[0], 3);
  EXPECT_TRUE(reports.timeouts.empty());
  runFor(0.2);
  drain();
  EXPECT_EQ(reports.timeouts, (std::vector<std::optional<int>>{id}));
}

}  // namespace
}  // namespace mesh_test
