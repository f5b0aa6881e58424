/*
 * Sends opaque bytes to a device and routes received data-model messages to the delegates. When
 * the bearer is not Bluetooth, `sendData` hands the bytes to the cloud; otherwise it sends one
 * unacknowledged block when no success callback is given, or opens a stream. A stream is a
 * `DIZDataTransfer` filed in `transfers_` under the device, with callbacks stored by
 * `assignBlocks` under its request id. Each acknowledgement (0x72) goes through
 * `handleStreamReceived` and `sendNext`, which cancel the resends of the acknowledged message and
 * transmit the next one. When the transfer is complete, it is removed and the callbacks, the
 * delegates and `cleanBlocks` run in that order.
 */
#include "mesh/models/DataModelApi.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint8_t kDataStreamFlush = 0x70, kDataStreamSend = 0x71, kDataStreamReceived = 0x72, kDataBlockSend = 0x73;
constexpr size_t kDataStreamHeaderLength = 3;  // opcode, sequence number (2)
constexpr size_t kOpenedDestinationOffset = 5;  // sequence (3), source (2), destination (2)

platform::Error dataLengthError(const char* text) {
  return modelArgumentError(kModelErrorData, "Data", "sendData", {{"data", text}});
}
constexpr const char* kBlockLengthText = "Data block length must be >0 and <=10";
constexpr const char* kStreamLengthText = "Data Stream length must be >0 and <=65535";
}  // namespace

DataModelApi& DataModelApi::sharedInstance() { return platform::ResettableSingleton<DataModelApi>::get(); }

std::optional<int> DataModelApi::sendData(uint16_t deviceId, const platform::Bytes& data, Success success,
                                          FailureBlock failure) {
  // A command frame too long for a block is refused aloud, on either bearer.
  if (!success && data.size() > kMaxBlockLength) {
    if (failure) failure(dataLengthError(kBlockLengthText));
    return std::nullopt;
  }
  // Off Bluetooth only the block-length check above has run, so the stream length limits below are
  // not applied to cloud sends.
  if (!onBluetooth()) return sendRestData(deviceId, data, std::move(success), std::move(failure));
  if (!success) {
    if (data.empty()) {
      if (failure) failure(dataLengthError(kBlockLengthText));
      return std::nullopt;
    }
    // A block carries no request id and gets no resends, so the caller receives no id and no
    // callback.
    transmit(mesh_models::buildModelMessage(kDataBlockSend, deviceId, {data}), std::nullopt, false);
    return std::nullopt;
  }
  // The length is checked before anything is filed.
  if (data.empty() || data.size() > kMaxStreamLength) {
    if (failure) failure(dataLengthError(kStreamLengthText));
    return std::nullopt;
  }
  // The success and failure callbacks are stored under a new request id; the dereference below
  // relies on this call returning an id.
  auto id = assignBlocks(std::move(success), std::move(failure));
  auto transfer = std::make_shared<DIZDataTransfer>(data, deviceId, *id);
  // Any earlier transfer to the same device is replaced, and its callbacks stay stored.
  transfers_[deviceId] = transfer;
  // Asked with -1, the transfer yields its first message (the opening flush in the header's
  // transition table).
  transmit(*transfer->nextData(-1), id, false);
  return id;
}

std::optional<int> DataModelApi::sendRestData(uint16_t deviceId, const platform::Bytes& data, Success success,
                                              FailureBlock failure) {
  platform::Value::Map body{{"DataOctets", numberArray(data)}};
  return sendRest("sendData", deviceId, {"send_data", "POST", success != nullptr, body, nullptr},
                  std::move(failure), [this, deviceId, data, success](const platform::Value::Map&, int restId) {
                    if (success) success(deviceId, data);
                    callDelegate(deviceId, data, restId);
                  });
}

void DataModelApi::sendReceiveAck(uint16_t deviceId, uint16_t streamSN) {
  // One-byte opcode 0x72, followed by the 16-bit sequence number the device should send next.
  platform::Bytes message = createPacket(deviceId, kDataStreamReceived, 1);
  DIZWrite::writeUint16(message, streamSN);
  transmit(message, std::nullopt, false);
}

