// The beacon model: status and types, and the payload transfer with its
// acknowledgements, resends and time-out on the test clock.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/models/BeaconModelApi.hpp"

namespace models_test {
namespace {

class BeaconModelTest : public ModelTest {
 protected:
  static platform::Bytes bytes(size_t n) {
    platform::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0xA0 + i);
    return b;
  }
};

TEST_F(BeaconModelTest, StatusAndTypes) {
  auto& beacon = BeaconModelApi::sharedInstance();
  beacon.setStatus(5, 2, 100, 0x0102, 3, -4, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 60 02 64 02 01 03 FC"));
  beacon.setStatus(5, 2, -1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 60 02 FF 00 00 00 00"));
  // Refused before anything is kept, with or without a success block.
  size_t before = sent().size();
  EXPECT_FALSE(beacon.setStatus(5, 2, 101, 0, 0, 0, [](auto, const auto&) {}, failure));
  EXPECT_FALSE(beacon.setStatus(5, 2, 101, 0, 0, 0, nullptr, failure));
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1005);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"method", "setStatus - beaconInterval cannot be greater than 100"}}));
  EXPECT_EQ(sent().size(), before);
  EXPECT_TRUE(beacon.successBlocks().empty());

  std::vector<int> got;
  auto status = beacon.getStatus(5, 2, [&](uint16_t, const BeaconStatus& s) { got.insert(got.end(), {s.txPower, s.meshInterval, s.payloadId}); }, nullptr);
  auto types = beacon.getBeaconTypes(5, [&](uint16_t, const std::vector<uint8_t>& t, uint8_t battery, uint16_t since) {
    got.insert(got.end(), t.begin(), t.end());
    got.insert(got.end(), {battery, since});
  }, nullptr);
  platform::Bytes statusReply = hex("63 02 64 02 01 03 FC 50 09");
  statusReply.push_back(static_cast<uint8_t>(*status));
  reply(5, statusReply);
  platform::Bytes typesReply = hex("65 21 00 50 10 00");
  typesReply.push_back(static_cast<uint8_t>(*types));
  reply(5, typesReply);
  beacon.handleResponse(hex("64"), 5);  // the router hands it elsewhere
  EXPECT_EQ(got, (std::vector<int>{-4, 0x0102, 9, 0, 5, 0x50, 0x10}));
  EXPECT_EQ(log.back(), "Beacon Model: Unrecognised response 100");
}

TEST_F(BeaconModelTest, PayloadPacketsAndTheirAcknowledgements) {
  auto& beacon = BeaconModelApi::sharedInstance();
  EXPECT_FALSE(beacon.setPayload(0x8001, 1, 0, 2, {}, [](auto, auto, auto, auto) {}, nullptr));
  EXPECT_FALSE(beacon.setPayload(0x8001, 1, 0, 2, bytes(33), [](auto, auto, auto, auto) {}, nullptr));
  EXPECT_TRUE(sent().empty());
  beacon.setPayload(0x8001, 0x0102, 0, 2, hex("01 02 03 04"), nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("01 80 66 00 02 01 02 04 00 01 02 03 04"));
  size_t first = sent().size();
  beacon.setPayload(5, 7, 0, 1, bytes(32), nullptr, nullptr);
  auto packets = sent();
  ASSERT_EQ(packets.size(), first + 5);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(packets[first + i][3], 0x40 + i);
  EXPECT_EQ(packets.back().size(), 5u);  // the last packet holds 1 byte
  beacon.setPayload(5, 7, 0, 1, bytes(5), nullptr, nullptr);  // replaces the write to 5
  packets = sent();
  EXPECT_EQ(packets[packets.size() - 2][3], 0x10);
  EXPECT_EQ(packets.back(), hex("05 00 66 11 A4"));

  std::vector<uint16_t> done;
  auto id = beacon.setPayload(6, 9, 0, 1, bytes(14), [&](uint16_t d, uint8_t, uint16_t, uint16_t) { done.push_back(d); },
                              failure);
  ASSERT_TRUE(id);
  packets = sent();
  platform::Bytes second = packets[packets.size() - 2];
  // Packet 1 is asked for again: the bytes first sent go out unchanged.
  reply(6, hex("67 01 02 00 09 00"));
  EXPECT_EQ(lastSent(), second);
  reply(6, hex("67 01 20 00 09 00"));  // a packet the payload does not have
  EXPECT_EQ(log.back(), "resendPackets : There is no packet to send");
  platform::RunLoop::main().runFor(BeaconModelApi::payloadTimeout() - 1);  // restarted: not yet expired
  reply(6, hex("67 01 00 00 09 00"));
  EXPECT_EQ(done, std::vector<uint16_t>{6});
  EXPECT_FALSE(beacon.writing(6));
  platform::RunLoop::main().runFor(60);
  EXPECT_TRUE(failures.empty());
}

TEST_F(BeaconModelTest, AnUnacknowledgedWriteTimesOutAndALateAcknowledgementCallsNothing) {
  auto& beacon = BeaconModelApi::sharedInstance();
  struct Recorder : BeaconModelApiDelegate {
    int sets = 0;
    void didSetBeaconPayload(uint16_t, uint8_t, uint16_t, uint16_t, std::optional<int>) override { ++sets; }
  } delegate;
  beacon.addDelegate(&delegate);
  int done = 0;
  auto id = beacon.setPayload(6, 9, 0, 1, bytes(3), [&](auto, auto, auto, auto) { ++done; }, failure);
  EXPECT_DOUBLE_EQ(BeaconModelApi::payloadTimeout(), 12.0);
  platform::RunLoop::main().runFor(11.9);
  EXPECT_TRUE(failures.empty());
  platform::RunLoop::main().runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo.at("FailureDeviceId"), platform::Value(6));
  EXPECT_FALSE(beacon.hasSuccessBlock(*id));
  reply(6, hex("67 01 00 00 09 00"));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(delegate.sets, 0);
  beacon.removeDelegate(&delegate);
}

TEST_F(BeaconModelTest, APayloadReadCompletesWithoutDisturbingOtherTransfers) {
  auto& beacon = BeaconModelApi::sharedInstance();
  int written = 0;
  beacon.setPayload(6, 9, 0, 1, bytes(3), [&](auto, auto, auto, auto) { ++written; }, failure);
  std::vector<platform::Bytes> read;
  auto id = beacon.getPayload(5, 2, [&](uint16_t, uint8_t type, uint16_t payloadId, uint8_t, const platform::Bytes& p) {
    EXPECT_EQ(type, 2);
    EXPECT_EQ(payloadId, 0x0102);
    read.push_back(p);
  }, failure);
  ASSERT_TRUE(id);
  EXPECT_EQ(lastSent(), hex("05 00 68 02"));  // no TID
  reply(7, hex("66 00 02 01 02 04 00 01 02 03 04"));  // nobody asked 7
  reply(5, hex("66 22 AA"));
  reply(5, hex("66 20 02 01 02 0E 00 01 02 03 04"));
  reply(5, hex("66 22 AA"));  // again: counted once
  EXPECT_TRUE(read.empty());
  reply(5, hex("66 21 10 11 12 13 14 15 16 17 18"));
  EXPECT_EQ(read, std::vector<platform::Bytes>{hex("01 02 03 04 10 11 12 13 14 15 16 17 18 AA")});
  EXPECT_FALSE(beacon.reading(5));
  reply(6, hex("67 01 00 00 09 00"));  // the write to 6 still completes
  EXPECT_EQ(written, 1);
}

}  // namespace
}  // namespace models_test
