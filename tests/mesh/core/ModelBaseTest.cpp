// The model base's block tables and message start, and the data stream's
// blocks.
#include <gtest/gtest.h>

#include "mesh/core/DIZDataTransfer.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/ZUZozevApi.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Bytes;

class ModelBaseTest : public razad_test::AppTest {
 protected:
  using Success = std::function<void(uint16_t, uint8_t)>;
  ZUZozevApi model;
};

// A lone failure block is not filed and draws no request id, so a fresh registry still hands out 1
// next.
TEST_F(ModelBaseTest, FailureBlockAloneFilesNothingAndTakesNoId) {
  auto id = model.assignBlocks(Success{}, [](const platform::Error&) {});
  EXPECT_FALSE(id.has_value());
  EXPECT_TRUE(model.successBlocks().empty());
  EXPECT_TRUE(model.failureBlocks().empty());
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getMeshRequestId(), 1);  // the counter was not touched
}

TEST_F(ModelBaseTest, BlocksAreFiledUnderConsecutiveIdsAndCleanedTogether) {
  int called = 0;
  auto a = model.assignBlocks(Success{[&](uint16_t, uint8_t) { ++called; }}, [](const platform::Error&) {});
  auto b = model.assignBlocks(Success{[&](uint16_t, uint8_t) { called += 10; }}, nullptr);
  ASSERT_TRUE(a && b);
  // Each filed pair draws the next request id from the registry's counter, so two assignments are
  // one apart.
  EXPECT_EQ(*b, *a + 1);
  EXPECT_NE(model.failureBlock(*a), nullptr);
  // A null failure block leaves no entry, while the success block is still filed.
  EXPECT_EQ(model.failureBlock(*b), nullptr);
  model.asynchBlocks()[ZUZozevApi::BlockKey{static_cast<long long>(*a)}] = std::function<void()>([] {});
  // Async blocks are keyed either by a request id or by device-hash bytes, in the same map.
  model.asynchBlocks()[ZUZozevApi::BlockKey{Bytes{1, 2, 3, 4}}] = std::function<void()>([] {});

  ASSERT_NE(model.successBlock<Success>(*b), nullptr);
  (*model.successBlock<Success>(*b))(1, 1);
  EXPECT_EQ(called, 10);
  // A block read back as another type is not found.
  EXPECT_EQ(model.successBlock<std::function<void()>>(*b), nullptr);

  // Cleaning removes the success, failure and async blocks under that id; nullopt and an unused id
  // change nothing.
  model.cleanBlocks(*a);
  model.cleanBlocks(std::nullopt);
  model.cleanBlocks(250);  // nothing filed there
  EXPECT_FALSE(model.hasSuccessBlock(*a));
  EXPECT_EQ(model.failureBlock(*a), nullptr);
  EXPECT_EQ(model.asynchBlocks().size(), 1u);  // the block under a device hash stays
  EXPECT_TRUE(model.hasSuccessBlock(*b));
}

TEST_F(ModelBaseTest, PacketStartsWithDestinationAndOpcode) {
  // The destination is written low byte first and cut to two bytes; two-byte opcodes high byte
  // first, 0x8901 as 89 01.
  EXPECT_EQ(ZUZozevApi::createPacket(0x0102, 0x8901, 2), (Bytes{0x02, 0x01, 0x89, 0x01}));
  EXPECT_EQ(ZUZozevApi::createPacket(0x8001, 0x73, 1), (Bytes{0x01, 0x80, 0x73}));
  EXPECT_EQ(ZUZozevApi::createPacket(0x1234, 0xAB, 1), (Bytes{0x34, 0x12, 0xAB}));
  // With length 3 the opcode is written low byte first, so 0x0102 becomes 02 01 00.
  EXPECT_EQ(ZUZozevApi::createPacket(0, 0x0102, 3), (Bytes{0x00, 0x00, 0x02, 0x01, 0x00}));
  EXPECT_EQ(ZUZozevApi::createPacket(0x10005, 0x8905, 2), (Bytes{0x05, 0x00, 0x89, 0x05}));  // low 2 bytes only
}

TEST_F(ModelBaseTest, TwentyByteStreamBlocks) {
  Bytes data(20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
  DIZDataTransfer transfer(data, 0x0005, 7);
  auto withData = [&](Bytes head, size_t from, size_t to) {
    head.insert(head.end(), data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(to));
    return head;
  };
  // Twenty bytes make five blocks: the start at -1, data at 0, 8 and 16, and the end at 20.
  EXPECT_EQ(transfer.blocks().size(), 5u);
  // Each block starts with the destination, low byte first; 0x70 marks start and end, 0x71 data,
  // then a two-byte offset, low byte first, and up to eight data bytes.
  EXPECT_EQ(transfer.nextData(-1), (Bytes{0x05, 0x00, 0x70, 0x00, 0x00}));
  EXPECT_EQ(transfer.nextData(0), withData({0x05, 0x00, 0x71, 0x00, 0x00}, 0, 8));
  EXPECT_EQ(transfer.nextData(8), withData({0x05, 0x00, 0x71, 0x08, 0x00}, 8, 16));
  EXPECT_EQ(transfer.nextData(16), withData({0x05, 0x00, 0x71, 0x10, 0x00}, 16, 20));
  EXPECT_EQ(transfer.nextData(20), (Bytes{0x05, 0x00, 0x70, 0x14, 0x00}));
  // Only offsets where a block begins are valid; 4 is inside the first data block.
  EXPECT_EQ(transfer.nextData(4), std::nullopt);
  EXPECT_FALSE(transfer.acknowledge(20));
  EXPECT_TRUE(transfer.acknowledge(8));
  EXPECT_FALSE(transfer.complete());
  EXPECT_EQ(transfer.meshRequestId(), 7);
}

TEST_F(ModelBaseTest, StreamBlockBoundaries) {
  DIZDataTransfer sixteen(Bytes(16, 1), 1, 1);
  // A length that is a multiple of eight has no short last data block.
  EXPECT_EQ(sixteen.blocks().size(), 4u);  // -1, 0, 8 and the end under 16
  EXPECT_TRUE(sixteen.nextData(8).has_value());
  EXPECT_EQ(sixteen.nextData(16), (Bytes{0x01, 0x00, 0x70, 0x10, 0x00}));
  DIZDataTransfer three(Bytes{9, 8, 7}, 1, 1);
  EXPECT_EQ(three.nextData(0), (Bytes{0x01, 0x00, 0x71, 0x00, 0x00, 9, 8, 7}));
  EXPECT_EQ(three.nextData(3), (Bytes{0x01, 0x00, 0x70, 0x03, 0x00}));
  DIZDataTransfer largest(Bytes(65535, 2), 1, 1);
  // The last data block of 65535 bytes starts at 65528 and carries 7 bytes after the 5-byte
  // header.
  EXPECT_EQ(largest.nextData(65528)->size(), 5u + 7u);
  // The end block's offset holds the full length, FF FF, the most two bytes can hold.
  EXPECT_EQ(largest.nextData(65535), (Bytes{0x01, 0x00, 0x70, 0xFF, 0xFF}));
}

}  // namespace