void DataModelApi::sendNext(uint16_t deviceId, uint16_t sequence) {
  auto it = transfers_.find(deviceId);
  if (it == transfers_.end()) return;
  DIZDataTransfer& transfer = *it->second;
  auto next = transfer.nextData(sequence);
  if (!next) return;
  // When the acknowledgement leaves nothing further to wait for, the transfer is marked complete
  // before this last message goes out, so the next acknowledgement finishes the stream.
  if (!transfer.acknowledge(sequence)) transfer.setComplete(true);
  transmit(*next, transfer.meshRequestId(), false);
}

void DataModelApi::handleStreamReceived(uint16_t deviceId, uint16_t next) {
  auto it = transfers_.find(deviceId);
  if (it == transfers_.end()) return;
  std::shared_ptr<DIZDataTransfer> transfer = it->second;
  // An acknowledgement that names no piece of this stream is ignored: the
  // piece in flight keeps being resent.
  if (!transfer->complete() && !transfer->nextData(next)) return;
  int id = transfer->meshRequestId();
  // Stops the resends of the acknowledged message before the next one goes out under the same
  // request id.
  DAVEDE::sharedInstance().cancelRetriesForMeshId(id);
  if (!transfer->complete()) return sendNext(deviceId, next);
  // Erasing first, while the local shared pointer keeps the transfer alive, means a callback that
  // starts a new stream to this device leaves that new entry in place.
  transfers_.erase(it);
  completeRequest<Success>(id, deviceId, transfer->data());
  callDelegate(deviceId, transfer->data(), id);
  cleanBlocks(id);
}

void DataModelApi::callDelegate(uint16_t deviceId, const platform::Bytes& data, std::optional<int> meshRequestId) {
  forEachDelegate([&](DataModelApiDelegate& d) { d.didSendData(deviceId, data, meshRequestId); });
}

void DataModelApi::handleResponse(const platform::Bytes& payload, uint16_t deviceId) {
  if (payload.empty()) return;
  const uint8_t opcode = payload[0];
  if (opcode == kDataBlockSend) {
    const platform::Bytes& opened = DAVEDE::sharedInstance().lastDecryptedPayload();
    if (opened.size() < kOpenedDestinationOffset + 2) return;
    // The destination is read little-endian from bytes 5 and 6 of the last decrypted packet; 0x34
    // then 0x12 gives 0x1234.
    auto destination = static_cast<uint16_t>(opened[kOpenedDestinationOffset] |
                                             (opened[kOpenedDestinationOffset + 1] << 8));
    platform::Bytes octets(payload.begin() + 1, payload.end());
    forEachDelegate([&](DataModelApiDelegate& d) { d.didReceiveBlockData(destination, deviceId, octets); });
    return;
  }
  // Only 0x70 to 0x72 continue; each needs the opcode plus a two-byte sequence number.
  if (opcode < kDataStreamFlush || opcode > kDataStreamReceived) return;
  if (!longEnough(payload, kDataStreamHeaderLength)) return;
  auto sequence = static_cast<uint16_t>(payload[1] | (payload[2] << 8));
  switch (opcode) {
    case kDataStreamFlush:
      sendReceiveAck(deviceId, sequence);
      // A flush is always acknowledged, but the opening flush (sequence 0) is not reported as an
      // end of data.
      if (sequence != 0)
        forEachDelegate([&](DataModelApiDelegate& d) { d.didReceiveStreamDataEnd(deviceId, sequence); });
      break;
    case kDataStreamSend: {
      platform::Bytes octets(payload.begin() + kDataStreamHeaderLength, payload.end());
      forEachDelegate([&](DataModelApiDelegate& d) { d.didReceiveStreamData(deviceId, sequence, octets); });
      // The acknowledgement names the next offset expected: a piece at 8 with 8 bytes is
      // acknowledged with 16.
      sendReceiveAck(deviceId, static_cast<uint16_t>(sequence + octets.size()));
      break;
    }
    default:
      // 0x72, the device's acknowledgement of a stream this side is sending.
      handleStreamReceived(deviceId, sequence);
  }
}
