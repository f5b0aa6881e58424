/*
 * Splits one byte stream into the data model's messages once, at construction, and keys them so a
 * sender can walk them in order: -1 for the stream start, each 8-byte offset for a data block, and
 * the data length for the stream end. nextData returns a copy of the message under a key, or none.
 */
#include "mesh/core/DIZDataTransfer.hpp"

#include <algorithm>

#include "mesh/core/DIZWrite.hpp"

DIZDataTransfer::DIZDataTransfer(platform::Bytes data, uint32_t deviceId, int meshRequestId)
    : deviceId_(deviceId), data_(std::move(data)), meshRequestId_(meshRequestId) {
  createBlocks(data_);
}

platform::Bytes DIZDataTransfer::message(uint8_t opcode, uint16_t sequence) const {
  platform::Bytes m;
  DIZWrite::writeUint16(m, static_cast<uint16_t>(deviceId_));
  DIZWrite::writeUint8(m, opcode);
  DIZWrite::writeUint16(m, sequence);
  return m;
}

void DIZDataTransfer::createBlocks(const platform::Bytes& data) {
  blocks_.clear();
  blocks_[-1] = message(kStreamFlush, 0);
  // For 20 bytes, blocks go under 0, 8 and 16 (the last one takes 4 bytes) and the end goes under
  // 20. Empty data gives only the start under -1 and the end under 0.
  for (size_t offset = 0; offset < data.size(); offset += kBlockLength) {
    size_t take = std::min(kBlockLength, data.size() - offset);
    platform::Bytes block = message(kStreamSend, static_cast<uint16_t>(offset));
    block.insert(block.end(), data.begin() + static_cast<long>(offset),
                 data.begin() + static_cast<long>(offset + take));
    blocks_[static_cast<long>(offset)] = std::move(block);
  }
  blocks_[static_cast<long>(data.size())] = message(kStreamFlush, static_cast<uint16_t>(data.size()));
}

std::optional<platform::Bytes> DIZDataTransfer::nextData(long key) const {
  auto it = blocks_.find(key);
  if (it == blocks_.end()) return std::nullopt;
  return it->second;
}
