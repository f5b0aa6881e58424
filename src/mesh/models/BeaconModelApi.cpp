/*
 * Drives a device's beacon model: setting and reading its beacon status, listing the beacon types
 * it supports, and writing and reading a beacon payload that is split into packets. Each public
 * call takes the cloud path through sendRest when not on Bluetooth. Otherwise it registers its
 * blocks and transmits, and replies come back through handleResponse, which branches on the first
 * byte. Payload writes are tracked per device in outgoingBeaconPayloads_ until an acknowledgement
 * of zero or the timer ends them. Reads are tracked in incomingBeaconPayloads_ until all their
 * packets have arrived, and a new write or read for a device replaces the one kept for it.
 */
#include "mesh/models/BeaconModelApi.hpp"

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint8_t kBeaconSetStatus = 0x60, kBeaconGetStatus = 0x62, kBeaconStatusReply = 0x63, kBeaconGetTypes = 0x64,
                  kBeaconTypes = 0x65, kBeaconPacket = 0x66, kBeaconAck = 0x67, kBeaconGetPayload = 0x68;
constexpr size_t kBeaconStatusLength = 10, kBeaconTypesLength = 7, kBeaconAckLength = 4, kBeaconFirstPacket = 7,
                 kBeaconLaterPacket = 2;
constexpr int kBeaconMaxInterval = 100;
constexpr uint16_t kBeaconResendLast = 0xFFFF;
// Beacon types travel to the cloud by these names, indexed 0 to 5.
constexpr const char* kBeaconTypeNames[] = {"DIZ", "iBeacon", "Eddystone_URL", "Eddystone_UID", "LTE_direct", "Lumicast"};

platform::Value beaconTypeName(int type) {
  // A type outside 0 to 5 goes to the cloud as the bare number.
  if (type >= 0 && type < 6) return kBeaconTypeNames[type];
  return static_cast<long long>(type);
}
// This reverses beaconTypeName. A string value is matched against the six names, and any other
// value, or a name that does not match, is read with intField.
int beaconTypeIndex(const platform::Value::Map& e, const char* key) {
  auto it = e.find(key);
  if (it != e.end())
    if (const std::string* name = it->second.asString())
      for (int i = 0; i < 6; ++i)
        if (*name == kBeaconTypeNames[i]) return i;
  return static_cast<int>(ModelFrame::intField(e, key));
}
// Reads two bytes little-endian; the caller must have checked that index at + 1 exists.
uint16_t beaconLe16(const platform::Bytes& p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }
}  // namespace

BeaconModelApi& BeaconModelApi::sharedInstance() { return platform::ResettableSingleton<BeaconModelApi>::get(); }

BeaconModelApi::~BeaconModelApi() {
  // Each pending write's timer captures this object, so every timer is stopped before the object
  // goes away.
  for (auto& [device, write] : outgoingBeaconPayloads_)
    if (write.timer) write.timer->invalidate();
}

double BeaconModelApi::payloadTimeout() {
  const DIZDeviceManager& manager = DIZDeviceManager::sharedInstance();
  double interval = manager.getMtlRetryInterval();
  int retries = manager.getMtlRetries();
  // For example, a 2.5 second interval and 4 retries give 10 seconds. A non-positive interval
  // counts as 1 second and non-positive retries count as 1, so the time-out is always positive.
  return (interval > 0 ? interval : 1.0) * (retries > 0 ? retries : 1);
}

