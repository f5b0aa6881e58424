// Sending a model message and resending it until its reply or its time-out.
//
// With N retries and interval I a request goes out at 0, I, 2I ... N*I and is
// reported as timed out at (N + 1)*I (6 and 2000 ms: resends at 2 ... 12 s,
// time-out at 14 s).
#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/RunLoop.hpp"

namespace {

// The model message's first two bytes: its destination, little-endian.
int destinationOf(const platform::Bytes& payload) { return payload[0] | (payload[1] << 8); }

}  // namespace

void DAVEDE::createMCP(const platform::Bytes& payload, std::optional<int> requestId, bool appendTid) {
  assertMeshThread();
  // Fewer than two bytes leave no destination to read, so the message is dropped before a sequence
  // number is taken.
  if (payload.size() < 2) {
    MESH_LOG("Tx refused: a model message needs its destination");
    return;
  }
  platform::Bytes packet;
  packet.reserve(payload.size() + 6 + 9);
  // Only the low 24 bits go into the packet, least significant byte first: 0x01234567 is written
  // as 67 45 23.
  uint32_t number = takeSequenceNumber();
  packet.push_back(static_cast<uint8_t>(number));
  packet.push_back(static_cast<uint8_t>(number >> 8));
  packet.push_back(static_cast<uint8_t>(number >> 16));
  packet.push_back(static_cast<uint8_t>(sourceID_));
  packet.push_back(static_cast<uint8_t>(sourceID_ >> 8));
  packet.insert(packet.end(), payload.begin(), payload.end());

  // Without a request id the packet goes out once, with no tid, no retry record and no time-out
  // report.
  if (requestId) {
    // Only the id's low byte is appended: request 300 (0x12C) gives tid 0x2C. On receive the
    // reply's last byte is compared against each record's comparableId().
    if (appendTid) packet.push_back(static_cast<uint8_t>(*requestId));
    int retries = DIZDeviceManager::sharedInstance().getMtlRetries();
    // Zero or negative retries file no record, so the packet is neither resent nor reported as
    // timed out.
    if (retries >= 1) {
      // A record counts as pending only while its timer is valid. A record under the same id whose
      // timer has stopped is passed over, and a second record is added beside it.
      auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(), [&](const auto& r) {
        return r->comparableId() == *requestId && r->timer && r->timer->isValid();
      });
      if (it != mtlRetryObjects_.end()) {
        // The pending record keeps its packet and its count; only its clock restarts.
        (*it)->timer->invalidate();
        (*it)->timer = makeRetryTimer();
      } else {
        auto record = std::make_shared<Retries>();
        record->meshPacket = packet;
        record->retriesRemaining = retries;
        // Payload bytes 0x34 0x12 give destination 0x1234. Destination 0 records no meshId, so
        // neither its reply nor its time-out ends a scan subscription.
        int destination = destinationOf(payload);
        record->deviceId = destination;
        if (destination != 0) record->meshId = *requestId;
        record->timer = makeRetryTimer();
        mtlRetryObjects_.push_back(std::move(record));
      }
    }
  }
  MESH_LOG("Tx = " + platform::toHex(packet));
  // If sealing fails, a record filed above stays in place, and its timer still tries to reseal and
  // resend.
  auto sealed = seal(packet);
  if (!sealed) {
    MESH_LOG("Tx not sealed: no usable network key and IV");
    return;
  }
  sendMtl(*sealed, requestId);
}

// The interval is read once, when the timer is made, so a changed registry interval reaches only
// new or restarted records. The timer reaches the engine through the shared instance rather than a
// captured pointer.
std::shared_ptr<platform::Timer> DAVEDE::makeRetryTimer() {
  double interval = DIZDeviceManager::sharedInstance().getMtlRetryInterval();
  return platform::Timer::scheduled(interval, true, [](platform::Timer& timer) {
    DAVEDE::sharedInstance().mtlRetryEngine(timer);
  });
}

