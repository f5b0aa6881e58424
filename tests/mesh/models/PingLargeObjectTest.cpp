// The ping model (answers matched to the device that answered, its own
// time-out) and the large object transfer model.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/LargeObjectTransferModelApi.hpp"
#include "mesh/models/PingModelApi.hpp"
#include "platform/Crypto.hpp"

namespace models_test {
namespace {

class PingLargeObjectTest : public ModelTest {};

TEST_F(PingLargeObjectTest, PingCarriesNoTidAndAnAnswerCompletesThePingOfTheDeviceThatAnswered) {
  auto& ping = PingModelApi::sharedInstance();
  // With no blocks the ping returns no id, and its bytes are: device 5 low byte first, opcode 82
  // 00, the four data bytes, then the last argument, 5, as the final byte, with no TID.
  EXPECT_EQ(ping.ping(5, hex("01 02 03 04"), 5), std::nullopt);
  EXPECT_EQ(lastSent(), hex("05 00 82 00 01 02 03 04 05"));
  std::vector<std::string> answers;
  auto answer = [&](uint16_t device, const platform::Bytes& data, uint8_t ttl, uint8_t rssi) {
    answers.push_back(std::to_string(device) + " " + platform::toHex(data) + " " + std::to_string(ttl) + " " +
                      std::to_string(rssi));
  };
  // Two pings with blocks are in flight at once, one to each device, and each returns an id.
  auto toFive = ping.ping(5, hex("0A"), 3, answer, failure);
  auto toSix = ping.ping(6, hex("0B"), 3, answer, failure);
  // Even with blocks the message to device 6 ends with 03 and carries no TID, so answers can only
  // be matched by the device that sends them.
  EXPECT_EQ(lastSent(), hex("06 00 82 00 0B 03"));
  // Pings leave nothing in the transport's retry list.
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
  struct Recorder : PingModelApiDelegate {
    std::vector<std::optional<int>> ids;
    void didPing(uint16_t, const platform::Bytes&, uint8_t, uint8_t, std::optional<int> id) override {
      ids.push_back(id);
    }
  } delegate;
  ping.addDelegate(&delegate);
  // An answer is opcode 82 01, four data bytes, then the byte the block receives as ttl and the
  // one it receives as rssi: FE and C4 arrive as 254 and 196.
  reply(6, hex("82 01 0B 00 00 00 FE C4"));  // the later ping's device answers first
  reply(9, hex("82 01 00 00 00 00 FE C4"));  // a stranger: delegates only
  reply(5, hex("82 01 0A 00 00 00 FD 10"));
  reply(5, hex("82 01 0A 00 00 00 FD"));     // too short
  EXPECT_EQ(answers, (std::vector<std::string>{"6 0b000000 254 196", "5 0a000000 253 16"}));
  // The delegate hears each well-formed answer in arrival order. It gets the id of the ping to
  // that device, or none for device 9, which was never pinged. The short answer reaches neither
  // the block nor the delegate.
  EXPECT_EQ(delegate.ids, (std::vector<std::optional<int>>{toSix, std::nullopt, toFive}));
  // Both pings were completed by their answers, so 20 seconds later neither time-out files a
  // failure.
  EXPECT_EQ(ping.pendingPings(), 0u);
  runFor(20);
  EXPECT_TRUE(failures.empty());
}

TEST_F(PingLargeObjectTest, UnansweredPingTimesOutToItsFailureBlockAndTheService) {
  ServiceTimeouts service;
  auto& ping = PingModelApi::sharedInstance();
  auto id = ping.ping(5, hex("01"), 3, [](uint16_t, const platform::Bytes&, uint8_t, uint8_t) {}, failure);
  // The time-out falls between 13.9 and 14.1 seconds after sending, and nothing fails before it.
  runFor(13.9);
  EXPECT_TRUE(failures.empty());
  runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  // The failure has code 1000 and carries the request id and the device in userInfo. The success
  // block is removed, and the service recorder gets the same id.
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo.at("MeshRequestId"), platform::Value(*id));
  EXPECT_EQ(failures[0].userInfo.at("FailureDeviceId"), platform::Value(5));
  EXPECT_FALSE(ping.hasSuccessBlock(*id));
  EXPECT_EQ(service.timeouts, (std::vector<std::optional<int>>{id}));
}

TEST_F(PingLargeObjectTest, AnnouncementPacksTheVersionAndDerivesTheServiceIdentity) {
  auto& model = LargeObjectTransferModelApi::sharedInstance();
  auto& transport = DAVEDE::sharedInstance();
  transport.setTtlValue(9);
  // The announcement is device 5, opcode 1A, company 0x1234 low byte first, the four single-byte
  // arguments, the three-byte version packed into the two bytes 83 04, and target 6 low byte
  // first.
  auto id = model.announceRequest(5, 0x1234, 1, 2, 3, 4, hex("01 02 03"), 0x0006, failure);
  platform::Bytes message = hex("05 00 1A 34 12 01 02 03 04 83 04 06 00");
  EXPECT_EQ(lastSent(), message);
  // Announcing leaves the transport's TTL at the 9 set before it.
  EXPECT_EQ(transport.ttlValue(), 9);
  // The expected identity is rebuilt here. SHA-256 runs over the message past its two address
  // bytes and the opcode. The last 8 digest bytes, with the top bit of the first cleared, give the
  // service id, and digest bytes 16 to 23 give the signature.
  platform::Bytes digest = platform::crypto::sha256(platform::ByteView(message).subspan(3));
  platform::Bytes serviceId(digest.begin() + 24, digest.end());
  serviceId[0] &= 0x7F;
  ASSERT_TRUE(id);
  EXPECT_EQ(id->serviceId, serviceId);
  EXPECT_EQ(id->signature, platform::Bytes(digest.begin() + 16, digest.begin() + 24));
  // The 16-byte UUID begins with the 8 signature bytes.
  platform::Bytes uuid = LargeObjectTransferModelApi::computeServiceUUID(id->serviceId, id->signature);
  EXPECT_EQ(uuid.size(), 16u);
  EXPECT_EQ(platform::Bytes(uuid.begin(), uuid.begin() + 8), id->signature);

  // Versions of 2 or 4 bytes are refused with no id. Each files code 1013, with the size rule as
  // text.
  for (const char* version : {"01 02", "01 02 03 04"})
    EXPECT_FALSE(model.announceRequest(5, 1, 1, 1, 1, 1, hex(version), 1, failure));
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1013);
  EXPECT_EQ(failures[0].userInfo.at("Large Object Transfer"),
            platform::Value("objectVersion should be 3 bytes of major, minor, revision"));
  // On the cloud bearer the announcement yields no id and files no further failure.
  useCloud();
  EXPECT_FALSE(model.announceRequest(5, 1, 1, 1, 1, 1, hex("01 02 03"), 1, failure));
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(PingLargeObjectTest, InterestsAndAnnouncementsFromDevices) {
  auto& model = LargeObjectTransferModelApi::sharedInstance();
  model.interestRequest(5, 0x0102030405060788);
  // The interest goes out as opcode EF 30 followed by the 64-bit value's eight bytes, highest
  // first.
  EXPECT_EQ(lastSent(), hex("05 00 EF 30 01 02 03 04 05 06 07 88"));
  struct Recorder : LargeObjectTransferModelApiDelegate {
    std::vector<platform::Bytes> interests, versions;
    std::vector<LargeObjectServiceId> ids;
    void didGetInterest(uint16_t, const platform::Bytes& interest) override { interests.push_back(interest); }
    void didGetAnnouncement(uint16_t, uint16_t company, uint8_t, uint8_t, uint8_t, uint8_t,
                            const platform::Bytes& version, uint16_t target, const LargeObjectServiceId& id) override {
      EXPECT_EQ(company, 0x1234);
      EXPECT_EQ(target, 6);
      versions.push_back(version);
      ids.push_back(id);
    }
  } delegate;
  model.addDelegate(&delegate);
  // Incoming interests and announcements are read without address bytes. Only the well-formed
  // interest and announcement reach the delegate.
  reply(5, hex("EF 30 01 02 03 04 05 06 07 88"));
  reply(5, hex("EF 30 01 02 03"));  // not 8 bytes: ignored
  reply(5, hex("1A 34 12 01 02 03 04 83 04 06 00"));
  reply(5, hex("1A 34 12 01 02 03 04 83 04 06"));  // too short
  EXPECT_EQ(delegate.interests, std::vector<platform::Bytes>{hex("08 07 06 05 04 03 02 01")});
  EXPECT_EQ(delegate.versions, std::vector<platform::Bytes>{hex("01 02 03")});
  ASSERT_EQ(delegate.ids.size(), 1u);
  // The delivered identity equals serviceIdentity over the announcement past its opcode, the same
  // span hashed for the outgoing message above.
  EXPECT_EQ(delegate.ids[0], LargeObjectTransferModelApi::serviceIdentity(hex("34 12 01 02 03 04 83 04 06 00")));
}

}  // namespace
}  // namespace models_test
