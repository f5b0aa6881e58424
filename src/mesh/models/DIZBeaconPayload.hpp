#pragma once
// One beacon payload (1 to 32 bytes) on its way in several payload packets:
// for a write, the payload cut into packets (4 bytes in the first, up to 9
// in each later one); for a read, the packets received so far by number.
// Lives on the main thread with the beacon model.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/Bytes.hpp"

class DIZBeaconPayload {
 public:
  struct Packet {
    platform::Bytes data;
    size_t offset = 0;
  };

  // A payload to write, cut into packets.
  DIZBeaconPayload(platform::Bytes data, uint16_t deviceId, std::optional<int> meshRequestId);
  // A payload to read.
  DIZBeaconPayload(uint8_t payloadType, uint16_t deviceId, std::optional<int> meshRequestId);
  // A reply of several packets gathered by another model (the beacon
  // proxy's device list); its last packet sets totalNumberOfPackets.
  DIZBeaconPayload(uint16_t deviceId, std::optional<int> meshRequestId);

  void createPackets(const platform::Bytes& data);

  // The index of the last packet (packets minus 1) of a write; the number of
  // packets expected of a gathered reply.
  unsigned totalNumberOfPackets = 0;
  std::optional<int> meshRequestId;
  uint16_t deviceId = 0;
  uint16_t payloadId = 0;
  uint8_t payloadType = 0;
  platform::Bytes data;
  std::vector<Packet> packets;
  std::map<uint8_t, platform::Bytes> receivedPackets;
};
