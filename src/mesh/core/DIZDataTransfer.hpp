#pragma once
// One data stream of the data model, cut into its model messages: under -1
// the stream start, under each offset 0, 8, 16 ... a data block with the
// next (up to) 8 bytes, under the data length the stream end. Each message
// begins with the destination (2 bytes, little-endian) and the one-byte
// opcode; offsets and the length are 16-bit, so a stream holds at most 65535
// bytes (the data model checks this before it makes a transfer).
#include <cstdint>
#include <map>
#include <optional>

#include "platform/Bytes.hpp"

class DIZDataTransfer {
 public:
  static constexpr uint8_t kStreamFlush = 0x70;  // stream start and end
  static constexpr uint8_t kStreamSend = 0x71;   // one data block
  static constexpr size_t kBlockLength = 8;

  DIZDataTransfer(platform::Bytes data, uint32_t deviceId, int meshRequestId);

  // Builds the stream's messages from `data` into blocks().
  void createBlocks(const platform::Bytes& data);
  // The message under a key (-1, an offset or the length), or none.
  std::optional<platform::Bytes> nextData(long key) const;
  // True while the acknowledged byte count differs from the data length.
  bool acknowledge(long count) const { return count != static_cast<long>(data_.size()); }

  bool complete() const { return complete_; }
  void setComplete(bool complete) { complete_ = complete; }
  std::optional<long> currentSequenceNumber() const { return currentSequenceNumber_; }
  void setCurrentSequenceNumber(std::optional<long> number) { currentSequenceNumber_ = number; }
  uint32_t deviceId() const { return deviceId_; }
  void setDeviceId(uint32_t id) { deviceId_ = id; }
  const platform::Bytes& data() const { return data_; }
  void setData(platform::Bytes data) { data_ = std::move(data); }
  const std::map<long, platform::Bytes>& blocks() const { return blocks_; }
  void setBlocks(std::map<long, platform::Bytes> blocks) { blocks_ = std::move(blocks); }
  int meshRequestId() const { return meshRequestId_; }
  void setMeshRequestId(int id) { meshRequestId_ = id; }

 private:
  platform::Bytes message(uint8_t opcode, uint16_t sequence) const;

  bool complete_ = false;
  std::optional<long> currentSequenceNumber_;
  uint32_t deviceId_;
  platform::Bytes data_;
  std::map<long, platform::Bytes> blocks_;
  int meshRequestId_;
};
