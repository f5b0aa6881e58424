// Association packets: builders, seal, resend, recognition and dispatch.
#include <gtest/gtest.h>

#include <functional>

#include "MeshVectors.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"

using mesh_test::hex;
using platform::Bytes;
using platform::Value;

namespace {

// Test fixture over the "masp" section of the shared vectors, with its input values under "inputs"
// and the expected sealed packets under "packets", stored as hex.
class MaspPacketsTest : public mesh_test::MeshVectorTest {
 protected:
  const platform::Json& in() const { return v()["masp"]["inputs"]; }
  Bytes packet(const char* name) const { return hex(v()["masp"]["packets"][name]); }
  // Appends a TTL byte to a sealed packet so it has the shape isMasp and newPacket receive; the
  // checks below only ever vary bytes before this one.
  static Bytes onAir(Bytes sealed) {
    sealed.push_back(0x7F);  // TTL
    return sealed;
  }
};

// Each builder is fed the shared inputs and its output must equal the stored hex byte for byte and
// also pass isMasp once a TTL is appended.
TEST_F(MaspPacketsTest, BuildersMatchTheVectors) {
  const Bytes hash = hex(in()["deviceHash"]);
  const Bytes key = hex(in()["publicKey"]);
  const Bytes value = hex(in()["confirmationValue"]);
  const Bytes random = hex(in()["random"]);
  const Bytes encKey = hex(in()["encryptedNetworkKey"]);
  const auto deviceId = in()["deviceId"].get<uint16_t>();
  // An empty optional means the builder refused its inputs, so each name pairs with what the
  // builder returned rather than with a bare packet.
  const std::pair<const char*, std::optional<Bytes>> cases[] = {
      {"associationRequest", DIZEncodePacket::maspAssociationRequestPacket(1, hash)},
      {"associationRequestNoCode", DIZEncodePacket::maspAssociationRequestPacket(0, hash)},
      {"associationResponse", DIZEncodePacket::maspAssociationResponse(hash, in()["algorithm"].get<uint8_t>())},
      {"publicKeyRequestPart0", DIZEncodePacket::maspPublicKeyRequestPacket(hash, key, 0)},
      {"publicKeyRequestPart5", DIZEncodePacket::maspPublicKeyRequestPacket(hash, key, 5)},
      {"publicKeyResponsePart3", DIZEncodePacket::maspPublicKeyResponsePacket(hash, key, 3)},
      {"confirmationRequest", DIZEncodePacket::maspConfirmationRequest(hash, value)},
      {"confirmationResponse", DIZEncodePacket::maspConfirmationResponse(hash, value)},
      {"randomRequest", DIZEncodePacket::maspRandomRequest(hash, random)},
      {"randomResponse", DIZEncodePacket::maspRandomResponse(hash, random)},
      {"idDistribution", DIZEncodePacket::maspIdDistribution(hash, deviceId, hex(in()["sharedSecretX"]))},
      {"idAck", DIZEncodePacket::maspIdAck(hash)},
      {"keyDistributionPart0", DIZEncodePacket::maspKeyDistribution(hash, encKey, 0)},
      {"keyDistributionPart1", DIZEncodePacket::maspKeyDistribution(hash, encKey, 1)},
      {"networkKeyAck", DIZEncodePacket::maspNetworkKeyAck(hash, 1)},
      {"attractAttention",
       DIZEncodePacket::maspAttractAttention(hash, Value(0), Value(in()["attentionDuration"].get<int>()))},
      {"deviceIdentification", DIZEncodePacket::maspDeviceIdentification(hex(in()["uuid"]))},
      {"deviceAppearance", DIZEncodePacket::maspDeviceAppearance(hash, in()["appearance"].get<uint32_t>(),
                                                                 hex(in()["shortName"]))},
  };
  for (const auto& [name, built] : cases) {
    // ASSERT stops the test at the first refusal, so *built below is never read from an empty
    // optional.
    ASSERT_TRUE(built) << name;
    EXPECT_EQ(platform::toHex(*built), v()["masp"]["packets"][name].get<std::string>()) << name;
    EXPECT_TRUE(DIZMASP::isMasp(onAir(*built))) << name;
  }
  // An association request: 15 bytes of payload, 23 sealed, 24 on the air.
  EXPECT_EQ(packet("associationRequest").size(), 23u);
}

// Every builder that takes a device hash refuses hashes of 3, 5 and 0 bytes, while the 8-byte hash
// from the inputs is accepted elsewhere; the later checks probe each size rule just past its edge.
TEST_F(MaspPacketsTest, BuildersRefuseUnusableInputs) {
  const Bytes hash = hex(in()["deviceHash"]);
  const Bytes key = hex(in()["publicKey"]);
  const Bytes eight(8, 1);
  for (const Bytes& bad : {Bytes(3), Bytes(5), Bytes{}}) {
    EXPECT_FALSE(DIZEncodePacket::maspAssociationRequestPacket(1, bad));
    EXPECT_FALSE(DIZEncodePacket::maspPublicKeyRequestPacket(bad, key, 0));
    EXPECT_FALSE(DIZEncodePacket::maspPublicKeyResponsePacket(bad, key, 0));
    EXPECT_FALSE(DIZEncodePacket::maspConfirmationRequest(bad, eight));
    EXPECT_FALSE(DIZEncodePacket::maspConfirmationResponse(bad, eight));
    EXPECT_FALSE(DIZEncodePacket::maspRandomRequest(bad, eight));
    EXPECT_FALSE(DIZEncodePacket::maspRandomResponse(bad, eight));
    EXPECT_FALSE(DIZEncodePacket::maspIdDistribution(bad, 1, eight));
    EXPECT_FALSE(DIZEncodePacket::maspIdAck(bad));
    EXPECT_FALSE(DIZEncodePacket::maspKeyDistribution(bad, Bytes(16), 0));
    EXPECT_FALSE(DIZEncodePacket::maspNetworkKeyAck(bad, 0));
    EXPECT_FALSE(DIZEncodePacket::maspAttractAttention(bad, 1, 10));
  }
  // Public key parts run 0 to 5 in the vectors, so part 6 is refused; a 40-byte key is refused
  // even for part 0.
  EXPECT_FALSE(DIZEncodePacket::maspPublicKeyRequestPacket(hash, key, 6));
  EXPECT_FALSE(DIZEncodePacket::maspPublicKeyRequestPacket(hash, Bytes(40), 0));
  // Key distribution has parts 0 and 1 only, and an 8-byte encrypted key is refused where the
  // vectors use their own length.
  EXPECT_FALSE(DIZEncodePacket::maspKeyDistribution(hash, Bytes(16), 2));
  EXPECT_FALSE(DIZEncodePacket::maspKeyDistribution(hash, Bytes(8), 0));
  EXPECT_FALSE(DIZEncodePacket::maspConfirmationRequest(hash, Bytes(7)));
  EXPECT_FALSE(DIZEncodePacket::maspRandomResponse(hash, Bytes(9)));
  // A null Value for either the state or the duration makes the builder refuse.
  EXPECT_FALSE(DIZEncodePacket::maspAttractAttention(hash, Value(), 10));
  EXPECT_FALSE(DIZEncodePacket::maspAttractAttention(hash, 1, Value()));
  // Short names of 8 and 10 bytes are refused and 9 is accepted two checks further on, so the
  // short name must be exactly 9 bytes.
  EXPECT_FALSE(DIZEncodePacket::maspDeviceAppearance(hash, 1, Bytes(8)));
  EXPECT_FALSE(DIZEncodePacket::maspDeviceAppearance(hash, 1, Bytes(10)));
  EXPECT_FALSE(DIZEncodePacket::maspDeviceIdentification(Bytes(15)));
  // Opcode 0 does not check its device hash, nor does opcode 3.
  EXPECT_TRUE(DIZEncodePacket::maspDeviceAppearance(Bytes(2), 1, Bytes(9)));
  EXPECT_TRUE(DIZEncodePacket::maspAssociationResponse(Bytes(2), 1));
  // The attention state never reaches the packet.
  EXPECT_EQ(DIZEncodePacket::maspAttractAttention(hash, 0, in()["attentionDuration"].get<int>()),
            DIZEncodePacket::maspAttractAttention(hash, 1, in()["attentionDuration"].get<int>()));
}

// Resending a sealed packet raises its MSN, the last payload byte, and re-seals it without
// changing its length.
TEST_F(MaspPacketsTest, ResendRaisesTheMsn) {
  const Bytes request = packet("associationRequest");
  const auto once = DIZEncodePacket::maspIncrementMsn(request);
  ASSERT_TRUE(once);
  EXPECT_EQ(*once, hex(v()["masp"]["incrementedAssociationRequest"]));
  ASSERT_EQ(once->size(), request.size());
  // The seal adds an 8-byte MAC, so the payload ends 8 bytes before the end: a 23-byte request has
  // a 15-byte payload, bytes 0 to 13 stay equal and bytes 14 to 22 (MSN plus MAC) must all change.
  const size_t payload = request.size() - 8;
  for (size_t i = 0; i < request.size(); ++i) {
    if (i + 1 < payload) {
      EXPECT_EQ((*once)[i], request[i]) << "byte " << i;
    } else {
      EXPECT_NE((*once)[i], request[i]) << "byte " << i;  // MSN and every MAC byte
    }
  }
  Bytes again = request;
  // The MSN is one byte, so 256 raises wrap it back to its start, and the recomputed MAC then
  // equals the original too.
  for (int i = 0; i < 256; ++i) again = *DIZEncodePacket::maspIncrementMsn(again);
  EXPECT_EQ(again, request);
  // Eight bytes hold no more than a MAC, leaving no MSN to raise, so the call is refused.
  EXPECT_FALSE(DIZEncodePacket::maspIncrementMsn(Bytes(8)));
  // A packet longer than the cloak table keeps its length and its MAC verifies.
  const auto longer = DIZEncodePacket::cloakTheMaspPacket(Bytes(30, 0x42));
  const auto raised = DIZEncodePacket::maspIncrementMsn(*longer);
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->size(), longer->size());
  EXPECT_TRUE(DIZMASP::isMasp(onAir(*raised)));
  // Index 29 is the MSN of the 30-byte payload; it lies past the cloak so it is stored plain and
  // 0x42 becomes 0x43.
  EXPECT_EQ((*raised)[29], 0x43);
}

