// The transport's way in: what processMeshAdvert answers, joining notified
// parts, the echo, own-source and duplicate filters, short packets, and
// matching replies to pending requests by TID.
#include <gtest/gtest.h>

#include "MeshRadioFixture.hpp"
#include "RecordingModel.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/MeshGatt.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

class TransportReceiveTest : public MeshRadioFixture {
 protected:
  void SetUp() override {
    MeshRadioFixture::SetUp();
    power = &models.add("PowerModelApi", {0x8905});
    tuning = &models.add("TuningModelApi", {0xEF03, 0xEF04});
    extension = &models.addDefault("ExtensionModelApi", {0xEF10, 0xEF11});
  }

  DAVEDE& transport() { return DAVEDE::sharedInstance(); }

  // An unsealed reply from `source` to the phone: sequence, source,
  // destination 0x8000, opcode bytes, parameters.
  Bytes reply(uint16_t source, Bytes opcodeAndParameters, uint32_t sequence = 77) {
    Bytes p = {static_cast<uint8_t>(sequence), static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence >> 16),
               static_cast<uint8_t>(source), static_cast<uint8_t>(source >> 8), 0x00, 0x80};
    p.insert(p.end(), opcodeAndParameters.begin(), opcodeAndParameters.end());
    return p;
  }

  // Hands a packet in as mesh service data of an advertisement.
  int advertise(const Bytes& packet, std::optional<int> rssi = -60) {
    MeshAdvert advert;
    advert.advertisement.serviceData.emplace_back(mesh_gatt::meshService(), packet);
    return MeshServiceApi::sharedInstance().processMeshAdvert(advert, rssi);
  }

  std::shared_ptr<platform::Characteristic> characteristic(const char* uuid) {
    for (const auto& s : peripheral->services())
      if (auto c = s->characteristic(platform::BleUUID(uuid))) return c;
    return nullptr;
  }

  int notify(const char* uuid, const Bytes& value) {
    return MeshServiceApi::sharedInstance().processMeshAdvert(
        MeshAdvert::notification(peripheral, characteristic(uuid), value), std::nullopt);
  }

  struct Discoveries : MeshServiceApiDelegate {
    int count = 0;
    void didDiscoverDevice(const Bytes&, std::optional<int>) override { ++count; }
  };

  RecordingModels models;
  RecordingModel* power = nullptr;
  RecordingModel* tuning = nullptr;
  RecordingModel* extension = nullptr;
};

TEST_F(TransportReceiveTest, AdvertisementResults) {
  buildMesh();
  auto mesh = mesh_gatt::meshService();
  auto ad = [&](std::optional<std::vector<platform::BleUUID>> uuids, std::optional<bool> connectable,
                std::shared_ptr<platform::Peripheral> p = nullptr) {
    MeshAdvert advert;
    advert.advertisement.serviceUUIDs = std::move(uuids);
    advert.advertisement.isConnectable = connectable;
    advert.peripheral = std::move(p);
    return transport().processMeshAdvert(advert, -50);
  };
  auto stranger = std::make_shared<platform::Peripheral>("STRANGER", radio);
  EXPECT_EQ(ad(std::vector{mesh}, true, stranger), 1);
  EXPECT_EQ(ad(std::vector{mesh}, false, stranger), 1);  // the key counts, whatever its value
  EXPECT_EQ(ad(std::vector{mesh}, true, peripheral), 3);  // its services make it a bridge
  EXPECT_EQ(ad(std::vector{mesh}, std::nullopt, stranger), 0);
  EXPECT_EQ(ad(std::vector{platform::BleUUID("180F")}, true, stranger), 0);
  EXPECT_EQ(ad(std::vector{mesh, platform::BleUUID("180F")}, true, stranger), 0);
  EXPECT_EQ(ad(std::nullopt, std::nullopt), 0);
  // Service data under any other service is not a mesh packet.
  MeshAdvert other;
  other.advertisement.serviceData.emplace_back(platform::BleUUID("180F"), Bytes(20, 1));
  EXPECT_EQ(transport().processMeshAdvert(other, -50), 0);
}

TEST_F(TransportReceiveTest, ReplyInServiceDataReachesTheModelOfItsOpcode) {
  buildMesh();
  EXPECT_EQ(advertise(sealed(reply(0x0005, {0x89, 0x05, 0x01, 0x09}))), 2);
  ASSERT_EQ(power->replies.size(), 1u);
  EXPECT_EQ(power->replies[0].payload, (Bytes{0x89, 0x05, 0x01, 0x09}));
  EXPECT_EQ(power->replies[0].deviceId, 0x0005);
  EXPECT_EQ(transport().lastDecryptedPayload(), reply(0x0005, {0x89, 0x05, 0x01, 0x09}));
  EXPECT_EQ(log.back(), "Rx = " + platform::toHex(reply(0x0005, {0x89, 0x05, 0x01, 0x09})));
}

