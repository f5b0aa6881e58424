// The service's argument checks as one table, its settings, the packets it
// builds itself (reset, public network key, key and IV status answer), the
// delegate reports it queues on the main queue, and the bearer switch with
// and without the mesh cloud client.
#include <gtest/gtest.h>

#include "AssociationFixture.hpp"
#include "mesh/core/MeshCloudClient.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "mesh/core/ReversedHmacTail.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;
using Map = platform::Value::Map;

// Fixture over the shared service singleton; the mesh, bridge and report helpers come from
// AssociationFixture.
class MeshServiceApiTest : public AssociationFixture {
 protected:
  MeshServiceApi& service() { return MeshServiceApi::sharedInstance(); }
};

// What the mesh cloud client will provide, recorded.
class FakeCloudClient : public MeshCloudClient {
 public:
  std::string meshId() const override { return meshId_; }
  void setMeshId(const std::string& id) override { meshId_ = id; }
  int bearerType() const override { return bearer; }
  void setBearerType(int type) override { bearer = type; }
  std::string applicationId() const override { return "app"; }
  std::string tenantId() const override { return "tenant"; }
  std::string siteId() const override { return "site"; }
  // Reports 1 to notify at once, before returning, so authentication finishes within the call that
  // starts it.
  void startAuthentication(const std::string&, const std::string&, const Bytes&, const Bytes&,
                           std::function<void(int)> notify) override {
    notify(1);
  }
  // Counts forgetAuthentication calls, which the sign-out check reads.
  void forgetAuthentication() override { ++forgotten; }
  // Records "action deviceId meshId" and the signature, then fails with a cloud error 500 so the
  // failure path to the caller is exercised.
  void blacklistDevice(const std::string&, const std::string&, const std::string&, const std::string& meshId,
                       const std::string& deviceId, const std::string& action, const platform::Value&,
                       const std::vector<int>& signature,
                       std::function<void(const std::optional<platform::Error>&)> handler) override {
    calls.push_back(action + " " + deviceId + " " + meshId);
    signatures.push_back(signature);
    handler(platform::Error("cloud", 500));
  }
  // Answers at once with "blocked <deviceId>" and never calls the error handler.
  void blacklistDeviceStateRequest(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string& deviceId, std::function<void(const platform::Error&)>,
                                   std::function<void(const platform::Value&)> onState) override {
    onState(platform::Value("blocked " + deviceId));
  }
  // Starts at 0, the value getActiveBearer reports for Bluetooth.
  int bearer = 0;
  int forgotten = 0;
  // Stays empty until the service hands over its mesh id through setMeshId.
  std::string meshId_;
  std::vector<std::string> calls;
  std::vector<std::vector<int>> signatures;
};