// Covers the XOR cloak, the 8-byte MAC and what isMasp accepts, including its smallest frame and
// single-bit changes.
TEST_F(MaspPacketsTest, CloakMacAndRecognition) {
  const auto& cloak = v()["masp"]["cloak"];
  const Bytes frame = hex(cloak["frame"]);
  const auto cloaked = DIZMASP::xorPayload(frame);
  EXPECT_EQ(cloaked, hex(cloak["cloaked"]));
  // Bytes 25 and 26 pass through xorPayload unchanged.
  EXPECT_EQ((*cloaked)[25], frame[25]);
  EXPECT_EQ((*cloaked)[26], frame[26]);
  // XOR with the same mask undoes itself, so cloaking twice gives the frame back.
  EXPECT_EQ(DIZMASP::xorPayload(*cloaked), frame);

  EXPECT_EQ(DIZMASP::computeMac({}), hex(v()["masp"]["macOfEmptyPayload"]));
  const auto& one = v()["masp"]["macOfOneByte"];
  // One payload byte, its 8-byte MAC and a TTL byte make 10, the smallest frame that isMasp
  // accepts in this test.
  Bytes ten = hex(one["byte"]);
  const Bytes mac = hex(one["mac"]);
  EXPECT_EQ(DIZMASP::computeMac(ten), mac);
  ten.insert(ten.end(), mac.begin(), mac.end());
  ten.push_back(0x00);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_TRUE(DIZMASP::isMasp(ten));
  // Flipping the top bit of the first MAC byte is enough for recognition to fail.
  ten[1] ^= 0x80;
  EXPECT_FALSE(DIZMASP::isMasp(ten));

  // A 9-byte frame is never MASP, even when it is the seal of an empty payload.
  Bytes nine = *DIZEncodePacket::cloakTheMaspPacket({});
  nine.push_back(0);
  EXPECT_FALSE(DIZMASP::isMasp(nine));
  // An empty frame is rejected as well.
  EXPECT_FALSE(DIZMASP::isMasp({}));

  // Any changed byte before the TTL breaks recognition.
  const Bytes air = onAir(packet("idDistribution"));
  for (size_t i = 0; i + 1 < air.size(); ++i) {
    Bytes bad = air;
    bad[i] ^= 0x10;
    EXPECT_FALSE(DIZMASP::isMasp(bad)) << "byte " << i;
  }
  // maspReset takes its argument by reference and appends a zero MSN to it, so the comparison
  // below cloaks the already-grown 4-byte vector.
  Bytes reset = {0x18, 0x05, 0x00};
  const auto sealed = DIZEncodePacket::maspReset(reset);
  EXPECT_EQ(reset, (Bytes{0x18, 0x05, 0x00, 0x00}));
  EXPECT_EQ(sealed, DIZEncodePacket::cloakTheMaspPacket(reset));
}

