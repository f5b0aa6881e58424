#pragma once
// The beacon side of a simulated mesh device: its beacon status and
// supported types (0x60/0x62 -> 0x63, 0x64 -> 0x65), the payload it keeps
// per beacon type, written in payload packets (0x66, acknowledged with
// 0x67 once the last packet came: 0 when whole, else a bit per missing
// packet) and sent back in packets on request (0x68), and, as a beacon
// proxy, its managed addresses (0x69/0x6A -> 0x6B), its status (0x6C ->
// 0x6D) and its device list in packets of 6 bytes (0x6E -> 0x6F).
//
// Faults per test: payload packets to lose (by packet number, once each)
// and a number of payload acknowledgements to lose.
// Lives on the main run loop with its node.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Bytes.hpp"

namespace sim {

class SimNodeBeacons {
 public:
  using Reply = std::function<void(uint16_t, uint32_t, platform::Bytes)>;

  bool handle(uint16_t source, uint32_t opcode, const platform::Bytes& parameters, const Reply& reply);

  std::optional<platform::Bytes> payload(uint8_t beaconType) const;
  void setPayload(uint8_t beaconType, uint16_t payloadId, platform::Bytes payload);
  void losePacket(uint8_t number) { lostPackets_.insert(number); }
  void loseAcknowledgements(int count) { lostAcks_ = count; }
  const std::vector<uint16_t>& managedGroups() const { return groups_; }
  const std::vector<uint16_t>& managedDevices() const { return devices_; }

 private:
  struct Incoming {
    std::map<uint8_t, platform::Bytes> packets;
    uint16_t payloadId = 0;
    uint8_t beaconType = 0;
  };
  struct Stored {
    uint16_t payloadId = 0;
    platform::Bytes bytes;
  };
  bool handleBeacon(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply);
  bool handleProxy(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply);
  void receivePacket(uint16_t source, const platform::Bytes& a, const Reply& reply);
  void sendPayload(uint16_t source, uint8_t beaconType, const Reply& reply) const;
  platform::Bytes status(uint8_t tid) const;

  uint8_t beaconType_ = 0, beaconInterval_ = 10, meshTime_ = 5, battery_ = 80;
  uint16_t meshInterval_ = 100;
  int8_t txPower_ = -4;
  std::map<uint8_t, Stored> payloads_;
  std::map<uint16_t, Incoming> incoming_;  // by writer
  std::set<uint8_t> lostPackets_;
  int lostAcks_ = 0;
  std::vector<uint16_t> groups_, devices_;
};

}  // namespace sim
