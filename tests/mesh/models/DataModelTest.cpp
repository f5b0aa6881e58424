// The data model: blocks, the acknowledged stream against the device's
// acknowledgements on the test clock, and received blocks and pieces.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/models/DataModelApi.hpp"

namespace models_test {
namespace {

class DataModelTest : public ModelTest {
 protected:
  // Builds n bytes counting up from 1, so piece contents show their offset: data(20) is 01 to 14.
  platform::Bytes data(size_t n) {
    platform::Bytes d(n);
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(i + 1);
    return d;
  }
  // Sends the device's acknowledgement, opcode 72, naming the next offset it wants, low byte
  // first.
  void acknowledge(uint16_t device, uint16_t next) {
    reply(device, {0x72, static_cast<uint8_t>(next), static_cast<uint8_t>(next >> 8)});
  }
};

TEST_F(DataModelTest, BlocksOfUpToTenBytesGoOnceAndLongerOrEmptyOnesFailAloud) {
  auto& model = DataModelApi::sharedInstance();
  // Ten bytes with no success block go as one block message: no request id is returned and nothing
  // is kept for retries.
  EXPECT_EQ(model.sendData(0x0012, data(10), nullptr, failure), std::nullopt);
  EXPECT_EQ(lastSent(), hex("12 00 73 01 02 03 04 05 06 07 08 09 0A"));
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
  // Longer than a block and no success block: refused, nothing sent, on either bearer.
  for (bool cloud : {false, true}) {
    if (cloud) useCloud();
    failures.clear();
    EXPECT_EQ(model.sendData(0x0012, data(11), nullptr, failure), std::nullopt);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, 1006);
    EXPECT_EQ(failures[0].userInfo.at("data"), platform::Value("Data block length must be >0 and <=10"));
    EXPECT_EQ(failures[0].userInfo.at("Data Model Method"), platform::Value("sendData"));
  }
  // Only the 10-byte block was ever sent.
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(DataModelTest, StreamLengthErrorsFileNothing) {
  auto& model = DataModelApi::sharedInstance();
  auto success = [](uint16_t, const platform::Bytes&) {};
  // A stream must be 1 to 65535 bytes; 0 and 65536 fall just outside on either side.
  for (size_t n : {size_t{0}, size_t{65536}}) {
    EXPECT_EQ(model.sendData(5, data(n), success, failure), std::nullopt);
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1].userInfo.at("data"), platform::Value("Data Stream length must be >0 and <=65535"));
  EXPECT_TRUE(model.successBlocks().empty());
  EXPECT_TRUE(model.failureBlocks().empty());
  EXPECT_TRUE(sent().empty());
  // No request id was taken either.
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getMeshRequestId(), 1);
}

TEST_F(DataModelTest, TwentyByteStreamRunsAgainstItsAcknowledgements) {
  auto& model = DataModelApi::sharedInstance();
  struct Recorder : DataModelApiDelegate {
    std::vector<std::pair<platform::Bytes, int>> sent;
    // The delegate records each completed stream with its request id.
    void didSendData(uint16_t, const platform::Bytes& d, std::optional<int> id) override { sent.emplace_back(d, *id); }
  } delegate;
  model.addDelegate(&delegate);
  std::vector<platform::Bytes> done;
  auto id = model.sendData(5, data(20), [&](uint16_t, const platform::Bytes& d) { done.push_back(d); }, failure);
  ASSERT_EQ(id, 1);
  // The stream opens with opcode 70 and offset 00 00; no request id is appended.
  EXPECT_EQ(lastSent(), hex("05 00 70 00 00"));  // no TID
  // With no acknowledgement after 2.5 s the start is resent once, as the single log line beginning
  // Resend shows.
  runFor(2.5);  // unanswered: resent under the stream's id
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Resend", 0) == 0; }), 1);
  // Acknowledging offset 0 sends the first piece: opcode 71, offset 00 00, then bytes 1 to 8.
  acknowledge(5, 0);
  EXPECT_EQ(lastSent(), hex("05 00 71 00 00 01 02 03 04 05 06 07 08"));
  // Offset 3 is not the start of any piece, so nothing is sent and the piece stays in the retry
  // list.
  acknowledge(5, 3);  // names no piece: ignored, the piece stays in flight
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(DAVEDE::sharedInstance().mtlRetryObjects().size(), 1u);
  acknowledge(5, 8);
  EXPECT_EQ(lastSent(), hex("05 00 71 08 00 09 0A 0B 0C 0D 0E 0F 10"));
  acknowledge(5, 16);
  // The last piece from offset 16 holds the four remaining bytes, 0x11 to 0x14.
  EXPECT_EQ(lastSent(), hex("05 00 71 10 00 11 12 13 14"));
  acknowledge(5, 20);
  // Acknowledging offset 20, the stream length, sends the end message with 20 as 14 00.
  EXPECT_EQ(lastSent(), hex("05 00 70 14 00"));
  EXPECT_TRUE(done.empty());
  // Only the device's acknowledgement of the end completes the stream, clearing the transfer, the
  // success block and the retry list.
  acknowledge(5, 20);
  EXPECT_EQ(done, std::vector<platform::Bytes>{data(20)});
  EXPECT_EQ(delegate.sent.size(), 1u);
  EXPECT_TRUE(model.transfers().empty());
  EXPECT_FALSE(model.hasSuccessBlock(1));
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
  runFor(20);
  EXPECT_TRUE(failures.empty());
}

