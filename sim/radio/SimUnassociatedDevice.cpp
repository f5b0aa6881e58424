/*
 * Drives a simulated unassociated mesh device from raw air packets. advertiseOnce alternates two
 * MASP advertisement packets. receiveFromAir unmasks each MASP frame and routes it: even opcodes 2
 * to 12 that carry this device's hash go to onAssociationRequest, and, once associated, opcodes
 * 16, 18, 19 and 21 that carry its device id go to onRekeyingPacket. Each handler advances state
 * held in members (key pair, peer key parts, confirmation, DHM key, randoms) and replies through
 * answer, which records the reply and transmits it with a TTL byte. Completing the network key,
 * and each re-keying commit, rebuilds the SimMeshNode with the current key and IV.
 */
#include "sim/radio/SimUnassociatedDevice.hpp"

#include <algorithm>

#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/ReversedHmacTail.hpp"

namespace sim {
namespace {

using platform::Bytes;
using platform::ByteView;

constexpr size_t kHeader = 5;  // opcode and device hash, or opcode, device id and network identifier
constexpr size_t kNumber = ECMATH::kNumberLength;
// Flags reported in the re-keying status response when the provisioner's key or IV check matches
// this device's, or differs from it.
constexpr uint8_t kMatch = 92, kDiffers = 171;

// Returns a byte-reversed copy; several values are held in one byte order and used in the other.
Bytes reversed(ByteView bytes) { return Bytes(bytes.rbegin(), bytes.rend()); }

// The caller must ensure that from + kNumber does not exceed the size of bytes.
ECMATH::Number numberAt(const Bytes& bytes, size_t from) {
  ECMATH::Number n{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), kNumber, n.begin());
  return n;
}

Bytes cat(std::initializer_list<ByteView> parts) {
  Bytes out;
  for (ByteView p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

SimUnassociatedDevice::SimUnassociatedDevice(Bytes uuid, std::shared_ptr<SimMeshAir> air,
                                             std::optional<Bytes> authorisationCode, Bytes networkIv)
    : uuid_(std::move(uuid)),
      deviceHash_(DIZMASP::getDeviceHash(uuid_).value_or(Bytes{})),
      air_(std::move(air)),
      authorisationCode_(std::move(authorisationCode)),
      networkIv_(std::move(networkIv)) {
  // The device is on the air from construction, so it can hear packets before it advertises.
  if (air_) air_->join(this);
}

SimUnassociatedDevice::~SimUnassociatedDevice() {
  // The timer is stopped first because its callback captures this.
  stopAdvertising();
  if (air_) air_->leave(this);
}

void SimUnassociatedDevice::setAppearance(uint32_t appearance, std::string shortName) {
  appearance_ = appearance;
  shortName_ = platform::bytesOf(shortName);
  // The short name is cut or zero-padded to exactly 9 bytes.
  shortName_.resize(9, 0);
}

void SimUnassociatedDevice::startAdvertising(double intervalSeconds) {
  stopAdvertising();
  // Both packets are built once per start, so a later setAppearance only takes effect at the next
  // startAdvertising. A packet that fails to build is empty, and answer skips it.
  uuidPacket_ = DIZEncodePacket::maspDeviceIdentification(reversed(uuid_)).value_or(Bytes{});
  appearancePacket_ = DIZEncodePacket::maspDeviceAppearance(deviceHash_, appearance_, shortName_).value_or(Bytes{});
  // The first advert goes out at once; the rest follow every intervalSeconds on a repeating timer.
  advertiseOnce();
  advertTimer_ = platform::Timer::scheduled(intervalSeconds, true, [this](platform::Timer&) { advertiseOnce(); });
}

void SimUnassociatedDevice::stopAdvertising() {
  if (advertTimer_) advertTimer_->invalidate();
  advertTimer_.reset();
}

void SimUnassociatedDevice::advertiseOnce() {
  if (associated_ || fault_ == Fault::Silent) return;
  // The appearance packet goes first, then the UUID packet, and so on in turn.
  Bytes& packet = nextIsAppearance_ ? appearancePacket_ : uuidPacket_;
  nextIsAppearance_ = !nextIsAppearance_;
  // A new MSN each time, or the receivers would take it for a repeat.
  if (auto next = DIZEncodePacket::maspIncrementMsn(packet)) packet = std::move(*next);
  answer(packet);
}

void SimUnassociatedDevice::answer(const std::optional<Bytes>& sealed) {
  if (!sealed || sealed->empty() || !air_) return;
  // Every transmission, adverts included, overwrites lastAnswer_.
  lastAnswer_ = sealed;
  Bytes onAir = *sealed;
  onAir.push_back(255);  // TTL
  air_->transmit(this, onAir);
}

Bytes SimUnassociatedDevice::authCodeFor(uint8_t flag) const {
  // With flag zero, or no code held, eight zero bytes are used as the authorisation code.
  return flag && authorisationCode_ ? *authorisationCode_ : Bytes(8, 0);
}

void SimUnassociatedDevice::receiveFromAir(const Bytes& packet) {
  if (!DIZMASP::isMasp(packet)) return;
  auto frame = DIZMASP::xorPayload(packet);
  // Frames shorter than the 5-byte header are dropped before any field is read.
  if (!frame || frame->size() < kHeader) return;
  const uint8_t opcode = (*frame)[0];
  if (opcode >= 2 && opcode <= 12 && opcode % 2 == 0) {
    // The frame carries the hash in the reverse of deviceHash_'s order, so the hash is compared
    // back to front.
    if (deviceHash_.size() != 4 || !std::equal(deviceHash_.rbegin(), deviceHash_.rend(), frame->begin() + 1)) return;
    // The opcode is recorded before the Silent check, so a silent device still lists what it
    // heard.
    heard_.push_back(opcode);
    if (fault_ == Fault::Silent) return;
    // The same request relayed by a second bridge gets the same answer, not
    // fresh keys or a fresh random.
    if (*frame == lastRequest_) return answer(lastAnswer_);
    lastRequest_ = *frame;
    // A new request clears the saved answer. If its handler returns without answering, a relayed
    // copy then gets nothing.
    lastAnswer_.reset();
    onAssociationRequest(opcode, Bytes(frame->begin() + kHeader, frame->end()));
  } else if (opcode == 16 || opcode == 18 || opcode == 19 || opcode == 21) {
    // The two bytes after the opcode must be the device id, low byte first.
    if (!associated_ || (*frame)[1] != static_cast<uint8_t>(deviceId_) || (*frame)[2] != (deviceId_ >> 8)) return;
    heard_.push_back(opcode);
    if (fault_ == Fault::Silent) return;
    onRekeyingPacket(*frame);
  }
}

void SimUnassociatedDevice::onAssociationRequest(uint8_t opcode, const Bytes& p) {
  switch (opcode) {
    case 2:
      // An empty payload means flag 0, so the zero code is used.
      authFlag_ = p.empty() ? 0 : p[0];
      // A fresh exchange resets the mask of received key parts and makes a new key pair.
      theirParts_ = 0;
      ECMATH::mathMakeKeyPair(privateKey_, publicX_, publicY_);
      myPublicKey_ = cat({publicY_, publicX_});
      answer(DIZEncodePacket::maspAssociationResponse(deviceHash_, fault_ == Fault::UnsupportedAlgorithm ? 2 : 1));
      return;
    case 4:
      // The provisioner's public key arrives in six 8-byte parts, indexed 0 to 5, into a 48-byte
      // buffer; for example, part 3 fills bytes 24 to 31. Each part is answered with the same part
      // of this device's key.
      if (p.size() < 9 || p[0] > 5) return;
      theirParts_ |= static_cast<uint8_t>(1u << p[0]);
      std::copy_n(p.begin() + 1, 8, theirPublicKey_.begin() + 8 * p[0]);
      answer(DIZEncodePacket::maspPublicKeyResponsePacket(deviceHash_, myPublicKey_, p[0]));
      return;
    case 6: {
      // 0x3F is bits 0 to 5, meaning all six parts have arrived.
      if (p.size() < 8 || theirParts_ != 0x3F) return;
      theirConfirmation_.assign(p.begin(), p.begin() + 8);
      myRandom_ = DIZUtils::generateRandomNumber(8);
      auto value = DIZMASP::challengeResponseAlgorithm(publicY_, publicX_, authCodeFor(authFlag_), myRandom_, false, 1,
                                                       authFlag_);
      if (!value) return;
      // WrongConfirmation flips the lowest bit of the first byte, so the provisioner's check
      // fails.
      if (fault_ == Fault::WrongConfirmation) (*value)[0] ^= 0x01;
      answer(DIZEncodePacket::maspConfirmationResponse(deviceHash_, reversed(*value)));
      return;
    }
    case 8: {
      // The provisioner's random must reproduce the confirmation stored at opcode 6, computed over
      // its two key halves. A mismatch sends no answer and sets no DHM key.
      if (p.size() < 8 || theirConfirmation_.size() != 8) return;
      auto expected = DIZMASP::challengeResponseAlgorithm(ByteView(theirPublicKey_).first(kNumber),
                                                          ByteView(theirPublicKey_).subspan(kNumber),
                                                          authCodeFor(authFlag_), ByteView(p).first(8), false, 1,
                                                          authFlag_);
      if (!expected || reversed(*expected) != theirConfirmation_) return;  // not a provisioner that knows the code
      ECMATH::Number scalar{}, x{}, y{};
      // The private key is reversed into scalar, and the peer's halves are passed second half
      // first.
      std::reverse_copy(privateKey_.begin(), privateKey_.end(), scalar.begin());
      if (!ECMATH::mathGetSharedSecret(scalar, numberAt(theirPublicKey_, kNumber), numberAt(theirPublicKey_, 0), x, y))
        return;
      // Setting dhmKey_ is what allows opcodes 10 and 12 to proceed.
      dhmKey_ = reversed(x);
      answer(DIZEncodePacket::maspRandomResponse(deviceHash_, myRandom_));
      return;
    }
    case 10: {
      if (dhmKey_.empty()) return;
      // A failed extraction leaves the device id unchanged and sends no ack.
      auto id = DIZEncodePacket::extractDeviceId(p, dhmKey_);
      if (!id) return;
      deviceId_ = *id;
      answer(DIZEncodePacket::maspIdAck(deviceHash_));
      return;
    }
    case 12: {
      // The network key arrives in two 8-byte parts, indexed 0 and 1, into a 16-byte buffer.
      if (dhmKey_.empty() || p.size() < 9 || p[0] > 1) return;
      keyPartsIn_ |= static_cast<uint8_t>(1u << p[0]);
      std::copy_n(p.begin() + 1, 8, keyParts_.begin() + 8 * p[0]);
      // Association completes once. A part repeated afterwards is still acknowledged, but the key
      // and node are not rebuilt. If key generation fails, no ack is sent.
      if (keyPartsIn_ == 0x03 && !associated_) {
        auto key = DIZMASP::encryptedNetworkKeyGeneration(keyParts_, reversed(dhmKey_));
        if (!key) return;
        networkKey_ = reversed(*key);
        associated_ = true;
        stopAdvertising();
        becomeNode();
      }
      answer(DIZEncodePacket::maspNetworkKeyAck(deviceHash_, p[0]));
      return;
    }
    default:
      return;
  }
}

void SimUnassociatedDevice::onRekeyingPacket(const Bytes& f) {
  // Every re-keying HMAC is keyed with the DHM key in little-endian order.
  const Bytes dhm = reversed(dhmKey_);
  const Bytes id{f[1], f[2]};
  const Bytes currentKey = reversed(networkKey_);  // as the provisioner holds keys: byte-reversed
  // A reply header is the opcode, the device id, then an HMAC of rnd0_ under the DHM key. rnd0_ is
  // captured by reference, so the header uses its current value.
  auto header = [&](uint8_t opcode) { return cat({Bytes{opcode}, id, DIZEncodePacket::networkIdentifierHMACWithDHMKey(dhm, rnd0_)}); };
  // Replies are cloaked before they go on the air.
  auto send = [&](Bytes payload) {
    payload.push_back(0);  // MSN
    answer(DIZEncodePacket::cloakTheMaspPacket(payload));
  };
  switch (f[0]) {
    case 16: {
      if (f.size() < 17) return;
      // rnd0_ is overwritten from bytes 5 to 8 before bytes 3 and 4 are checked against its HMAC;
      // a frame that fails the check is dropped with no reply.
      rnd0_.assign(f.begin() + 5, f.begin() + 9);
      if (Bytes(f.begin() + 3, f.begin() + 5) != DIZEncodePacket::networkIdentifierHMACWithDHMKey(dhm, rnd0_)) return;
      const Bytes keyCheck = reversedHmacTail(dhm, cat({rnd0_, currentKey}), 4);
      const Bytes ivCheck = reversedHmacTail(dhm, cat({networkIv_, rnd0_}), 4);
      // The provisioner's checks of the current key and IV are compared with this device's own,
      // and the resulting flags go into the signed response.
      const uint8_t keyFlag = Bytes(f.begin() + 9, f.begin() + 13) == keyCheck ? kMatch : kDiffers;
      const uint8_t ivFlag = Bytes(f.begin() + 13, f.begin() + 17) == ivCheck ? kMatch : kDiffers;
      rnd1_ = DIZUtils::generateRandomNumber(4);
      // A new round discards partly received key parts and any pending IV.
      newKeyPartsIn_ = 0;
      newIv_.reset();
      auto signature = DIZEncodePacket::responseSignatureFromDictionary(
          {{DIZEncodePacket::kSignatureDHMKey, dhm}, {DIZEncodePacket::kSignatureRnd, rnd1_},
           {DIZEncodePacket::kSignatureKeyMatchFlag, keyFlag}, {DIZEncodePacket::kSignatureIVMatchFlag, ivFlag}});
      if (signature) send(cat({header(17), rnd1_, *signature}));
      return;
    }
    case 19:
      // Key parts need a status round first (rnd1_ set). The part index at byte 5 must be 0 or 1
      // and selects which half of newKeyParts_ to fill.
      if (f.size() < 14 || rnd1_.empty() || f[5] > 1) return;
      std::copy_n(f.begin() + 6, 8, newKeyParts_.begin() + 8 * f[5]);
      newKeyPartsIn_ |= static_cast<uint8_t>(1u << f[5]);
      // The ack is opcode 20 carrying the part index.
      send(cat({header(20), Bytes{f[5], 0}}));
      return;
    case 18: {
      if (f.size() < 13 || rnd1_.empty()) return;
      // The IV mask is an HMAC over rnd1_ then rnd0_; the key mask below uses the opposite order.
      const Bytes mask = reversedHmacTail(dhm, cat({rnd1_, rnd0_}), 8);
      Bytes iv(f.begin() + 5, f.begin() + 13);
      for (size_t i = 0; i < 8; ++i) iv[i] ^= mask[i];
      newIv_ = iv;
      // The IV ack is opcode 20 with 16 where a part index would be.
      send(cat({header(20), Bytes{16, 0}}));
      return;
    }
    case 21: {
      if (f.size() < 11 || rnd1_.empty()) return;
      Bytes key = currentKey;
      // The key is replaced only if both new parts arrived; otherwise the commit keeps the current
      // key. Likewise, the current IV is kept if none was sent.
      if (newKeyPartsIn_ == 0x03) {
        const Bytes mask = reversedHmacTail(dhm, cat({rnd0_, rnd1_}), 16);
        for (size_t i = 0; i < 16; ++i) key[i] = newKeyParts_[i] ^ mask[i];
      }
      const Bytes iv = newIv_.value_or(networkIv_);
      // The commit's 6-byte HMAC must match, or nothing changes and nothing is sent.
      if (Bytes(f.begin() + 5, f.begin() + 11) != reversedHmacTail(dhm, cat({id, key, iv, rnd0_, rnd1_}), 6)) return;
      // The confirmation HMAC covers the same fields in reverse order.
      send(cat({header(23), reversedHmacTail(dhm, cat({rnd1_, rnd0_, key, iv, id}), 6)}));
      networkKey_ = reversed(key);
      networkIv_ = iv;
      ++rekeyings_;
      becomeNode();
      return;
    }
    default:
      return;
  }
}

void SimUnassociatedDevice::becomeNode() {
  // The previous node's power state carries over; a first node starts at 0.
  const uint8_t power = node_ ? node_->powerState() : 0;
  // The old node is destroyed before the new one is built, so the two never exist together.
  node_.reset();
  node_ = std::make_unique<SimMeshNode>(deviceId_, air_, reversed(networkKey_), networkIv_);
  node_->setPowerState(power);
}

}  // namespace sim