// Records what newPacket hands on.
struct RecordingReceiver : DIZMASPReceiver {
  std::vector<std::string> calls;
  Bytes hash, name, uuid, key, signature, frame;
  uint32_t appearance = 0;
  uint16_t deviceId = 0;
  // Left null until createDevice stores the signal strength passed to newPacket.
  Value rssi;

  void updateAppearance(const Bytes& h, uint32_t a, const Bytes& n) override {
    calls.push_back("appearance");
    hash = h, appearance = a, name = n;
  }
  void createDevice(const Bytes& u, const Value& r) override {
    calls.push_back("createDevice");
    uuid = u, rssi = r;
  }
  void updateSelfAssociation(const Bytes& f) override {
    calls.push_back("self");
    frame = f;
  }
  void processMasp(const Bytes& f) override {
    calls.push_back("process");
    frame = f;
  }
  void didGetPublicNetworkkey(const Bytes& k) override {
    calls.push_back("publicKey");
    key = k;
  }
  void didRequestKeyIvStatus(uint16_t id, const Bytes& s) override {
    calls.push_back("keyIvStatus");
    deviceId = id, signature = s;
  }
  void updateNetworkSecurityInboundMasp(uint16_t id, const Bytes& f) override {
    calls.push_back("security");
    deviceId = id, frame = f;
  }
};