std::optional<int> BeaconModelApi::setStatus(uint16_t deviceId, int beaconType, int beaconInterval,
                                             unsigned meshInterval, unsigned meshTime, int txPower,
                                             StatusSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"BeaconType", beaconTypeName(beaconType)}, {"BeaconInterval", beaconInterval},
                              {"MeshInterval", meshInterval}, {"MeshTime", meshTime}, {"TXPower", txPower}};
    return sendRestStatus("setStatus", deviceId, {"set_status", "POST", std::nullopt, body, "beacon_status"},
                          std::move(success), std::move(failure));
  }
  // This check applies only on Bluetooth; the cloud path above forwards any interval.
  if (beaconInterval > kBeaconMaxInterval) {
    if (failure)
      failure(platform::Error(kMeshErrorDomain, kModelErrorBeacon,
                              {{"method", "setStatus - beaconInterval cannot be greater than 100"}}));
    return std::nullopt;
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // Fields are narrowed to the widths the message carries: meshInterval to 16 bits and the others
  // to 8. So a meshTime of 300 travels as 44, and a txPower of -1 travels as 255.
  transmit(mesh_models::buildModelMessage(kBeaconSetStatus, deviceId,
                                          {static_cast<uint8_t>(beaconType), static_cast<uint8_t>(beaconInterval),
                                           static_cast<uint16_t>(meshInterval), static_cast<uint8_t>(meshTime),
                                           static_cast<uint8_t>(txPower)}),
           id, true);
  return id;
}

std::optional<int> BeaconModelApi::getStatus(uint16_t deviceId, int beaconType, StatusSuccess success,
                                             FailureBlock failure) {
  if (!onBluetooth())
    return sendRestStatus("getStatus", deviceId,
                          {"get_beacon_status", "POST", std::nullopt,
                           platform::Value::Map{{"BeaconType", beaconTypeName(beaconType)}}, "beacon_status"},
                          std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kBeaconGetStatus, deviceId, {static_cast<uint8_t>(beaconType)}), id, true);
  return id;
}

std::optional<int> BeaconModelApi::sendRestStatus(const char* operation, uint16_t deviceId, RestOperation op,
                                                  StatusSuccess success, FailureBlock failure) {
  // With no success block the reply is ignored. Success receives the reply's DeviceID, not the
  // device that was asked.
  return sendRest(operation, deviceId, std::move(op), std::move(failure), [success](const platform::Value::Map& e, int) {
    if (!success) return;
    BeaconStatus s{static_cast<uint8_t>(beaconTypeIndex(e, "BeaconType")),
                   static_cast<uint8_t>(intField(e, "BeaconInterval")),
                   static_cast<uint16_t>(intField(e, "MeshInterval")),
                   static_cast<uint8_t>(intField(e, "MeshTime")),
                   static_cast<int8_t>(intField(e, "TXPower")),
                   static_cast<uint8_t>(intField(e, "BatteryLevel")),
                   static_cast<uint16_t>(intField(e, "PayloadID"))};
    success(static_cast<uint16_t>(intField(e, "DeviceID")), s);
  });
}

std::optional<int> BeaconModelApi::getBeaconTypes(uint16_t deviceId, TypesSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    // One call for the whole reply: every element's type, the last element's other values.
    return sendRest("getBeaconTypes", deviceId, {"get_types", "GET", std::nullopt, nullptr, nullptr},
                    std::move(failure), [success](const platform::Value::Map& reply, int) {
                      auto it = reply.find("types");
                      if (!success || it == reply.end() || !it->second.isArray()) return;
                      std::vector<uint8_t> types;
                      const platform::Value::Map* last = nullptr;
                      for (const platform::Value& element : *it->second.asArray())
                        if (const platform::Value::Map* e = element.asMap()) {
                          types.push_back(static_cast<uint8_t>(intField(*e, "BeaconType")));
                          last = e;
                        }
                      // If the reply has no map elements, neither success nor failure is called.
                      if (!last) return;
                      success(static_cast<uint16_t>(intField(*last, "DeviceID")), types,
                              static_cast<uint8_t>(intField(*last, "BatteryLevel")),
                              static_cast<uint16_t>(intField(*last, "TimeSinceLastMessage")));
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kBeaconGetTypes, deviceId, {}), id, true);
  return id;
}

