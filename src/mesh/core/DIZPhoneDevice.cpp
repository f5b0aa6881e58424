/*
 * Runs the phone's own side of an association, acting as the device to be associated.
 * advertiseForAssociation resets state, makes an EC key pair and starts a repeating timer that
 * alternates appearance and UUID packets. updateSelfAssociation then takes each provisioner
 * request addressed to this device hash, stops advertising and resending, and answers through
 * respond, which resends on a timer until the next request or the retry limit. Each step is gated
 * on the previous one: public key parts, confirmation, random, device id, then network key parts,
 * after which finish unmasks the network key and calls the registered success block. The progress
 * block is called after the start and after each frame of at least 5 bytes.
 */
#include "mesh/core/DIZPhoneDevice.hpp"

#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr uint8_t kAssociationRequest = 2, kPublicKeyRequest = 4, kConfirmationRequest = 6, kRandomRequest = 8,
                  kIdDistribution = 10, kNetworkKeyDistribution = 12;
// These are bitmasks of parts received: six 8-byte public key parts (bits 0–5) and two network key
// parts (bits 0–1).
constexpr uint8_t kAllPublicKeyParts = 0x3F, kAllNetworkKeyParts = 0x03;
constexpr size_t kRequestHeader = 5;  // opcode and device hash
constexpr size_t kPointHalf = ECMATH::kNumberLength;

}  // namespace

DIZPhoneDevice& DIZPhoneDevice::sharedInstance() { return platform::ResettableSingleton<DIZPhoneDevice>::get(); }

DIZPhoneDevice::~DIZPhoneDevice() {
  stopAdvertising();
  stopResendTimer();
  clearSecrets();
}

void DIZPhoneDevice::clearSecrets() {
  ECMATH::cleanse({&privateKey_, &publicKeyX_, &publicKeyY_, &sharedSecretX_, &sharedSecretY_});
  myPublicKey_.clear();
  rxPublicKey_.clear();
}

bool DIZPhoneDevice::isAdvertising() const { return advertisementTimer_ && advertisementTimer_->isValid(); }
bool DIZPhoneDevice::hasResendTimer() const { return mtlResendTimer_ && mtlResendTimer_->isValid(); }

std::optional<int> DIZPhoneDevice::advertiseForAssociation(const platform::Bytes& uuid,
                                                           const std::optional<platform::Bytes>& authCode,
                                                           uint32_t appearance, const std::string& shortName) {
  assertMeshThread();
  // Without the association constants none of the exchange's packets can be
  // built: refused, as the provisioner's side refuses.
  if (const auto& constants = MaspConstants::sharedInstance(); !constants.isLoaded()) {
    MESH_LOG("Association refused: " + constants.loadError());
    return std::nullopt;
  }
  originalPhoneUUID_ = uuid;
  phoneUUID_ = DIZUtils::reverseData(uuid);
  deviceHash_ = DIZDeviceManager::sharedInstance().getDeviceHashFromUuid(uuid);
  // A missing auth code, or one of any length other than 8, becomes eight zero bytes.
  phoneAuthorisationCode_ = authCode && authCode->size() == 8 ? *authCode : platform::Bytes(8, 0);
  phoneAppearance_ = appearance;
  phoneShortname_ = platform::bytesOf(shortName);
  // The short name is padded with zeros or truncated to kShortNameLength bytes.
  phoneShortname_.resize(kShortNameLength, 0);
  // A UUID of the wrong length or an empty device hash returns nullopt here, before any
  // advertising starts.
  if (uuid.size() != DIZUtils::kUuidLength || deviceHash_.empty()) return std::nullopt;

  meshRequestId_ = DIZDeviceManager::sharedInstance().getMeshRequestId();
  associationFinished_ = false;
  randomVerified_ = false;
  deviceIdGiven_ = false;
  // If encoding fails, value_or leaves an empty packet, and startAdvertising then does nothing.
  selfUUIDPacket_ = DIZEncodePacket::maspDeviceIdentification(phoneUUID_).value_or(platform::Bytes{});
  selfAppearancePacket_ =
      DIZEncodePacket::maspDeviceAppearance(deviceHash_, phoneAppearance_, phoneShortname_).value_or(platform::Bytes{});
  toggleApearanceUUID_ = true;
  startAdvertising();

  // Old key material is cleared before a new pair is made. If key generation fails, myPublicKey_
  // stays empty and onPublicKeyRequest ignores every request.
  clearSecrets();
  if (ECMATH::mathMakeKeyPair(privateKey_, publicKeyX_, publicKeyY_)) {
    // The public key goes out as Y followed by X.
    myPublicKey_.assign(publicKeyY_.begin(), publicKeyY_.end());
    myPublicKey_.insert(myPublicKey_.end(), publicKeyX_.begin(), publicKeyX_.end());
  }
  publicKeyPart_ = 0;
  networkKeyPart_ = 0;
  // Step 1 is the start, and each request addressed to this device adds one.
  stepsCompleted_ = 1;
  reportProgress();
  return meshRequestId_;
}