TEST_F(MaspPacketsTest, DispatchHandsFramesOnByOpcodeAndLength) {
  const Bytes hash = hex(in()["deviceHash"]);
  // A fresh receiver per delivery keeps calls down to what one frame caused; every delivery passes
  // a signal strength of -60.
  auto deliver = [](const Bytes& air, bool duplicate = false) {
    RecordingReceiver receiver;
    DIZMASP::newPacket(air, duplicate, Value(-60), receiver);
    return receiver;
  };

  auto r = deliver(onAir(packet("deviceAppearance")));
  ASSERT_EQ(r.calls, std::vector<std::string>{"appearance"});
  EXPECT_EQ(r.hash, hash);
  EXPECT_EQ(r.appearance, in()["appearance"].get<uint32_t>());
  EXPECT_EQ(r.name, hex(in()["shortName"]));

  r = deliver(onAir(packet("deviceIdentification")));
  ASSERT_EQ(r.calls, std::vector<std::string>{"createDevice"});
  // The UUID reaches createDevice in the reverse byte order of the one given to the builder.
  EXPECT_EQ(r.uuid, DIZMASP::reverseData(hex(in()["uuid"])));
  EXPECT_EQ(r.rssi, Value(-60));

  // Request opcodes go to updateSelfAssociation with the frame after xorPayload, TTL included.
  for (const char* name : {"associationRequest", "publicKeyRequestPart0", "confirmationRequest", "randomRequest",
                           "idDistribution", "keyDistributionPart1"}) {
    r = deliver(onAir(packet(name)));
    EXPECT_EQ(r.calls, std::vector<std::string>{"self"}) << name;
    EXPECT_EQ(r.frame, DIZMASP::xorPayload(onAir(packet(name)))) << name;
  }
  // Response opcodes all go to processMasp.
  for (const char* name : {"associationResponse", "publicKeyResponsePart3", "confirmationResponse",
                           "randomResponse", "idAck", "networkKeyAck"}) {
    r = deliver(onAir(packet(name)));
    EXPECT_EQ(r.calls, std::vector<std::string>{"process"}) << name;
  }

  // Opcode 14 in the 27-byte frame the library's own sender makes.
  Bytes publicKey{14};
  const Bytes networkKey = hex("00112233445566778899aabbccddeeff");
  publicKey.insert(publicKey.end(), networkKey.begin(), networkKey.end());
  // One opcode byte and 16 key bytes plus the MSN that maspReset appends make an 18-byte payload,
  // 26 once sealed and 27 with the TTL.
  r = deliver(onAir(*DIZEncodePacket::maspReset(publicKey)));
  ASSERT_EQ(r.calls, std::vector<std::string>{"publicKey"});
  EXPECT_EQ(r.key, networkKey);

  const Bytes op16 = onAir(hex(v()["security"]["op16"]));
  ASSERT_EQ(op16.size(), 27u);
  r = deliver(op16);
  ASSERT_EQ(r.calls, std::vector<std::string>{"keyIvStatus"});
  // The device id 0x0042 is read out of the opcode 16 frame itself.
  EXPECT_EQ(r.deviceId, 0x0042);
  const Bytes plain16 = *DIZMASP::xorPayload(op16);
  // The signature handed on is the 12 plain bytes at indices 5 to 16.
  EXPECT_EQ(r.signature, Bytes(plain16.begin() + 5, plain16.begin() + 17));

  for (const char* name : {"op17Responder", "op17WithStatus"}) {
    const Bytes air = onAir(hex(v()["security"][name]));
    r = deliver(air);
    ASSERT_EQ(r.calls, std::vector<std::string>{"security"}) << name;
    EXPECT_EQ(r.deviceId, 0x0042);
    EXPECT_EQ(r.frame, DIZMASP::xorPayload(air));
  }
  // Opcodes 18, 19 and 21 are only ever sent.
  for (const char* name : {"op18", "op19", "op21"}) EXPECT_TRUE(deliver(onAir(hex(v()["security"][name]))).calls.empty());
}

