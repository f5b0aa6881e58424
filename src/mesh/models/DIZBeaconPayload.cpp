/*
 * Cuts a payload to write into packets: the first holds up to 4 bytes and each later one up to 9,
 * and each packet keeps its byte offset within the payload. The constructors for a read and for a
 * gathered reply leave `packets` empty.
 */
#include "mesh/models/DIZBeaconPayload.hpp"

#include <algorithm>

namespace {
constexpr size_t kFirstPacketBytes = 4, kLaterPacketBytes = 9;
}  // namespace

DIZBeaconPayload::DIZBeaconPayload(platform::Bytes bytes, uint16_t device, std::optional<int> requestId)
    : meshRequestId(requestId), deviceId(device), data(std::move(bytes)) {
  createPackets(data);
}

DIZBeaconPayload::DIZBeaconPayload(uint8_t type, uint16_t device, std::optional<int> requestId)
    : meshRequestId(requestId), deviceId(device), payloadType(type) {}

DIZBeaconPayload::DIZBeaconPayload(uint16_t device, std::optional<int> requestId)
    : meshRequestId(requestId), deviceId(device) {}

void DIZBeaconPayload::createPackets(const platform::Bytes& bytes) {
  packets.clear();
  for (size_t offset = 0; offset < bytes.size();) {
    size_t take = offset == 0 ? kFirstPacketBytes : kLaterPacketBytes;
    if (bytes.size() <= kFirstPacketBytes) take = bytes.size();
    take = std::min(take, bytes.size() - offset);
    packets.push_back({platform::Bytes(bytes.begin() + static_cast<long>(offset),
                                       bytes.begin() + static_cast<long>(offset + take)),
                       offset});
    offset += take;
  }
  // Stores the index of the last packet, not the packet count. A 10-byte payload gives packets of
  // 4 and 6 bytes at offsets 0 and 4, so this is 1; empty data gives no packets and 0.
  totalNumberOfPackets = static_cast<unsigned>(packets.empty() ? 0 : packets.size() - 1);
}