void DIZPhoneDevice::startAdvertising() {
  if (selfAppearancePacket_.empty() || selfUUIDPacket_.empty()) return;
  // Any running timer is cancelled first, so two never alternate at once.
  stopAdvertising();
  advertiseClientUUIDOrAppearance();
  advertisementTimer_ = platform::Timer::scheduled(kAdvertisementSeconds, true, [](platform::Timer&) {
    DIZPhoneDevice::sharedInstance().advertiseClientUUIDOrAppearance();
  });
}

void DIZPhoneDevice::stopAdvertising() {
  if (advertisementTimer_) advertisementTimer_->invalidate();
  advertisementTimer_.reset();
}

void DIZPhoneDevice::advertiseClientUUIDOrAppearance() {
  platform::Bytes& packet = toggleApearanceUUID_ ? selfAppearancePacket_ : selfUUIDPacket_;
  // Each advertisement gets the next MSN; if incrementing fails, the packet goes out unchanged.
  if (auto next = DIZEncodePacket::maspIncrementMsn(packet)) packet = std::move(*next);
  DAVEDE::sharedInstance().sendMtl(packet, std::nullopt);
  toggleApearanceUUID_ = !toggleApearanceUUID_;
}

std::optional<platform::Bytes> DIZPhoneDevice::extractOpcode(const platform::Bytes& frame, uint8_t& opcode) const {
  if (frame.empty()) return std::nullopt;
  // opcode is set before the address check, even when nullopt is then returned.
  opcode = frame[0];
  // The device hash travels reversed in bytes 1–4, so it is compared with deviceHash_ read
  // backwards. A frame for another device gives nullopt.
  if (frame.size() < kRequestHeader || deviceHash_.size() != 4 ||
      !std::equal(deviceHash_.rbegin(), deviceHash_.rend(), frame.begin() + 1))
    return std::nullopt;
  return platform::Bytes(frame.begin() + kRequestHeader, frame.end());
}

void DIZPhoneDevice::updateSelfAssociation(const platform::Bytes& frame) {
  assertMeshThread();
  if (frame.size() < kRequestHeader) return;
  uint8_t opcode = 0;
  auto payload = extractOpcode(frame, opcode);
  // A frame not addressed to this device only reports progress; the timers keep running.
  if (!payload) {
    reportProgress();
    return;
  }
  ++stepsCompleted_;
  // A fresh response follows, so the advertisement and the pending resend are stopped.
  stopAdvertising();
  stopResendTimer();
  const platform::Bytes& p = *payload;
  switch (opcode) {
    case kAssociationRequest:
      if (p.empty()) break;
      // The first payload byte becomes authFlag in both confirmation computations.
      authCodeKnown_ = p[0];
      publicKeyPart_ = 0;
      respond(DIZEncodePacket::maspAssociationResponse(deviceHash_, 1));
      break;
    case kPublicKeyRequest:
      onPublicKeyRequest(p);
      break;
    case kConfirmationRequest:
      onConfirmationRequest(p);
      break;
    case kRandomRequest:
      onRandomRequest(p);
      break;
    case kIdDistribution: {
      // Only once the random exchange has verified the provisioner.
      if (!randomVerified_ || p.size() < 2) break;
      auto id = DIZEncodePacket::extractDeviceId(p, sharedSecretX());
      if (!id) break;
      givenDeviceId_ = *id;
      deviceIdGiven_ = true;
      respond(DIZEncodePacket::maspIdAck(deviceHash_));
      break;
    }
    case kNetworkKeyDistribution:
      if (deviceIdGiven_) onNetworkKeyPart(p);
      break;
    default:
      break;
  }
  reportProgress();
}

