/*
 * Implements the non-template parts of the block store. Request ids come from the device manager's
 * mesh request counter. Cleaning drops an id from all three block tables, and packet headers start
 * with the destination followed by the opcode.
 */
#include "mesh/core/ZUZozevApi.hpp"

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "platform/Singletons.hpp"

ZUZozevApi& ZUZozevApi::sharedInstance() { return platform::ResettableSingleton<ZUZozevApi>::get(); }

void ZUZozevApi::handleResponse(const platform::Bytes&, uint16_t) {}

int ZUZozevApi::nextRequestId() { return DIZDeviceManager::sharedInstance().getMeshRequestId(); }

void ZUZozevApi::cleanBlocks(std::optional<int> requestId) {
  if (!requestId) return;
  successBlocks_.erase(*requestId);
  failureBlocks_.erase(*requestId);
  // The id is widened to the long long alternative, the one under which progress blocks filed by
  // request id are keyed.
  asynchBlocks_.erase(BlockKey{static_cast<long long>(*requestId)});
}

const ZUZozevApi::FailureBlock* ZUZozevApi::failureBlock(int requestId) const {
  auto it = failureBlocks_.find(requestId);
  return it == failureBlocks_.end() ? nullptr : &it->second;
}

platform::Bytes ZUZozevApi::createPacket(uint32_t deviceId, uint16_t opcode, int opcodeSize) {
  platform::Bytes packet;
  packet.reserve(24);
  DIZWrite::writeUint16(packet, static_cast<uint16_t>(deviceId));
  // A two-byte opcode goes high byte first, unlike the device id before it; for example, device
  // 0x0102 and opcode 0x8203 give 02 01 82 03.
  if (opcodeSize == 2) {
    packet.push_back(static_cast<uint8_t>(opcode >> 8));
    packet.push_back(static_cast<uint8_t>(opcode));
  } else if (opcodeSize == 1) {
    packet.push_back(static_cast<uint8_t>(opcode));
  } else {
    DIZWrite::appendNSUInteger(packet, opcode, opcodeSize);
  }
  return packet;
}