// Each case must call its failure block exactly once, with the service's error domain, the given
// code and a userInfo holding every broken rule plus the failing method or class.
TEST_F(MeshServiceApiTest, ArgumentChecksFailWithTheirErrorsAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(ZUZozevApi::FailureBlock)> call;
    long long code;
    Map dictionary;
  };
  // A 24-byte DHM key, an 8-byte IV and an 8-byte hash are the valid sizes; each case breaks one
  // or more of them.
  const Bytes dhm(24, 7), iv(8, 1), hash8(8, 2);
  // Builds a call to updateNetworkSecurity for device 5 that must return no value when its
  // arguments are refused.
  auto rekey = [this](std::optional<Bytes> dhmKey, std::optional<std::string> phrase, std::optional<Bytes> ivBytes) {
    return [=, this](ZUZozevApi::FailureBlock failure) {
      EXPECT_FALSE(service().updateNetworkSecurity(5, dhmKey, phrase, ivBytes, nullptr, failure).has_value());
    };
  };
  const std::string method = MeshServiceApi::kServiceMethodKey;
  const std::string cls = MeshServiceApi::kServiceClassKey;
  // The multi-error cases show that every broken rule shares one dictionary; a pass phrase of 252
  // bytes is refused while 251 is accepted below, and 0x1000000 is one above the 24-bit limit
  // 0xFFFFFF.
  const Case cases[] = {
      {"empty DHM key", rekey(Bytes{}, "new", iv), 1003,
       {{"dhmKey", "dhmKey length should be 24"}, {method, "updateNetworkSecurity"}}},
      {"25-byte DHM key, 7-byte IV, empty pass phrase", rekey(Bytes(25, 1), "", Bytes(7, 1)), 1003,
       {{"dhmKey", "dhmKey length should be 24"},
        {"networkIV", "networkIV should be 8 bytes"},
        {"networkPassPhrase", "networkPassPhrase should not be nil or empty"},
        {method, "updateNetworkSecurity"}}},
      {"pass phrase hashed only in part", rekey(dhm, std::string(252, 'p'), iv), 1003,
       {{"networkPassPhrase", "networkPassPhrase should be shorter than 252 bytes"}, {method, "updateNetworkSecurity"}}},
      {"black list on the Bluetooth bearer",
       [&](auto failure) { service().addDeviceToBlacklist(5, hash8, dhm, platform::Value(60), failure); }, 1012,
       {{"BearerType", "BLE Bearer type does not support addDeviceToBlacklist"}, {cls, "addDeviceToBlacklist"}}},
      {"black-list removal with a 7-byte hash and no DHM key",
       [&](auto failure) { service().removeDeviceFromBlacklist(5, Bytes(7, 2), Bytes{}, platform::Value(60), failure); },
       1012,
       {{"dhmKey", "dhmKey length should be 24"},
        {"deviceHash", "deviceHash should be 8 bytes"},
        {"BearerType", "BLE Bearer type does not support removeDeviceFromBlacklist"},
        {cls, "removeDeviceFromBlacklist"}}},
      {"black-list state on the Bluetooth bearer",
       [&](auto failure) { service().blacklistDeviceStateRequest(5, nullptr, failure); }, 1012,
       {{"BearerType", "BLE Bearer type does not support blacklistDeviceStateRequest"},
        {cls, "blacklistDeviceStateRequest"}}},
      {"sequence number above 24 bits", [&](auto failure) { service().setSequenceNumber(0x1000000, failure); }, 1012,
       {{"sequenceNumber", "Sequence number must be in the range 0x0 to 0xffffff"}, {cls, "setSequenceNumber"}}},
      {"association that cannot start (no UUID)",
       [&](auto failure) {
         // An empty UUID fails with code 1001 and an empty dictionary.
         EXPECT_FALSE(service().advertiseForAssociation(Bytes{}, std::nullopt, 1, "x", nullptr, nullptr, failure));
       },
       1001, {}},
  };
  // Saved so the test can show that none of the refused calls changed the sequence number.
  const uint32_t sequence = service().getSequenceNumber();
  for (const auto& c : cases) {
    std::vector<platform::Error> errors;
    c.call([&](const platform::Error& e) { errors.push_back(e); });
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].domain, "did.avo.dizi") << c.name;
    EXPECT_EQ(errors[0].code, c.code) << c.name;
    EXPECT_EQ(errors[0].userInfo, c.dictionary) << c.name;
  }
  EXPECT_EQ(service().getSequenceNumber(), sequence);
  // The refusals leave no failure block stored in ZUZozevApi.
  EXPECT_TRUE(ZUZozevApi::sharedInstance().failureBlocks().empty());
  // At the edges: accepted.
  service().setSequenceNumber(0xFFFFFF, [](const platform::Error&) { ADD_FAILURE(); });
  EXPECT_EQ(service().getSequenceNumber(), 0xFFFFFFu);
  // With nothing to change, the call succeeds.
  EXPECT_TRUE(service().updateNetworkSecurity(5, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr));
  EXPECT_TRUE(service().updateNetworkSecurity(5, dhm, "new phrase", iv, nullptr, nullptr));
  EXPECT_TRUE(service().updateNetworkSecurity(5, Bytes(1, 1), std::string(251, 'p'), iv, nullptr, nullptr));
}

// Defaults read back as controller 0x8000, TTL 255 and bearer 0, and each setter's value is
// checked where it ends up.
TEST_F(MeshServiceApiTest, SettingsReachTheTransportAndTheRegistry) {
  EXPECT_EQ(service().getControllerAddress(), 0x8000);
  EXPECT_EQ(service().getTTL(), 255);
  EXPECT_EQ(service().getNetworkIv(), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(service().getActiveBearer(), 0);
  service().setControllerAddress(0x7001);
  service().setTTL(9);
  service().setRetryCount(3);
  // The interval is given in milliseconds and stored in seconds: 500 becomes 0.5 in the registry.
  service().setResendInterval(500);
  EXPECT_FALSE(service().setNetworkIv(Bytes(7, 1)));
  EXPECT_EQ(service().getControllerAddress(), 0x7001);
  EXPECT_EQ(service().getTTL(), 9);
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getMtlRetries(), 3);
  // The service's repeat count follows the retry count.
  EXPECT_EQ(service().repeats(), 3);
  EXPECT_DOUBLE_EQ(DIZDeviceManager::sharedInstance().getMtlRetryInterval(), 0.5);
  // No transaction 42 was started, so there is nothing to cancel.
  EXPECT_FALSE(service().cancelTransaction(42));
  // A null peripheral adds no bridge.
  service().connectBridge(nullptr, 1);
  EXPECT_TRUE(DAVEDE::sharedInstance().bridges().empty());
  // The mesh id follows the pass phrase; a long pass phrase still gets the
  // key and id every phone derives.
  service().setNetworkPassPhrase("garden");
  // The mesh id derived from the pass phrase is 36 characters long.
  const std::string id = service().getMeshId();
  EXPECT_EQ(id.size(), 36u);
  service().setNetworkPassPhrase(std::string(260, 'g'));
  // A 260-byte phrase is hashed whole by sha256OfNetworkKey, and the registry's key hash must
  // match it.
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getNetworkKeyHash(), *DIZMASP::sha256OfNetworkKey(std::string(260, 'g')));
  EXPECT_NE(service().getMeshId(), id);
  // A 15-byte network key is refused.
  EXPECT_FALSE(service().setNetworkKey(Bytes(15, 1)));
}