void DIZPhoneDevice::onPublicKeyRequest(const platform::Bytes& p) {
  // The part index 0–5 picks an 8-byte slot and a mask bit: part 2 fills bytes 16–23 and sets bit
  // 2. A repeated part overwrites its slot and is answered again.
  if (p.size() < 9 || p[0] > 5 || myPublicKey_.size() != 2 * kPointHalf) return;
  const uint8_t part = p[0];
  publicKeyPart_ |= static_cast<uint8_t>(1u << part);
  std::copy_n(p.begin() + 1, 8, rxPublicKeyParts_.begin() + 8 * part);
  respond(DIZEncodePacket::maspPublicKeyResponsePacket(deviceHash_, myPublicKey_, part));
}

void DIZPhoneDevice::onConfirmationRequest(const platform::Bytes& p) {
  if (publicKeyPart_ != kAllPublicKeyParts || p.size() < 8) return;
  rxConfirmation_.assign(p.begin(), p.begin() + 8);
  // The received key is fixed here, so parts arriving later change only rxPublicKeyParts_.
  rxPublicKey_ = rxPublicKeyParts_;
  // Each confirmation request draws a fresh 8-byte random, and randomVerified_ stays false until
  // the random exchange checks out.
  myRandomNumber_ = DIZUtils::generateRandomNumber(8);
  randomVerified_ = false;
  // The phone confirms its own point as Y, X, keyed by its random, and sends the value reversed.
  auto confirmation = DIZMASP::challengeResponseAlgorithm(publicKeyY_, publicKeyX_, phoneAuthorisationCode_,
                                                          myRandomNumber_, false, 1, authCodeKnown_);
  if (confirmation) respond(DIZEncodePacket::maspConfirmationResponse(deviceHash_, DIZUtils::reverseData(*confirmation)));
}

void DIZPhoneDevice::onRandomRequest(const platform::Bytes& p) {
  if (p.size() < 8 || rxPublicKey_.size() != 2 * kPointHalf || rxConfirmation_.size() != 8) return;
  const platform::Bytes theirRandom(p.begin(), p.begin() + 8);
  // The expected value is recomputed from the provisioner's two point halves and its revealed
  // random. Reversed, it must equal the confirmation kept by onConfirmationRequest.
  auto expected = DIZMASP::challengeResponseAlgorithm(platform::ByteView(rxPublicKey_).first(kPointHalf),
                                                      platform::ByteView(rxPublicKey_).subspan(kPointHalf, kPointHalf),
                                                      phoneAuthorisationCode_, theirRandom, false, 1, authCodeKnown_);
  // A confirmation that does not check out gets no answer.
  if (!expected || DIZUtils::reverseData(*expected) != rxConfirmation_) return;
  ECMATH::Number x{}, y{};
  // A provisioner's point off the curve ends nothing but gets no answer: no
  // key is taken from it.
  if (!ECMATH::mathGetSharedSecret(ECMATH::reversed(privateKey_), ECMATH::numberAt(rxPublicKey_, kPointHalf),
                                   ECMATH::numberAt(rxPublicKey_, 0), x, y))
    return;
  // The shared secret is kept in reversed byte order, and the temporaries are then cleansed.
  sharedSecretX_ = ECMATH::reversed(x);
  sharedSecretY_ = ECMATH::reversed(y);
  ECMATH::cleanse({&x, &y});
  randomVerified_ = true;
  // A newly verified random restarts the id step, so network key parts count only after a device
  // id is given again.
  deviceIdGiven_ = false;
  respond(DIZEncodePacket::maspRandomResponse(deviceHash_, myRandomNumber_));
}