// Each tick finds the record that owns this timer, and a timer without a record stops itself. With
// 6 retries, ticks 1 to 6 resend (count 6 down to 0) and tick 7 reports the time-out.
void DAVEDE::mtlRetryEngine(platform::Timer& timer) {
  auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(),
                         [&](const auto& r) { return r->timer.get() == &timer; });
  if (it == mtlRetryObjects_.end()) {
    timer.invalidate();
    return;
  }
  // This local copy keeps the record alive while dropRecord erases the list's pointer to it.
  std::shared_ptr<Retries> record = *it;
  if (record->retriesRemaining <= 0) {
    DIZDeviceManager::sharedInstance().didTimeoutMessage(record->meshId, record->deviceId);
    if (record->meshId) stopScan(ScannerSubscriber{static_cast<long long>(*record->meshId)});
    MESH_LOG("Resend Timeout deviceId=" + (record->deviceId ? std::to_string(*record->deviceId) : "(null)"));
    dropRecord(record);
    return;
  }
  MESH_LOG("Resend " + platform::toHex(record->meshPacket) + " [" + std::to_string(record->retriesRemaining) + "]");
  // The record keeps the renumbered packet, so every resend goes out with a newer number.
  record->meshPacket = updateSequenceNumber(record->meshPacket);
  // A new sequence number gives a new cipher and MAC.
  if (auto sealed = seal(record->meshPacket)) sendMtl(*sealed, record->meshId);
  // The attempt counts even when sealing failed; max holds the count at zero.
  record->retriesRemaining = std::max(0, record->retriesRemaining - 1);
}

// The timer is invalidated before the erase, so it cannot tick again for a record that is gone.
// std::erase removes every entry equal to this pointer.
void DAVEDE::dropRecord(const std::shared_ptr<Retries>& record) {
  if (record->timer) record->timer->invalidate();
  std::erase(mtlRetryObjects_, record);
}

// Every call uses up a sequence number, even when a packet shorter than 3 bytes is returned
// unchanged.
platform::Bytes DAVEDE::updateSequenceNumber(const platform::Bytes& packet) {
  platform::Bytes copy = packet;
  uint32_t number = takeSequenceNumber();
  if (copy.size() >= 3) {
    copy[0] = static_cast<uint8_t>(number);
    copy[1] = static_cast<uint8_t>(number >> 8);
    copy[2] = static_cast<uint8_t>(number >> 16);
  }
  return copy;
}

// Only the first record matching the id is dropped. The scan subscription under requestId ends
// even when that record had no meshId.
void DAVEDE::cancelRetriesForMeshId(std::optional<int> requestId) {
  if (!requestId) return;
  auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(),
                         [&](const auto& r) { return r->comparableId() == *requestId; });
  if (it == mtlRetryObjects_.end()) return;
  std::shared_ptr<Retries> record = *it;
  stopScan(ScannerSubscriber{static_cast<long long>(*requestId)});
  dropRecord(record);
}

// Unlike cancelRetriesForMeshId, this also tells the registry to kill the request. It returns
// false, with the registry untouched, when no record matches.
bool DAVEDE::killTransaction(int requestId) {
  auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(),
                         [&](const auto& r) { return r->comparableId() == requestId; });
  if (it == mtlRetryObjects_.end()) return false;
  std::shared_ptr<Retries> record = *it;
  stopScan(ScannerSubscriber{static_cast<long long>(requestId)});
  dropRecord(record);
  DIZDeviceManager::sharedInstance().killMeshRequest(requestId);
  return true;
}

// Records are matched by destination, and only the first one for this device is dropped.
void DAVEDE::cancelRetriesForDevice(int deviceId) {
  auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(),
                         [&](const auto& r) { return r->deviceId && *r->deviceId == deviceId; });
  if (it == mtlRetryObjects_.end()) return;
  std::shared_ptr<Retries> record = *it;
  if (record->meshId) stopScan(ScannerSubscriber{static_cast<long long>(*record->meshId)});
  dropRecord(record);
}
