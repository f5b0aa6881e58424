/*
 * Joins the node to the shared air when built and leaves it when destroyed. Each packet heard from
 * the air is checked against the set of MAC codes already seen, then opened with the node's cipher
 * and parsed. It is relayed with a lowered TTL, and handed to the models when addressed to this
 * node or to 0. Model answers go through reply, which posts send on the main run loop after the
 * reply delay. send builds the clear packet, seals it and transmits it to the air and, when set,
 * to the phone's radio as an advertisement.
 */
#include "sim/radio/SimMeshNode.hpp"

#include <cstring>
#include <stdexcept>

#include "mesh/core/MeshGatt.hpp"
#include "platform/RunLoop.hpp"
#include "sim/radio/SimRadio.hpp"

namespace sim {
namespace {

constexpr size_t kTrailerLength = 9;  // MAC and TTL

// Uses the 8 MAC bytes just before the final TTL byte as the packet's identity. A relay changes
// only the TTL, so a relayed copy keeps the same code. Needs at least 9 bytes.
uint64_t codeOf(const platform::Bytes& packet) {
  uint64_t code = 0;
  std::memcpy(&code, packet.data() + packet.size() - 9, 8);
  return code;
}

}  // namespace

SimMeshNode::SimMeshNode(uint16_t deviceId, std::shared_ptr<SimMeshAir> air, const platform::Bytes& reverseNetworkKey,
                         const platform::Bytes& networkIv)
    : deviceId_(deviceId), air_(std::move(air)), cipher_([&] {
        auto cipher = SimNodeCipher::make(reverseNetworkKey, networkIv);
        if (!cipher) throw std::invalid_argument("a mesh node needs a 16-byte key and an 8-byte IV");
        return *cipher;
      }()) {
  if (air_) air_->join(this);
}

SimMeshNode::~SimMeshNode() {
  *alive_ = false;
  if (air_) air_->leave(this);
}

void SimMeshNode::setAudibleTo(std::shared_ptr<SimRadio> radio, std::string identifier, int rssi) {
  phone_ = radio;
  advertId_ = std::move(identifier);
  advertRssi_ = rssi;
}

void SimMeshNode::transmit(const platform::Bytes& packet) {
  // Recording its own code first makes the node drop its own packet if it comes back to it from
  // the air.
  seen_.insert(codeOf(packet));
  if (air_) air_->transmit(this, packet);
  if (auto radio = phone_.lock()) {
    platform::AdvertisementData data;
    data.serviceData.emplace_back(mesh_gatt::meshService(), packet);
    radio->hearAdvertisement(advertId_, "", data, advertRssi_);
  }
}

void SimMeshNode::receiveFromAir(const platform::Bytes& packet) {
  if (packet.size() <= kTrailerLength + 5) return;
  if (seen_.count(codeOf(packet))) return;  // heard before
  auto opened = cipher_.open(packet);
  if (!opened || opened->size() < 8) return;  // not of this network
  seen_.insert(codeOf(packet));
  const platform::Bytes& p = *opened;
  Received message;
  message.source = static_cast<uint16_t>(p[3] | (p[4] << 8));
  message.destination = static_cast<uint16_t>(p[5] | (p[6] << 8));
  size_t at = 7;
  message.opcode = p[at++];
  // A first opcode byte with bit 7 set starts a two-byte opcode, e.g. 0x82 then 0x01 gives 0x8201.
  if (message.opcode & 0x80) {
    if (p.size() < 9) return;
    message.opcode = (message.opcode << 8) | p[at++];
  }
  message.parameters.assign(p.begin() + static_cast<long>(at), p.end());

  bool forMe = message.destination == deviceId_ || message.destination == 0;
  uint8_t ttl = packet.back();
  // Relays anything not addressed to this node alone, destination 0 included, while the TTL is
  // above 1. For example, TTL 3 goes out as 2, and TTL 1 stops here.
  if (relaying_ && message.destination != deviceId_ && ttl > 1) {
    platform::Bytes relay = packet;
    relay.back() = static_cast<uint8_t>(ttl - 1);
    ++relayed_;
    if (air_) air_->transmit(this, relay);
  }
  if (forMe) handle(message);
}

void SimMeshNode::handle(const Received& m) {
  received_.push_back(m);
  if (!answering_) return;
  for (auto& out : models_.handle(m.source, m.opcode, m.parameters))
    reply(out.destination, out.opcode, std::move(out.parameters));
}

void SimMeshNode::reply(uint16_t destination, uint32_t opcode, platform::Bytes parameters) {
  std::weak_ptr<bool> alive = alive_;
  // Parameters are captured by value and the alive flag weakly, so a reply still pending when the
  // node is destroyed is dropped instead of being sent.
  platform::RunLoop::main().postAfter(replyDelay_, [this, alive, destination, opcode, parameters] {
    if (alive.expired()) return;
    ++replies_;
    send(destination, opcode, parameters);
  });
}

void SimMeshNode::send(uint16_t destination, uint32_t opcode, const platform::Bytes& parameters) {
  platform::Bytes packet;
  uint32_t number = sequence_++;
  packet = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number >> 16),
            static_cast<uint8_t>(deviceId_), static_cast<uint8_t>(deviceId_ >> 8), static_cast<uint8_t>(destination),
            static_cast<uint8_t>(destination >> 8)};
  if (opcode > 0xFF) packet.push_back(static_cast<uint8_t>(opcode >> 8));
  packet.push_back(static_cast<uint8_t>(opcode));
  packet.insert(packet.end(), parameters.begin(), parameters.end());
  if (auto sealed = cipher_.seal(packet, ttl_)) transmit(*sealed);
}

}  // namespace sim