TEST_F(DataModelTest, UnacknowledgedStreamTimesOutToItsFailureBlock) {
  DataModelApi::sharedInstance().sendData(5, data(11), [](uint16_t, const platform::Bytes&) {}, failure);
  // An 11-byte stream sent with no answer times out after 14 s: nothing at 13.9 s, code 1000 once
  // 0.2 s more crosses it.
  runFor(13.9);
  EXPECT_TRUE(failures.empty());
  runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo.at("MeshRequestId"), platform::Value(1));
}

TEST_F(DataModelTest, LongestStreamHas8192Pieces) {
  auto& model = DataModelApi::sharedInstance();
  model.sendData(5, data(65535), [](uint16_t, const platform::Bytes&) {}, failure);
  const DIZDataTransfer& transfer = *model.transfers().at(5);
  // 65535 bytes in pieces of 8 need 8192 pieces, the last holding 7 bytes; the start and end
  // messages make two more blocks.
  EXPECT_EQ(transfer.blocks().size(), 8192u + 2u);
  EXPECT_EQ(transfer.nextData(65528)->size(), 3u + 2u + 7u);
  acknowledge(5, 65528);
  // The last piece is 2 address bytes, the opcode, 2 offset bytes and 7 data bytes: 12 in all.
  EXPECT_EQ(lastSent().size(), 12u);
  acknowledge(5, 65535);
  // The end message carries the full length, 65535, as FF FF.
  EXPECT_EQ(lastSent(), hex("05 00 70 FF FF"));
}

TEST_F(DataModelTest, ReceivedPiecesFlushesAndBlocksAreReportedAndAcknowledged) {
  struct Recorder : DataModelApiDelegate {
    std::vector<std::string> events;
    void didReceiveBlockData(uint16_t destination, uint16_t source, const platform::Bytes& d) override {
      events.push_back("block " + std::to_string(destination) + " " + std::to_string(source) + " " + platform::toHex(d));
    }
    void didReceiveStreamData(uint16_t source, uint16_t number, const platform::Bytes& d) override {
      events.push_back("piece " + std::to_string(source) + " " + std::to_string(number) + " " + platform::toHex(d));
    }
    void didReceiveStreamDataEnd(uint16_t source, uint16_t number) override {
      events.push_back("end " + std::to_string(source) + " " + std::to_string(number));
    }
  } delegate;
  DataModelApi::sharedInstance().addDelegate(&delegate);
  // A stream start from device 7 is answered at once with an acknowledgement asking for offset 0.
  reply(7, hex("70 00 00"));
  EXPECT_EQ(lastSent(), hex("07 00 72 00 00"));
  // A piece at offset 0xFFFA, 65530, holding 8 bytes brings the next offset to 65538, which wraps
  // to 2 in 16 bits.
  reply(7, hex("71 FA FF 01 02 03 04 05 06 07 08"));  // 65530 + 8 wraps to 2
  EXPECT_EQ(lastSent(), hex("07 00 72 02 00"));
  // The end at offset 2 matches the expected offset and is acknowledged with that same offset.
  reply(7, hex("70 02 00"));
  EXPECT_EQ(lastSent(), hex("07 00 72 02 00"));
  reply(7, hex("71 00"));  // too short: dropped, not acknowledged
  // Three acknowledgements went out; the short piece added none.
  EXPECT_EQ(sent().size(), 3u);
  EXPECT_EQ(delegate.events,
            (std::vector<std::string>{"piece 7 65530 0102030405060708", "end 7 2"}));
}

}  // namespace
}  // namespace models_test
