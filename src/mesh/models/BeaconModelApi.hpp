#pragma once
// The beacon model: how a device beacons (0x60 set, 0x62 get -> status
// 0x63), which beacon types it supports (0x64 -> 0x65), and the payload it
// advertises for a beacon type, written (0x66 packets -> acknowledgement
// 0x67) and read back (0x68 -> 0x66 packets) in several packets.
//
// State: `outgoingBeaconPayloads_` (device -> the payload being written,
// with the packets as first sent and its time-out timer) and
// `incomingBeaconPayloads_` (device -> the payload being read, with the
// fields of its first packet).
// Transitions:
//   write: none --setPayload--> all packets sent, timer running
//          --0x67 with missing packets--> those resent, timer restarted
//          --0x67 of 0--> complete: success, delegates, blocks removed
//          --timer--> failed: failure block (1000), blocks and record removed
//          (a late acknowledgement then finds nothing)      [handleAck, timeoutFired]
//   read:  none --getPayload--> gathering --0x66 packets--> gathering
//          --last packet--> complete: only this device's read is removed [receivePacket]
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "mesh/models/DIZBeaconPayload.hpp"
#include "mesh/models/ModelApi.hpp"
#include "platform/RunLoop.hpp"

struct BeaconStatus {
  uint8_t beaconType = 0;
  uint8_t beaconInterval = 0;
  uint16_t meshInterval = 0;
  uint8_t meshTime = 0;
  int8_t txPower = 0;
  uint8_t batteryLevel = 0;
  uint16_t payloadId = 0;
};

class BeaconModelApiDelegate {
 public:
  virtual ~BeaconModelApiDelegate() = default;
  virtual void didGetBeaconStatus(uint16_t /*deviceId*/, const BeaconStatus& /*status*/, int /*meshRequestId*/) {}
  virtual void didGetBeaconTypes(uint16_t /*deviceId*/, const std::vector<uint8_t>& /*beaconTypes*/,
                                 uint8_t /*batteryLevel*/, uint16_t /*timeSinceLastMessage*/, int /*meshRequestId*/) {}
  virtual void didGetBeaconPayload(uint16_t /*deviceId*/, uint8_t /*payloadType*/, uint16_t /*payloadId*/,
                                   uint8_t /*payloadOffset*/, const platform::Bytes& /*payload*/) {}
  virtual void didSetBeaconPayload(uint16_t /*deviceId*/, uint8_t /*payloadType*/, uint16_t /*ackNack*/,
                                   uint16_t /*payloadId*/, std::optional<int> /*meshRequestId*/) {}
};

class BeaconModelApi : public ModelApi<BeaconModelApiDelegate> {
 public:
  using StatusSuccess = std::function<void(uint16_t deviceId, const BeaconStatus& status)>;
  using TypesSuccess = std::function<void(uint16_t deviceId, const std::vector<uint8_t>& beaconTypes,
                                          uint8_t batteryLevel, uint16_t timeSinceLastMessage)>;
  using SetPayloadSuccess =
      std::function<void(uint16_t deviceId, uint8_t payloadType, uint16_t ackNack, uint16_t payloadId)>;
  using GetPayloadSuccess = std::function<void(uint16_t deviceId, uint8_t beaconType, uint16_t payloadId,
                                               uint8_t payloadOffset, const platform::Bytes& payload)>;
  static constexpr size_t kMaxPayload = 32;

  static BeaconModelApi& sharedInstance();
  BeaconModelApi() : ModelApi("Beacon", "beacon") {}
  ~BeaconModelApi() override;

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // A beacon interval above 100 is refused (1005) before anything is kept.
  std::optional<int> setStatus(uint16_t deviceId, int beaconType, int beaconInterval, unsigned meshInterval,
                               unsigned meshTime, int txPower, StatusSuccess success, FailureBlock failure);
  std::optional<int> getStatus(uint16_t deviceId, int beaconType, StatusSuccess success, FailureBlock failure);
  std::optional<int> getBeaconTypes(uint16_t deviceId, TypesSuccess success, FailureBlock failure);
  // A payload of 1 to 32 bytes; anything else sends nothing and returns nothing.
  std::optional<int> setPayload(uint16_t deviceId, uint16_t payloadId, uint8_t payloadOffset, int beaconType,
                                const platform::Bytes& payload, SetPayloadSuccess success, FailureBlock failure);
  std::optional<int> getPayload(uint16_t deviceId, int payloadType, GetPayloadSuccess success, FailureBlock failure);

  // The time-out of a write: the transport's retry interval times its retries.
  static double payloadTimeout();
  bool writing(uint16_t deviceId) const { return outgoingBeaconPayloads_.count(deviceId) != 0; }
  bool reading(uint16_t deviceId) const { return incomingBeaconPayloads_.count(deviceId) != 0; }

 private:
  struct Write {
    DIZBeaconPayload payload;
    std::vector<platform::Bytes> sentPackets;  // as first sent, resent unchanged
    std::shared_ptr<platform::Timer> timer;
  };
  struct Read {
    DIZBeaconPayload payload;
    uint8_t beaconType = 0, payloadOffset = 0;
  };
  void startTimeout(uint16_t deviceId);
  void timeoutFired(uint16_t deviceId);
  void handleAck(const platform::Bytes& p, uint16_t deviceId);
  void receivePacket(const platform::Bytes& p, uint16_t deviceId);
  std::optional<int> sendRestStatus(const char* operation, uint16_t deviceId, RestOperation op, StatusSuccess success,
                                    FailureBlock failure);

  std::map<uint16_t, Write> outgoingBeaconPayloads_;
  std::map<uint16_t, Read> incomingBeaconPayloads_;
};