void DIZPhoneDevice::onNetworkKeyPart(const platform::Bytes& p) {
  // Two 8-byte parts make the 16-byte masked key, with part 1 filling bytes 8–15.
  if (p.size() < 9 || p[0] > 1) return;
  const uint8_t part = p[0];
  networkKeyPart_ |= static_cast<uint8_t>(1u << part);
  std::copy_n(p.begin() + 1, 8, networkKeyParts_.begin() + 8 * part);
  // finish runs once, when both bits are set. Later parts are still acknowledged.
  if (networkKeyPart_ == kAllNetworkKeyParts && !associationFinished_) finish();
  respond(DIZEncodePacket::maspNetworkKeyAck(deviceHash_, part));
}

void DIZPhoneDevice::finish() {
  associationFinished_ = true;
  // The mask comes from the reversed shared secret X, and reversing the unmasked result gives the
  // network key.
  auto key = DIZMASP::encryptedNetworkKeyGeneration(networkKeyParts_, DIZUtils::reverseData(sharedSecretX()));
  if (!key) return;
  givenNetworkKey_ = DIZUtils::reverseData(*key);
  if (!meshRequestId_) return;
  const int id = *meshRequestId_;
  auto& base = ZUZozevApi::sharedInstance();
  if (const auto* success = base.successBlock<SelfAssociationSuccessBlock>(id)) {
    auto block = *success;
    block(givenDeviceId_, deviceHash_, givenNetworkKey_, sharedSecretX(), id);
  }
  // After the success block, the progress, failure and success registrations for this request are
  // erased.
  base.asynchBlocks().erase(ZUZozevApi::BlockKey{originalPhoneUUID_});
  base.failureBlocks().erase(id);
  base.successBlocks().erase(id);
}

void DIZPhoneDevice::respond(const std::optional<platform::Bytes>& packet) {
  if (!packet) return;
  // updateSelfAssociation has already stopped the previous timer, so only this response is resent.
  mtlPacketSent_ = *packet;
  // The first send counts as attempt 1, so getMtlRetries bounds the total number of sends. With 3,
  // sends go out as attempts 1, 2 and 3, and the next tick times out.
  mtlAttempts_ = 1;
  double interval = DIZDeviceManager::sharedInstance().getMtlRetryInterval();
  mtlResendTimer_ = platform::Timer::scheduled(interval, true, [](platform::Timer&) {
    DIZPhoneDevice::sharedInstance().associationRetryEngine();
  });
  DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, meshRequestId_);
}

void DIZPhoneDevice::associationRetryEngine() {
  if (!mtlPacketSent_.empty() && mtlAttempts_ < DIZDeviceManager::sharedInstance().getMtlRetries()) {
    if (auto next = DIZEncodePacket::maspIncrementMsn(mtlPacketSent_)) {
      ++mtlAttempts_;
      mtlPacketSent_ = std::move(*next);
      DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, meshRequestId_);
      return;
    }
  }
  // When retries run out or the MSN cannot be advanced, resending stops, the request is reported
  // timed out and the scan for this request id is stopped.
  MESH_LOG("MASP retry 0");
  stopResendTimer();
  DIZDeviceManager::sharedInstance().didTimeoutMessage(meshRequestId_, std::nullopt);
  if (meshRequestId_) DAVEDE::sharedInstance().stopScan(DAVEDE::ScannerSubscriber{static_cast<long long>(*meshRequestId_)});
}

void DIZPhoneDevice::stopResendTimer() {
  if (mtlResendTimer_) mtlResendTimer_->invalidate();
  mtlResendTimer_.reset();
}

void DIZPhoneDevice::reportProgress() {
  // Before any association has started, there is no UUID to key a progress block.
  if (originalPhoneUUID_.empty()) return;
  const auto* progress =
      ZUZozevApi::sharedInstance().asynchBlock<DIZDeviceManager::AssociationProgressBlock>(BlockKey{originalPhoneUUID_});
  if (!progress) return;
  auto block = *progress;
  block(deviceHash_, stepsCompleted_, kTotalSteps, meshRequestId_);
}