std::optional<int> BeaconModelApi::setPayload(uint16_t deviceId, uint16_t payloadId, uint8_t payloadOffset,
                                              int beaconType, const platform::Bytes& payload, SetPayloadSuccess success,
                                              FailureBlock failure) {
  // The length check comes before both paths, so an empty or over-long payload also calls no
  // block.
  if (payload.empty() || payload.size() > kMaxPayload) return std::nullopt;
  if (!onBluetooth()) {
    platform::Value::Map body{{"PayloadID", payloadId}, {"BeaconType", beaconTypeName(beaconType)},
                              {"PayloadOffset", payloadOffset}, {"Payload", numberArray(payload)}};
    return sendRest("setPayload", deviceId, {"set_payload", "POST", std::nullopt, body, "payload_ack"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      // Only an AckOrNack of 0 reaches success, which then gets 0 as its ackNack.
                      // Any other value drops the reply without calling failure.
                      if (!success || intField(e, "AckOrNack") != 0) return;
                      success(static_cast<uint16_t>(intField(e, "DeviceID")),
                              static_cast<uint8_t>(beaconTypeIndex(e, "PayloadType")), 0,
                              static_cast<uint16_t>(intField(e, "PayloadID")));
                    });
  }
  // An earlier write to the same device has its timer stopped here, and its record is replaced by
  // insert_or_assign below.
  if (auto old = outgoingBeaconPayloads_.find(deviceId); old != outgoingBeaconPayloads_.end() && old->second.timer)
    old->second.timer->invalidate();
  auto id = assignBlocks(std::move(success), std::move(failure));
  Write write{DIZBeaconPayload(payload, deviceId, id), {}, nullptr};
  write.payload.payloadId = payloadId;
  const unsigned last = write.payload.totalNumberOfPackets;
  for (size_t i = 0; i < write.payload.packets.size(); ++i) {
    const DIZBeaconPayload::Packet& packet = write.payload.packets[i];
    platform::Bytes message = createPacket(deviceId, kBeaconPacket, 1);
    // The high nibble of each header is the value of totalNumberOfPackets and the low nibble is
    // the packet index modulo 16. With 3 packets, packet 1 gets header 0x31.
    message.push_back(static_cast<uint8_t>(last * 16 + (i % 16)));
    // Only the packet at offset 0 puts the payload id (low byte first), the beacon type, the full
    // payload length and the payload offset ahead of its data.
    if (packet.offset == 0)
      for (uint8_t b : {static_cast<uint8_t>(payloadId), static_cast<uint8_t>(payloadId >> 8),
                        static_cast<uint8_t>(beaconType), static_cast<uint8_t>(payload.size()), payloadOffset})
        message.push_back(b);
    message.insert(message.end(), packet.data.begin(), packet.data.end());
    // The exact bytes are kept so that handleAck can resend packet n by its index in this vector.
    write.sentPackets.push_back(message);
    // The packets go out without a request id. The write ends only through handleAck or
    // timeoutFired.
    transmit(message, std::nullopt, false);
  }
  outgoingBeaconPayloads_.insert_or_assign(deviceId, std::move(write));
  // The time-out starts only after every packet has been handed to transmit.
  startTimeout(deviceId);
  return id;
}

void BeaconModelApi::startTimeout(uint16_t deviceId) {
  // at() needs an existing record; every caller runs this right after inserting or finding one.
  Write& write = outgoingBeaconPayloads_.at(deviceId);
  if (write.timer) write.timer->invalidate();
  // This is a one-shot timer. Restarting replaces it, so each acknowledgement that asks for
  // resends gives the device a fresh full time-out.
  write.timer = platform::Timer::scheduled(payloadTimeout(), false, [this, deviceId](platform::Timer&) {
    timeoutFired(deviceId);
  });
}