TEST_F(MeshServiceApiTest, ResetPacketCarriesTheIdRandomAndSignature) {
  buildMesh();
  bridge->clearWrites();
  const Bytes dhm = {0x10, 0x20, 0x30, 0x40, 0x50};
  // The 5-byte DHM key is used reversed as the HMAC key for the signature checked below.
  EXPECT_TRUE(service().resetDevice(0x1234, dhm));
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 1u);
  const Bytes& f = frames[0];
  // 16 payload bytes (opcode, 2-byte id, 6-byte random, 6-byte signature, MSN), an 8-byte MAC and
  // the TTL make 25.
  ASSERT_EQ(f.size(), 16u + 8 + 1);  // opcode, id, random, signature, MSN · MAC · TTL
  EXPECT_EQ(f[0], 0x18);
  // The id is written low byte first: 0x1234 appears as 0x34, 0x12.
  EXPECT_EQ(f[1], 0x34);
  EXPECT_EQ(f[2], 0x12);
  const Bytes random(f.begin() + 3, f.begin() + 9);
  EXPECT_EQ(Bytes(f.begin() + 9, f.begin() + 15), reversedHmacTail(Bytes{0x50, 0x40, 0x30, 0x20, 0x10}, random, 6));
  EXPECT_EQ(f[15], 0) << "MSN";
  // Without a bridge it still answers YES.
  DAVEDE::sharedInstance().removeBridges();
  // The reset is still reported as sent with no bridge to carry it.
  EXPECT_TRUE(service().resetDevice(1, dhm));
}

TEST_F(MeshServiceApiTest, PublicNetworkKeyAndKeyIvRequestsReachDelegatesOnTheMainQueue) {
  buildMesh();
  // The phone's own sender makes the 27-byte frame; the receiver hands on its 16 key bytes.
  const Bytes key = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  bridge->clearWrites();
  // One opcode byte, 16 key bytes and the MSN make 18, plus an 8-byte MAC and the TTL for 27.
  service().broadcastPublicNetworkKey(key);
  ASSERT_EQ(bridge->packetsFromPhone().size(), 1u);
  EXPECT_EQ(bridge->packetsFromPhone()[0].size(), 27u);
  // The same frame from another phone (MSN 1).
  Bytes payload{14};
  payload.insert(payload.end(), key.begin(), key.end());
  payload.push_back(1);
  // Sealed as another phone would send it, with MSN 1 and TTL 255 added after the seal.
  Bytes frame = *DIZEncodePacket::cloakTheMaspPacket(payload);
  frame.push_back(255);
  MeshAdvert advert;
  advert.advertisement.serviceData.emplace_back(mesh_gatt::meshService(), frame);
  EXPECT_EQ(service().processMeshAdvert(advert, -50), 2);
  EXPECT_TRUE(reports.publicNetworkKeys.empty()) << "queued, not called at once";
  // Runs the work queued on the main queue, after which the delegate report appears.
  drain();
  ASSERT_EQ(reports.publicNetworkKeys.size(), 1u);
  EXPECT_EQ(reports.publicNetworkKeys[0], key);

  // Opcode 16: the device id and Rnd0 · key check · IV check.
  Map request{{DIZEncodePacket::kOpcode, 16}, {DIZEncodePacket::kDeviceId, 0x0203},
              {DIZEncodePacket::kDHMKey, Bytes(24, 3)},  {DIZEncodePacket::kRnd0, Bytes{9, 8, 7, 6}},
              {DIZEncodePacket::kNetworkKey, Bytes(16, 4)}, {DIZEncodePacket::kNetworkIV, Bytes(8, 5)}};
  // packetForMASPSecurityWithDict builds the sealed opcode 16 frame from the map; a TTL is
  // appended so it arrives as from the air.
  Bytes status = *DIZEncodePacket::packetForMASPSecurityWithDict(request);
  status.push_back(255);
  MeshAdvert statusAdvert;
  statusAdvert.advertisement.serviceData.emplace_back(mesh_gatt::meshService(), status);
  service().processMeshAdvert(statusAdvert, -50);
  EXPECT_TRUE(reports.keyIvRequests.empty());
  drain();
  ASSERT_EQ(reports.keyIvRequests.size(), 1u);
  EXPECT_EQ(reports.keyIvRequests[0].first, 0x0203);
  // The 12 bytes handed on start with the 4-byte Rnd0 from the request.
  EXPECT_EQ(reports.keyIvRequests[0].second.size(), 12u);
  EXPECT_EQ(Bytes(reports.keyIvRequests[0].second.begin(), reports.keyIvRequests[0].second.begin() + 4),
            Bytes({9, 8, 7, 6}));
}

