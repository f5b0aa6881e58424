// The receive path: advertisements and notified values in, echo and
// duplicate filters, association frames to their dispatcher, control
// packets opened and handed to the registry's router. Every packet from the
// radio is length-checked before any byte of it is read.
#include <algorithm>
#include <cstring>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/MeshGatt.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ble/Characteristic.hpp"
#include "platform/ble/Peripheral.hpp"

namespace {

constexpr size_t kMinimumPacketLength = 9;  // MAC and TTL byte
constexpr size_t kOpenedHeaderLength = 8;   // sequence, source, destination, one opcode byte

uint64_t codeOf(const platform::Bytes& packet) {
  // The 8 bytes before the TTL byte; callers made sure there are 9 or more.
  uint64_t code = 0;
  std::memcpy(&code, packet.data() + packet.size() - 9, 8);
  return code;
}

bool startsWithMeshService(const platform::BleUUID& uuid) {
  const auto& d = uuid.data();
  return d.size() >= 2 && d[0] == 0xFE && d[1] == 0xF1;
}

}  // namespace

int DAVEDE::processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi) {
  assertMeshThread();
  if (advert.isNotification()) return processNotification(advert);

  const auto& data = advert.advertisement;
  if (data.serviceUUIDs && data.isConnectable.has_value() && data.serviceUUIDs->size() == 1) {
    if (!startsWithMeshService(data.serviceUUIDs->front()) || data.serviceUUIDs->front().data().size() != 2) return 0;
    return advert.peripheral && isBridgeService(*advert.peripheral) ? 3 : 1;
  }
  if (data.serviceData.size() == 1 && startsWithMeshService(data.serviceData.front().first))
    return extractMeshDevicePacket(data.serviceData.front().second, rssi) ? 2 : 0;
  return 0;
}

int DAVEDE::processNotification(const MeshAdvert& advert) {
  const auto& uuid = advert.updatedCharacteristic->uuid();
  const std::string& bridge = advert.peripheral->identifier();
  if (uuid == mesh_gatt::meshCharCont()) {
    firstParts_[bridge] = *advert.notifiedValue;
    return 0;
  }
  if (!(uuid == mesh_gatt::meshCharComp())) return 0;
  platform::Bytes packet;
  if (auto it = firstParts_.find(bridge); it != firstParts_.end()) {
    packet = std::move(it->second);
    firstParts_.erase(it);
  }
  packet.insert(packet.end(), advert.notifiedValue->begin(), advert.notifiedValue->end());
  return extractMeshDevicePacket(packet, std::nullopt) ? 2 : 0;
}

bool DAVEDE::extractMeshDevicePacket(const platform::Bytes& packet, std::optional<int> rssi) {
  return processMeshDevicePacket(packet, rssi);
}

bool DAVEDE::processMeshDevicePacket(const platform::Bytes& packet, std::optional<int> rssi) {
  if (packet.size() < kMinimumPacketLength) return false;
  // Our own packet relayed back (perhaps with a lower TTL): taken in, no more.
  if (!lastSent_.empty() && lastSent_.size() == packet.size() &&
      std::equal(packet.begin(), packet.end() - 1, lastSent_.begin()))
    return true;
  return processMTL(packet, rssi);
}

bool DAVEDE::processMTL(const platform::Bytes& packet, std::optional<int> rssi) {
  if (packet.size() < kMinimumPacketLength) return false;
  // A frame is remembered only once its MAC has verified: a forged frame that
  // copies a genuine frame's MAC must not make the genuine one a repeat.
  bool repeat = isKnownPacket(packet);
  if (DIZMASP::isMasp(packet)) {
    if (!repeat) rememberPacket(packet);
    DIZMASP::newPacket(packet, repeat, rssi ? platform::Value(*rssi) : platform::Value(), *maspReceiver_);
    return true;
  }
  if (repeat) return true;
  auto keys = currentKeys();
  if (!keys || !DIZMCP::isMcp(packet, *keys)) return false;
  rememberPacket(packet);
  auto opened = DIZMCP::decryptMtlPacket(packet, *keys);
  if (!opened) return false;
  processMCP(*opened);
  return true;
}

