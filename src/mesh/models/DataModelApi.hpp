#pragma once
// The data model: opaque bytes between the phone and devices, as one
// unacknowledged block (0x73, 1 to 10 bytes, no TID, sent once) when no
// success block is given, or as an acknowledged stream when one is: flush 0,
// pieces of up to 8 bytes at offsets 0, 8, 16 ... (0x71), flush with the
// length (0x70), each waiting for the device's acknowledgement (0x72) of the
// next sequence number it expects. Received blocks, pieces and flushes go to
// the delegates; received pieces and flushes are acknowledged.
//
// Invariant: at most one stream per destination (a new one replaces it);
// only one of its messages is in flight, resent by the transport under the
// stream's request id until acknowledged or timed out.
//
// Transitions of a stream (transfers_ under the destination):
//   (none) --sendData with success-----------> opening flush sent   [sendData]
//   flush/piece sent --ack of a piece offset--> next piece sent      [handleStreamReceived]
//   piece sent --ack of the length------------> closing flush sent, complete [handleStreamReceived]
//   complete --any ack-------------------------> gone, success + delegates   [handleStreamReceived]
//   any --time-out---------------------------> failure 1000 (transport); stays until replaced
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "mesh/core/DIZDataTransfer.hpp"
#include "mesh/models/ModelApi.hpp"

class DataModelApiDelegate {
 public:
  virtual ~DataModelApiDelegate() = default;
  // A stream (or a cloud send) completed.
  virtual void didSendData(uint16_t /*deviceId*/, const platform::Bytes& /*data*/, std::optional<int> /*meshRequestId*/) {}
  // A block arrived: the packet's DESTINATION address first (the phone's own
  // or a group's), then the sender, then every byte after the opcode.
  virtual void didReceiveBlockData(uint16_t /*destination*/, uint16_t /*sourceDeviceId*/,
                                   const platform::Bytes& /*data*/) {}
  virtual void didReceiveStreamData(uint16_t /*deviceId*/, uint16_t /*streamNumber*/, const platform::Bytes& /*data*/) {}
  virtual void didReceiveStreamDataEnd(uint16_t /*deviceId*/, uint16_t /*streamNumber*/) {}
};

class DataModelApi : public ModelApi<DataModelApiDelegate> {
 public:
  static constexpr size_t kMaxBlockLength = 10;
  static constexpr size_t kMaxStreamLength = 65535;
  // (device id, the data sent)
  using Success = std::function<void(uint16_t, const platform::Bytes&)>;

  static DataModelApi& sharedInstance();
  DataModelApi() : ModelApi("Data", "data") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> sendData(uint16_t deviceId, const platform::Bytes& data, Success success, FailureBlock failure);
  // Without blocks: a block of at most 10 bytes; `acknowledged` is not read.
  std::optional<int> sendData(uint16_t deviceId, const platform::Bytes& data, bool /*acknowledged*/) {
    return sendData(deviceId, data, nullptr, nullptr);
  }
  // Acknowledges a received stream message: the next sequence number expected.
  void sendReceiveAck(uint16_t deviceId, uint16_t streamSN);
  // Sends the piece the device asked for with its acknowledgement.
  void sendNext(uint16_t deviceId, uint16_t sequence);

  void callDelegate(uint16_t deviceId, const platform::Bytes& data, std::optional<int> meshRequestId);

  const std::map<uint16_t, std::shared_ptr<DIZDataTransfer>>& transfers() const { return transfers_; }

 private:
  std::optional<int> sendRestData(uint16_t deviceId, const platform::Bytes& data, Success success,
                                  FailureBlock failure);
  void handleStreamReceived(uint16_t deviceId, uint16_t next);

  std::map<uint16_t, std::shared_ptr<DIZDataTransfer>> transfers_;
};