void BeaconModelApi::timeoutFired(uint16_t deviceId) {
  auto it = outgoingBeaconPayloads_.find(deviceId);
  if (it == outgoingBeaconPayloads_.end()) return;
  std::optional<int> id = it->second.payload.meshRequestId;
  // The record is erased before the failure block runs, so a block that starts a new write to this
  // device keeps that new write.
  outgoingBeaconPayloads_.erase(it);
  if (!id) return;
  // The failure block is copied out before cleanBlocks removes it.
  const FailureBlock* block = failureBlock(*id);
  FailureBlock failure = block ? *block : nullptr;
  cleanBlocks(id);  // a late acknowledgement completes nothing
  if (failure)
    failure(platform::Error(kMeshErrorDomain, kMeshErrorTimeout,
                            {{"method", "setPayload timeout - no reponse from device"}, {"FailureDeviceId", deviceId}}));
}

std::optional<int> BeaconModelApi::getPayload(uint16_t deviceId, int payloadType, GetPayloadSuccess success,
                                              FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getPayload", deviceId,
                    {"get_payload", "POST", std::nullopt,
                     platform::Value::Map{{"PayloadType", beaconTypeName(payloadType)}}, "set_payload"},
                    std::move(failure), [success](const platform::Value::Map& e, int) {
                      if (!success) return;
                      success(static_cast<uint16_t>(intField(e, "DeviceID")),
                              static_cast<uint8_t>(beaconTypeIndex(e, "BeaconType")),
                              static_cast<uint16_t>(intField(e, "PayloadID")), 0, bytesField(e, "Payload"));
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  incomingBeaconPayloads_.insert_or_assign(
      deviceId, Read{DIZBeaconPayload(static_cast<uint8_t>(payloadType), deviceId, id), 0, 0});
  transmit(mesh_models::buildModelMessage(kBeaconGetPayload, deviceId, {static_cast<uint8_t>(payloadType)}), id,
           false);
  return id;
}

// The caller has checked the length. Byte 1 is the payload type, bytes 2 and 3 are the mask of
// missing packets, and the last two bytes are the payload id.
void BeaconModelApi::handleAck(const platform::Bytes& p, uint16_t deviceId) {
  auto it = outgoingBeaconPayloads_.find(deviceId);
  if (it == outgoingBeaconPayloads_.end()) return;  // no write under way, or it timed out
  Write& write = it->second;
  const uint8_t payloadType = p[1];
  const uint16_t ackNack = beaconLe16(p, 2);
  const uint16_t payloadId = beaconLe16(p, p.size() - 2);
  // A payload id of 0xFFFF asks for the last packet again. Processing then goes on, so a non-zero
  // mask also resends the packets it names.
  if (payloadId == kBeaconResendLast && !write.sentPackets.empty()) {
    transmit(write.sentPackets.back(), std::nullopt, false);
    startTimeout(deviceId);
  }
  // Bit n of the mask names packet n, so a mask of 0x0005 resends packets 0 and 2. Any non-zero
  // mask keeps the write open with a new time-out.
  if (ackNack) {
    for (size_t n = 0; n < 16; ++n) {
      if (!(ackNack & (1u << n))) continue;
      if (n < write.sentPackets.size())
        transmit(write.sentPackets[n], std::nullopt, false);
      else
        MESH_LOG("resendPackets : There is no packet to send");
    }
    startTimeout(deviceId);
    return;
  }
  // A zero mask completes the write. The timer is stopped and the record erased before the success
  // block and delegates run, so they see no write in progress.
  std::optional<int> id = write.payload.meshRequestId;
  if (write.timer) write.timer->invalidate();
  outgoingBeaconPayloads_.erase(it);
  // ackNack is always 0 on this path.
  if (id) completeRequest<SetPayloadSuccess>(*id, deviceId, payloadType, ackNack, payloadId);
  forEachDelegate([&](BeaconModelApiDelegate& d) { d.didSetBeaconPayload(deviceId, payloadType, ackNack, payloadId, id); });
  cleanBlocks(id);
}

void BeaconModelApi::receivePacket(const platform::Bytes& p, uint16_t deviceId) {
  auto it = incomingBeaconPayloads_.find(deviceId);
  if (it == incomingBeaconPayloads_.end() || p.size() < kBeaconLaterPacket + 1) return;
  Read& read = it->second;
  // The low nibble is this packet's number and the high nibble is the number of the last packet,
  // so header 0x21 is packet 1 of three.
  const uint8_t header = p[1], number = header & 0x0F, last = header >> 4;
  size_t start = kBeaconLaterPacket;
  // Packet 0 also carries the payload id at bytes 2 and 3, the beacon type at 4 and the payload
  // offset at 6; byte 5 is not read. Its data starts at byte 7, while the data of later packets
  // starts at byte 2.
  if (number == 0) {
    if (p.size() < kBeaconFirstPacket + 1) return;
    read.payload.payloadId = beaconLe16(p, 2);
    read.beaconType = p[4];
    read.payloadOffset = p[6];
    start = kBeaconFirstPacket;
  }
  // A repeated packet number overwrites its earlier data, so only distinct numbers count towards
  // completion.
  read.payload.receivedPackets[number] = platform::Bytes(p.begin() + static_cast<long>(start), p.end());
  if (read.payload.receivedPackets.size() != static_cast<size_t>(last) + 1) return;
  platform::Bytes whole;
  for (const auto& [n, bytes] : read.payload.receivedPackets) whole.insert(whole.end(), bytes.begin(), bytes.end());
  // The read is moved out and erased before the callbacks, so a callback may start a new read for
  // this device.
  const Read done = std::move(read);
  incomingBeaconPayloads_.erase(it);
  const std::optional<int> id = done.payload.meshRequestId;
  if (id) completeRequest<GetPayloadSuccess>(*id, deviceId, done.beaconType, done.payload.payloadId, done.payloadOffset, whole);
  forEachDelegate([&](BeaconModelApiDelegate& d) {
    d.didGetBeaconPayload(deviceId, done.beaconType, done.payload.payloadId, done.payloadOffset, whole);
  });
  cleanBlocks(id);
}

void BeaconModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  // The first byte is a one-byte opcode. Status and types replies are matched to their request by
  // the TID in the last byte, while payload packets and acknowledgements are matched by device.
  switch (p[0]) {
    case kBeaconStatusReply: {
      if (!longEnough(p, kBeaconStatusLength)) return;
      // Layout: type at 1, interval at 2, mesh interval at 3 and 4, mesh time at 5, TX power at 6
      // (read as signed), battery at 7 and payload id at 8.
      BeaconStatus s{p[1], p[2], beaconLe16(p, 3), p[5], static_cast<int8_t>(p[6]), p[7], p[8]};
      const int tid = p.back();
      completeRequest<StatusSuccess>(tid, deviceId, s);
      forEachDelegate([&](BeaconModelApiDelegate& d) { d.didGetBeaconStatus(deviceId, s, tid); });
      cleanBlocks(tid);
      return;
    }
    case kBeaconTypes: {
      if (!longEnough(p, kBeaconTypesLength)) return;
      std::vector<uint8_t> types;
      // Bit n of the 16-bit field in bytes 1 and 2 means type n is supported: 0x0009 gives types 0
      // and 3.
      uint16_t field = beaconLe16(p, 1);
      for (uint8_t bit = 0; bit < 16; ++bit)
        if (field & (1u << bit)) types.push_back(bit);
      const uint8_t battery = p[3];
      // Bytes 4 and 5 hold the time since the device's last message, little-endian.
      const uint16_t since = beaconLe16(p, 4);
      const int tid = p.back();
      completeRequest<TypesSuccess>(tid, deviceId, types, battery, since);
      forEachDelegate([&](BeaconModelApiDelegate& d) { d.didGetBeaconTypes(deviceId, types, battery, since, tid); });
      cleanBlocks(tid);
      return;
    }
    case kBeaconPacket:
      return receivePacket(p, deviceId);
    case kBeaconAck:
      // An acknowledgement that is too short is dropped without any callback.
      if (longEnough(p, kBeaconAckLength)) handleAck(p, deviceId);
      return;
    default:
      // An unknown opcode is only logged; no block is completed or cleaned.
      logUnrecognised(p[0]);
  }
}