// Frames of a given opcode reach the receiver only at the lengths that opcode accepts; duplicates
// and empty frames never do.
TEST_F(MaspPacketsTest, DispatchDropsWrongLengthsDuplicatesAndUnknownOpcodes) {
  // These frames carry no MAC, so the taken cases below show that dispatch here goes by opcode and
  // length alone.
  const auto cloakFirst = [](uint8_t opcode, size_t length) {
    Bytes plain(length, 0x00);
    plain[0] = opcode;
    return *DIZMASP::xorPayload(plain);
  };
  // Lengths are of the whole frame as given to newPacket, e.g. opcode 0 is dropped at 26 and 28
  // bytes, opcode 14 at 18 and 28, while both are taken at 27 elsewhere.
  const std::pair<uint8_t, size_t> dropped[] = {
      {0, 26}, {0, 28}, {1, 26}, {14, 18}, {14, 28}, {16, 18}, {16, 26}, {17, 3}, {20, 3}, {23, 1},
      {22, 17}, {22, 27}, {15, 27}, {18, 27}, {21, 27}, {24, 27}, {255, 27},
  };
  for (const auto& [opcode, length] : dropped) {
    RecordingReceiver r;
    DIZMASP::newPacket(cloakFirst(opcode, length), false, Value(), r);
    EXPECT_TRUE(r.calls.empty()) << int(opcode) << " length " << length;
  }
  // Each pair is the accepting counterpart of a dropped one: opcode 17 and 20 at 4 bytes, 22 at
  // 18, 23 at 30.
  const std::pair<uint8_t, size_t> taken[] = {{17, 4}, {20, 4}, {23, 30}, {22, 18}, {3, 1}, {2, 1}};
  for (const auto& [opcode, length] : taken) {
    RecordingReceiver r;
    DIZMASP::newPacket(cloakFirst(opcode, length), false, Value(), r);
    EXPECT_EQ(r.calls.size(), 1u) << int(opcode) << " length " << length;
  }
  // One receiver collects both deliveries, so the empty check covers the duplicate response as
  // well as the empty frame.
  RecordingReceiver r;
  DIZMASP::newPacket(onAir(packet("associationResponse")), true, Value(), r);
  DIZMASP::newPacket({}, false, Value(), r);
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