TEST_F(TransportReceiveTest, NotifiedPartsAreJoinedPerBridge) {
  buildMesh();
  Bytes packet = sealed(reply(0x0005, {0xEF, 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // 28 bytes
  ASSERT_GT(packet.size(), 20u);
  EXPECT_EQ(notify(mesh_gatt::kMeshCharContUUID, Bytes(packet.begin(), packet.begin() + 20)), 0);
  EXPECT_TRUE(extension->replies.empty());
  EXPECT_EQ(notify(mesh_gatt::kMeshCharCompUUID, Bytes(packet.begin() + 20, packet.end())), 2);
  ASSERT_EQ(extension->replies.size(), 1u);

  // A completing part with nothing stored before it is a packet of its own.
  Bytes whole = sealed(reply(0x0006, {0x89, 0x05, 0x00, 0x01}));
  EXPECT_EQ(notify(mesh_gatt::kMeshCharCompUUID, whole), 2);
  EXPECT_EQ(power->replies.size(), 1u);
  // Values of any other characteristic are nothing for the mesh.
  EXPECT_EQ(notify(mesh_gatt::kMeshChar1UUID, whole), 0);
}

TEST_F(TransportReceiveTest, BridgeNotificationsCarryNodeRepliesInTwoParts) {
  buildMesh();
  node->send(DAVEDE::kDefaultSourceId, 0xEF11, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // a 28-byte packet
  runFor(0.5);
  ASSERT_EQ(extension->replies.size(), 1u);
  EXPECT_EQ(extension->replies[0].payload, (Bytes{0xEF, 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(bridge->packetsToPhone(), 1u);
}

TEST_F(TransportReceiveTest, OwnSourceIsDroppedEvenWhenItsTidMatches) {
  buildMesh();
  node->setAnswering(false);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 9, true);
  EXPECT_EQ(advertise(sealed(reply(DAVEDE::kDefaultSourceId, {0x89, 0x05, 0x01, 0x09}))), 2);
  EXPECT_TRUE(power->replies.empty());
  EXPECT_EQ(transport().mtlRetryObjects().size(), 1u);
}

TEST_F(TransportReceiveTest, OwnPacketRelayedBackIsTakenInButNotDelivered) {
  buildMesh();
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x00, 0x01}, std::nullopt, false);
  Bytes echo = transport().lastSent();
  echo.back() = 200;  // relayed: a lower TTL
  log.clear();
  EXPECT_EQ(advertise(echo), 2);
  EXPECT_TRUE(log.empty());  // never opened
  // Through the mesh too: a node relays the phone's broadcast back to the bridge.
  log.clear();
  transport().createMCP(Bytes{0x00, 0x00, 0xEF, 0x10}, std::nullopt, false);
  runFor(0.5);
  EXPECT_GE(node->relayed(), 1u);
  EXPECT_TRUE(extension->replies.empty());
}

TEST_F(TransportReceiveTest, RepeatWithinSixtySecondsIsTakenInOnce) {
  buildMesh();
  Bytes packet = sealed(reply(0x0005, {0x89, 0x05, 0x01, 0x09}));
  EXPECT_EQ(advertise(packet), 2);
  runFor(59);
  EXPECT_EQ(advertise(packet), 2);
  EXPECT_EQ(power->replies.size(), 1u);
  runFor(61);
  EXPECT_EQ(advertise(packet), 2);
  EXPECT_EQ(power->replies.size(), 2u);
  // Dropping every bridge also empties the table.
  transport().removeBridges();
  EXPECT_EQ(advertise(packet), 2);
  EXPECT_EQ(power->replies.size(), 3u);
}

TEST_F(TransportReceiveTest, ForgedFrameCarryingAGenuineMacDoesNotMaskTheGenuineFrame) {
  // The duplicate table remembers a frame only once its MAC has verified.
  buildMesh();
  Bytes genuine = sealed(reply(0x0005, {0x89, 0x05, 0x01, 0x09}));
  Bytes forged = genuine;
  forged[8] ^= 0x01;  // the body no longer matches the MAC it carries
  EXPECT_EQ(advertise(forged), 0);
  EXPECT_EQ(advertise(forged), 0);  // never remembered, never taken in
  EXPECT_EQ(advertise(genuine), 2);
  EXPECT_EQ(power->replies.size(), 1u);
  EXPECT_EQ(advertise(genuine), 2);  // the genuine frame is remembered
  EXPECT_EQ(power->replies.size(), 1u);

  // The same for an association frame.
  Discoveries discoveries;
  MeshServiceApi::sharedInstance().addDelegate(&discoveries);
  DIZDeviceManager::sharedInstance().setDiscoveryEnabled(true);
  Bytes frame = *DIZEncodePacket::maspDeviceIdentification(Bytes(16, 0x42));
  frame.push_back(255);
  Bytes forgedFrame = frame;
  forgedFrame[3] ^= 0x01;
  EXPECT_EQ(advertise(forgedFrame), 0);
  EXPECT_EQ(advertise(frame), 2);
  drain();
  EXPECT_EQ(discoveries.count, 1);
  MeshServiceApi::sharedInstance().removeDelegate(&discoveries);
}

TEST_F(TransportReceiveTest, ShortPacketsAreDroppedBeforeAnyRead) {
  buildMesh();
  EXPECT_EQ(advertise(Bytes{}), 0);
  EXPECT_EQ(advertise(Bytes(8, 0xFF)), 0);
  EXPECT_EQ(notify(mesh_gatt::kMeshCharCompUUID, Bytes{0x01}), 0);
  // Opened: 7 bytes; 8 bytes whose opcode says it has two bytes.
  EXPECT_EQ(advertise(sealed(Bytes{1, 0, 0, 5, 0, 0, 0x80})), 2);
  EXPECT_EQ(advertise(sealed(Bytes{2, 0, 0, 5, 0, 0, 0x80, 0x89})), 2);
  transport().processMCP(Bytes{3, 0, 0, 5, 0, 0, 0x80, 0x89});
  DIZDeviceManager::sharedInstance().putMcpResponse(Bytes{5, 0, 0, 0x80, 0x89});
  DIZDeviceManager::sharedInstance().putMcpResponse(Bytes{5, 0, 0, 0x80});
  EXPECT_TRUE(power->replies.empty());
  EXPECT_TRUE(extension->replies.empty());
}

TEST_F(TransportReceiveTest, ReplyEndsOnlyThePendingRequestWithItsTid) {
  buildMesh();
  node->setAnswering(false);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 10, true);
  transport().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, 11, true);
  ASSERT_EQ(transport().mtlRetryObjects().size(), 2u);
  EXPECT_TRUE(transport().scannerState());

  // Replies without a TID, and tuning statistics whose last byte happens to
  // equal a pending id, end nothing.
  advertise(sealed(reply(0x0005, {0x8A, 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 11}, 1)));
  advertise(sealed(reply(0x0005, {0xEF, 0x03, 1, 2, 3, 11}, 2)));
  EXPECT_EQ(tuning->replies.size(), 1u);
  EXPECT_EQ(transport().mtlRetryObjects().size(), 2u);

  advertise(sealed(reply(0x0005, {0x89, 0x05, 0x01, 11}, 3)));
  ASSERT_EQ(transport().mtlRetryObjects().size(), 1u);
  EXPECT_EQ(transport().mtlRetryObjects()[0]->meshId, 10);
  EXPECT_EQ(power->replies.size(), 1u);
  // A reply that matches nothing is still handed to the router.
  advertise(sealed(reply(0x0005, {0x89, 0x05, 0x01, 99}, 4)));
  EXPECT_EQ(power->replies.size(), 2u);
  EXPECT_EQ(transport().mtlRetryObjects().size(), 1u);
  advertise(sealed(reply(0x0005, {0x89, 0x05, 0x01, 10}, 5)));
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
  EXPECT_FALSE(transport().scannerState());
}

TEST_F(TransportReceiveTest, ModelSendingUnderTheSameIdWhileHandlingTheReplyLosesThatRecord) {
  buildMesh();
  node->setAnswering(false);
  struct Resender : RecordingModel {
    void handleResponse(const Bytes& payload, uint16_t deviceId) override {
      RecordingModel::handleResponse(payload, deviceId);
      DAVEDE::sharedInstance().createMCP(Bytes{0x05, 0x00, 0x89, 0x04}, payload.back(), true);
    }
  } resender;
  ModelRegistry::sharedInstance().addModel("BatteryModelApi", {0x8301}, [&]() -> ZUZozevApi& { return resender; });
  transport().createMCP(Bytes{0x05, 0x00, 0x83, 0x00}, 12, true);
  advertise(sealed(reply(0x0005, {0x83, 0x01, 0x50, 12})));
  EXPECT_EQ(resender.replies.size(), 1u);
  EXPECT_TRUE(transport().mtlRetryObjects().empty());
}

TEST_F(TransportReceiveTest, AssociationFramesReachTheRegistryNewOrRepeated) {
  buildMesh();
  Discoveries discoveries;
  MeshServiceApi::sharedInstance().addDelegate(&discoveries);
  DIZDeviceManager::sharedInstance().setDiscoveryEnabled(true);
  Bytes uuid(16);
  for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(0x30 + i);
  auto frame = DIZEncodePacket::maspDeviceIdentification(uuid);
  ASSERT_TRUE(frame.has_value());
  frame->push_back(255);
  EXPECT_EQ(advertise(*frame), 2);
  EXPECT_EQ(advertise(*frame), 2);  // a repeat is still taken in
  drain();
  EXPECT_EQ(discoveries.count, 1);
  EXPECT_EQ(DIZDeviceManager::sharedInstance().devices().size(), 1u);
  EXPECT_TRUE(power->replies.empty() && extension->replies.empty());
  MeshServiceApi::sharedInstance().removeDelegate(&discoveries);
}

}  // namespace
}  // namespace mesh_test