void DAVEDE::processMCP(const platform::Bytes& packet) {
  MESH_LOG("Rx = " + platform::toHex(packet));
  if (packet.size() < kOpenedHeaderLength) return;
  lastDecryptedPayload_ = packet;
  uint16_t source = static_cast<uint16_t>(packet[3] | (packet[4] << 8));
  uint32_t opcode = packet[7];
  if (opcode & 0x80) {
    // A two-byte opcode needs its second byte.
    if (packet.size() < kOpenedHeaderLength + 1) return;
    opcode = (opcode << 8) | packet[8];
  }
  uint8_t tid = packet.back();
  if (source == sourceID_) return;  // one of our own packets

  platform::Bytes reply(packet.begin() + 3, packet.end());
  auto& registry = DIZDeviceManager::sharedInstance();
  if (DIZDeviceManager::isOpcodeWithTid(opcode)) {
    auto it = std::find_if(mtlRetryObjects_.begin(), mtlRetryObjects_.end(),
                           [&](const auto& r) { return r->comparableId() == tid; });
    if (it != mtlRetryObjects_.end()) {
      // Deliver first: the model may send again under the same id meanwhile,
      // which restarts this record; the record ends with this reply all the same.
      std::shared_ptr<Retries> record = *it;
      registry.putMcpResponse(reply);
      if (record->meshId) stopScan(ScannerSubscriber{static_cast<long long>(*record->meshId)});
      dropRecord(record);
      return;
    }
  }
  registry.putMcpResponse(reply);
}

// --- Duplicate table ----------------------------------------------------------

platform::Bytes DAVEDE::extractMac(const platform::Bytes& packet) {
  if (packet.size() < kMinimumPacketLength) return {};
  return platform::Bytes(packet.end() - 9, packet.end() - 1);
}

bool DAVEDE::isDuplicatePacket(const platform::Bytes& packet) {
  if (isKnownPacket(packet)) return true;
  rememberPacket(packet);
  return false;
}

bool DAVEDE::isKnownPacket(const platform::Bytes& packet) {
  if (packet.size() < kMinimumPacketLength) return false;
  if (!meshPackets_) meshPackets_.emplace();
  // Purged before the look-up, so a code older than the window never
  // counts, even when nothing new was entered since.
  discardOldMeshPackets();
  return meshPackets_->count(codeOf(packet)) != 0;
}

void DAVEDE::rememberPacket(const platform::Bytes& packet) {
  if (packet.size() < kMinimumPacketLength) return;
  if (!meshPackets_) meshPackets_.emplace();
  uint64_t code = codeOf(packet);
  double now = platform::RunLoop::main().now();
  (*meshPackets_)[code] = now;
  meshPacketOrder_.emplace_back(now, code);
  discardOldMeshPackets();
}

void DAVEDE::saveOutgoingPacket(const platform::Bytes& sealed) {
  if (!meshPackets_ || sealed.size() < 8) return;
  uint64_t code = 0;
  std::memcpy(&code, sealed.data() + sealed.size() - 8, 8);
  double now = platform::RunLoop::main().now();
  (*meshPackets_)[code] = now;
  meshPacketOrder_.emplace_back(now, code);
  discardOldMeshPackets();
}

void DAVEDE::discardOldMeshPackets() {
  if (!meshPackets_) return;
  double limit = platform::RunLoop::main().now() - kDuplicateWindowSeconds;
  while (!meshPacketOrder_.empty() && meshPacketOrder_.front().first < limit) {
    auto [time, code] = meshPacketOrder_.front();
    meshPacketOrder_.pop_front();
    // A code entered again later keeps its later time.
    auto it = meshPackets_->find(code);
    if (it != meshPackets_->end() && it->second == time) meshPackets_->erase(it);
  }
}