TEST_F(MeshServiceApiTest, KeyIvStatusAnswerCarriesTheDeviceCheckAndANewRandom) {
  buildMesh();
  bridge->clearWrites();
  const Bytes signature = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Answers an opcode 16 request for id 0x0077 with an opcode 17 frame built from the DHM key and
  // the 12-byte signature.
  service().respondKeyIvStatus(0x0077, Bytes(24, 6), signature);
  auto frames = maspFromPhone();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][0], 17);
  auto record = DIZDeviceManager::sharedInstance().deviceByDeviceId(0x0077);
  ASSERT_TRUE(record);  // an unknown id gets a placeholder that keeps the random
  EXPECT_EQ(record->rnd1().size(), 4u);
  service().respondKeyIvStatus(0x0077, Bytes(24, 6), Bytes(11, 1));  // too short: nothing
  // Still one frame, so the refused 11-byte signature sent nothing.
  EXPECT_EQ(maspFromPhone().size(), 1u);
}

TEST_F(MeshServiceApiTest, RestBearerNeedsTheMeshCloudClient) {
  buildMesh();
  // Without a cloud client the switch fails with 1012, and the bearer and bridge stay as they
  // were.
  auto error = service().setRestBearerEnabled();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, 1012);
  EXPECT_EQ(service().getActiveBearer(), 0);
  EXPECT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u) << "nothing changed";
  EXPECT_TRUE(service().authenticateRest("client", Bytes(24, 1)).has_value());

  service().setNetworkPassPhrase("garden");
  const std::string meshId = service().getMeshId();
  auto client = std::make_shared<FakeCloudClient>();
  // Setting the client copies the service's mesh id into it and does not forget its
  // authentication.
  service().setCloudClient(client);
  EXPECT_EQ(client->meshId(), meshId) << "the mesh id moves to the client's context";
  EXPECT_EQ(client->forgotten, 0);
  // Switching to the cloud bearer turns on ZUZozevApi's cloud bearer and removes every bridge.
  EXPECT_FALSE(service().setRestBearerEnabled().has_value());
  EXPECT_EQ(service().getActiveBearer(), 1);
  EXPECT_TRUE(ZUZozevApi::sharedInstance().cloudBearer());
  EXPECT_TRUE(DAVEDE::sharedInstance().bridges().empty());

  std::vector<std::string> lines;
  MeshLog::setSink([&](const std::string& line) { lines.push_back(line); });
  const Bytes dhm(24, 0xAB), hash = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<platform::Error> errors;
  service().addDeviceToBlacklist(9, hash, dhm, platform::Value(30), [&](const platform::Error& e) { errors.push_back(e); });
  ASSERT_EQ(client->calls, (std::vector<std::string>{"add 9 " + meshId}));
  // The signature is the 8-byte reversedHmacTail over the DHM key and the hash in reverse byte
  // order, handed to the client as ints.
  const Bytes expected = reversedHmacTail(Bytes(24, 0xAB), Bytes{8, 7, 6, 5, 4, 3, 2, 1}, 8);
  EXPECT_EQ(client->signatures[0], std::vector<int>(expected.begin(), expected.end()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].domain, "cloud");
  // No log line may contain the DHM key in hex.
  for (const auto& line : lines) EXPECT_EQ(line.find(platform::toHex(dhm)), std::string::npos) << line;
  std::optional<platform::Value> state;
  service().blacklistDeviceStateRequest(9, [&](const platform::Value& v) { state = v; }, nullptr);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(*state, platform::Value("blocked 9"));

  // The fake's immediate notify(1) lets authentication succeed with no error.
  EXPECT_FALSE(service().authenticateRest("client", dhm).has_value());
  drain();
  service().setBluetoothBearerEnabled();
  EXPECT_EQ(service().getActiveBearer(), 0);

  // The sign-out's forgetting of the network key ends the gateway session too.
  service().forgetNetworkPassPhrase();
  // Forgetting the pass phrase calls forgetAuthentication on the client once.
  EXPECT_EQ(client->forgotten, 1);
}

}  // namespace
}  // namespace mesh_test
