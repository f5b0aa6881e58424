// The provisioner's association machine of one device record (the state
// table is in DIZDevice.hpp). Received frames arrive uncloaked; payload
// offsets count from the opcode at 0, the device hash H fills bytes 1 to 4.
#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "platform/RunLoop.hpp"

namespace {

// Opcodes of the device's frames that the machine accepts; matches() compares a frame's first byte
// against them.
constexpr uint8_t kAssociationResponse = 3, kPublicKeyResponse = 5, kConfirmationResponse = 7, kRandomResponse = 9,
                  kIdAck = 11, kNetworkKeyAck = 13;
// Six parts of 8 bytes each make the 48 bytes collected in rxPublicKey_. onRandomResponse checks
// that total against two coordinates.
constexpr int kPublicKeyParts = 6;
constexpr int kNetworkKeyParts = 2;
constexpr size_t kCoordinate = ECMATH::kNumberLength;

// The caller must ensure from + count fits the frame. matches() enforces this: a minimum length of
// 13 covers bytes 5 to 12.
platform::Bytes bytesAt(const platform::Bytes& frame, size_t from, size_t count) {
  return platform::Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from),
                         frame.begin() + static_cast<std::ptrdiff_t>(from + count));
}

DAVEDE::ScannerSubscriber subscriberOf(int requestId) { return DAVEDE::ScannerSubscriber{static_cast<long long>(requestId)}; }

}  // namespace

// In any state other than 0 the call is ignored, so a running association keeps its first request
// id.
void DIZDevice::associate(int requestId) {
  assertMeshThread();
  if (associationMachineState_ != 0) return;
  meshRequestId_ = requestId;
  updateDeviceAssociation(nullptr);
}

void DIZDevice::processMasp(const platform::Bytes& frame) {
  assertMeshThread();
  updateDeviceAssociation(&frame);
}

// Only the state and status change here. The retry timer keeps resending the last packet until its
// attempts run out, and in state 9 every later frame falls to the default case.
void DIZDevice::cancelAssociation() {
  if (associationStatus_ != kAssociating) return;
  associationMachineState_ = kStateCancelled;
  associationStatus_ = kCancelled;
  if (meshRequestId_) DAVEDE::sharedInstance().stopScan(subscriberOf(*meshRequestId_));
}

// A frame needs at least opcode and hash (5 bytes), and the record's hash must be 4 bytes. The
// hash arrives reversed: hash AA BB CC DD matches frame bytes 1 to 4 reading DD CC BB AA.
bool DIZDevice::matches(const platform::Bytes& frame, uint8_t opcode, size_t minimumLength) const {
  if (frame.size() < std::max<size_t>(minimumLength, 5) || frame[0] != opcode || deviceHash_.size() != 4) return false;
  return std::equal(deviceHash_.rbegin(), deviceHash_.rend(), frame.begin() + 1);
}

// The state on entry is kept, so progress is reported only when a step changes it. States 7, 9 and
// any other value do nothing.
void DIZDevice::updateDeviceAssociation(const platform::Bytes* frame) {
  const int before = associationMachineState_;
  switch (associationMachineState_) {
    case 0: {
      if (frame) return;
      auto& registry = DIZDeviceManager::sharedInstance();
      mtlMaxAttempts_ = registry.getMtlRetries();
      mtlStartingRetryInterval_ = registry.getMtlRetryInterval();
      // shared_from_this requires that the record is already owned by a shared_ptr. The registry
      // then holds this record under its hash.
      registry.putDeviceHash(deviceHash_, shared_from_this());
      // Any key material from an earlier attempt is wiped before a new exchange begins.
      initialiseKeys();
      associationStatus_ = kAssociating;
      associationMachineState_ = 1;
      sendAssociationPacket(DIZEncodePacket::maspAssociationRequestPacket(isAuthCodeUsed_, deviceHash_),
                            mtlStartingRetryInterval_);
      break;
    }
    case 1:
      if (frame && matches(*frame, kAssociationResponse, 6)) onAssociationResponse(*frame);
      // A refused algorithm moves the state from 1 to 9, and the early return keeps that from
      // being reported as progress.
      if (associationMachineState_ == kStateCancelled) return;  // no progress for a refusal
      break;
    case 2:
      if (frame && matches(*frame, kPublicKeyResponse, 14)) onPublicKeyResponse(*frame);
      break;
    case 3:
      if (frame && matches(*frame, kConfirmationResponse, 13)) {
        // The device's 8-byte confirmation is kept until its random number arrives in state 4,
        // when it is checked.
        rxConfirmation_ = bytesAt(*frame, 5, 8);
        associationMachineState_ = 4;
        sendAssociationPacket(DIZEncodePacket::maspRandomRequest(deviceHash_, myRandomNumber_),
                              mtlStartingRetryInterval_);
      }
      break;
    case 4:
      if (frame && matches(*frame, kRandomResponse, 13)) onRandomResponse(*frame);
      // State 0 here means the association has just failed, so no progress is reported.
      if (associationMachineState_ == 0) return;  // failed: reported through the failure block
      break;
    case 5:
      if (frame && matches(*frame, kIdAck, 5)) {
        auto& registry = DIZDeviceManager::sharedInstance();
        platform::Bytes key = DIZUtils::reverseData(registry.getNetworkKeyHash());
        auto masked = DIZMASP::encryptedNetworkKeyGeneration(key, DIZUtils::reverseData(sharedSecretX()));
        platform::clearBytes(key);  // the network key, reversed
        // If masking fails, the state stays 5 and the id-distribution timer keeps resending.
        if (!masked) return;
        encryptedNetworkKey_ = std::move(*masked);
        networkKeyPart_ = 0;
        associationMachineState_ = 6;
        sendNetworkKeyPart();
      }
      break;
    case 6:
      if (frame && matches(*frame, kNetworkKeyAck, 6)) onNetworkKeyAck(*frame);
      break;
    default:
      return;  // finished or cancelled: nothing
  }
  if (associationMachineState_ != before) reportProgress();
}

void DIZDevice::onAssociationResponse(const platform::Bytes& frame) {
  // The 6-byte minimum guarantees byte 5. Algorithm 0 sets the RC1 flag, 1 clears it, and 2 or
  // more cancels the association.
  const uint8_t algorithm = frame[5];
  if (algorithm >= 2) {
    // An algorithm this side does not know: the association is given up; the
    // request keeps being resent until its attempts run out.
    cancelAssociation();
    return;
  }
  mSelectedAlgorithm_ = 1;
  mRC1Association_ = algorithm == 0;
  // If the key pair cannot be made, the state stays 1 and the association request keeps being
  // resent.
  if (!ECMATH::mathMakeKeyPair(privateKey_, publicKeyX_, publicKeyY_)) return;
  // The own public key is sent Y first, then X; the received key is read in the same order in
  // onRandomResponse.
  myPublicKey_.assign(publicKeyY_.begin(), publicKeyY_.end());
  myPublicKey_.insert(myPublicKey_.end(), publicKeyX_.begin(), publicKeyX_.end());
  rxPublicKey_.clear();
  publicKeyPart_ = 0;
  associationMachineState_ = 2;
  sendPublicKeyRequest();
}

void DIZDevice::sendPublicKeyRequest() {
  sendAssociationPacket(DIZEncodePacket::maspPublicKeyRequestPacket(deviceHash_, myPublicKey_,
                                                                    static_cast<uint8_t>(publicKeyPart_)),
                        mtlStartingRetryInterval_);
}

void DIZDevice::onPublicKeyResponse(const platform::Bytes& frame) {
  // Only the awaited part is appended. If part 2 is awaited and part 1 arrives again, nothing is
  // added and part 2 is asked for once more.
  if (frame[5] == publicKeyPart_) {
    const platform::Bytes part = bytesAt(frame, 6, 8);
    rxPublicKey_.insert(rxPublicKey_.end(), part.begin(), part.end());
    ++publicKeyPart_;
  }
  if (publicKeyPart_ < kPublicKeyParts) {
    sendPublicKeyRequest();  // the awaited part, asked for (again)
    return;
  }
  // Once all six parts are in, a fresh 8-byte random and a confirmation over the own public key go
  // to the device.
  myRandomNumber_ = DIZUtils::generateRandomNumber(8);
  auto confirmation = DIZMASP::challengeResponseAlgorithm(publicKeyY_, publicKeyX_, authorisationCode_,
                                                          myRandomNumber_, mRC1Association_, mSelectedAlgorithm_,
                                                          isAuthCodeUsed_);
  // If the confirmation cannot be computed, the state stays 2 and no new packet is sent.
  if (!confirmation) return;
  associationMachineState_ = 3;
  sendAssociationPacket(DIZEncodePacket::maspConfirmationRequest(deviceHash_, DIZUtils::reverseData(*confirmation)),
                        mtlStartingRetryInterval_);
}

void DIZDevice::onRandomResponse(const platform::Bytes& frame) {
  const platform::Bytes deviceRandom = bytesAt(frame, 5, 8);
  if (rxPublicKey_.size() != 2 * kCoordinate) return;
  auto expected = DIZMASP::challengeResponseAlgorithm(bytesAt(rxPublicKey_, 0, kCoordinate), bytesAt(rxPublicKey_, kCoordinate, kCoordinate),
                                                      authorisationCode_, deviceRandom, mRC1Association_,
                                                      mSelectedAlgorithm_, isAuthCodeUsed_);
  // A confirmation that does not check out gets no answer: the random
  // request keeps being resent until the association fails.
  if (!expected || DIZUtils::reverseData(*expected) != rxConfirmation_) return;
  // The device's public point is checked before it is used: a point off the
  // curve (or at infinity) would give a shared secret an attacker knows.
  ECMATH::Number x{}, y{};
  // The private key goes in reversed, the received key's second half is passed as X and its first
  // half as Y, and the resulting point is stored reversed back.
  if (!ECMATH::mathGetSharedSecret(ECMATH::reversed(privateKey_), ECMATH::numberAt(rxPublicKey_, kCoordinate),
                                   ECMATH::numberAt(rxPublicKey_, 0), x, y)) {
    MESH_LOG("Association refused: the device's public key is not a point of the curve");
    failAssociation();
    return;
  }
  sharedSecretX_ = ECMATH::reversed(x);
  sharedSecretY_ = ECMATH::reversed(y);
  // The registry's entry for this device id points at this record before the id is distributed.
  if (deviceIdNumber_)
    DIZDeviceManager::sharedInstance().deviceByDeviceIdLookupUpdate(static_cast<long long>(*deviceIdNumber_),
                                                                     shared_from_this());
  associationMachineState_ = 5;
  // The id distribution is resent every 6 s whatever the registry interval. A record without an id
  // distributes 0.
  sendAssociationPacket(DIZEncodePacket::maspIdDistribution(deviceHash_, deviceIdNumber_.value_or(0), sharedSecretX()),
                        kSlowRetrySeconds);
}

void DIZDevice::sendNetworkKeyPart() {
  sendAssociationPacket(DIZEncodePacket::maspKeyDistribution(deviceHash_, encryptedNetworkKey_,
                                                             static_cast<uint8_t>(networkKeyPart_)),
                        mtlStartingRetryInterval_);
}

void DIZDevice::onNetworkKeyAck(const platform::Bytes& frame) {
  // Acknowledging part 0 sends part 1, and acknowledging part 1 completes the association. A stale
  // acknowledgement resends the current part.
  if (frame[5] == networkKeyPart_) networkKeyPart_ = frame[5] + 1;
  if (networkKeyPart_ < kNetworkKeyParts)
    sendNetworkKeyPart();
  else
    completeAssociation();
}

// notifyDidAssociateDevice sets the state back from 7 to 0, so a completed record can be
// associated again.
void DIZDevice::completeAssociation() {
  mtlPacketSent_.clear();
  associationMachineState_ = 7;
  associationStatus_ = kAssociated;
  isAssociated_ = true;
  if (mtlResendTimer_) {
    MESH_LOG("MASP Done");
    stopRetryTimer();
  }
  notifyDidAssociateDevice();
  if (!meshRequestId_) return;
  // Progress is reported as 7 of 7 before success, and all of the request's blocks are erased only
  // after both have run.
  auto& base = ZUZozevApi::sharedInstance();
  const int id = *meshRequestId_;
  const ZUZozevApi::BlockKey progressKey{deviceHash_};
  // Copies: a block may file or remove blocks while it runs.
  if (const auto* progress = base.asynchBlock<DIZDeviceManager::AssociationProgressBlock>(progressKey)) {
    auto block = *progress;
    block(deviceHash_, kAssociationSteps, kAssociationSteps, id);
  }
  if (const auto* success = base.successBlock<DIZDeviceManager::AssociationSuccessBlock>(id)) {
    auto block = *success;
    block(deviceIdNumber_.value_or(0), deviceHash_, sharedSecretX(), id);
  }
  base.asynchBlocks().erase(progressKey);
  base.failureBlocks().erase(id);
  base.successBlocks().erase(id);
}

void DIZDevice::notifyDidAssociateDevice() {
  DIZDeviceManager::sharedInstance().didAssociateDevice(deviceIdNumber_.value_or(0), deviceHash_, sharedSecretX(),
                                                        meshRequestId_);
  associationMachineState_ = 0;
}

// The state number serves as the step count: state 3 reports 3 of 7.
void DIZDevice::reportProgress() {
  const int steps = associationMachineState_;
  DIZDeviceManager::sharedInstance().isAssociatingDevice(deviceHash_, steps, kAssociationSteps, meshRequestId_);
  if (const auto* progress = ZUZozevApi::sharedInstance().asynchBlock<DIZDeviceManager::AssociationProgressBlock>(
          ZUZozevApi::BlockKey{deviceHash_})) {
    auto block = *progress;
    block(deviceHash_, steps, kAssociationSteps, meshRequestId_);
  }
  MESH_LOG("Association steps " + std::to_string(steps) + "/" + std::to_string(kAssociationSteps));
}

// Any running timer is stopped first, so at most one exists per record. A refused packet leaves no
// timer, and the attempt count restarts for each new packet.
void DIZDevice::sendAssociationPacket(const std::optional<platform::Bytes>& packet, double interval) {
  stopRetryTimer();
  if (!packet) return;  // the builder refused its inputs: nothing goes out
  mtlPacketSent_ = *packet;
  mtlAttempts_ = 0;
  std::weak_ptr<DIZDevice> weak = weak_from_this();
  // The timer holds only a weak pointer, so it does not keep the record alive; once the record is
  // gone, the timer stops itself.
  mtlResendTimer_ = platform::Timer::scheduled(interval, true, [weak](platform::Timer& timer) {
    if (auto self = weak.lock())
      self->associationRetryEngine();
    else
      timer.invalidate();
  });
  DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, meshRequestId_);
}

// Each tick resends with an incremented message number until mtlMaxAttempts_ resends have gone
// out. With 6, the seventh tick fails. An empty packet or a failed increment fails at once.
void DIZDevice::associationRetryEngine() {
  MESH_LOG("MASP retry " + std::to_string(associationMachineState_));
  if (!mtlPacketSent_.empty() && mtlAttempts_ < mtlMaxAttempts_) {
    if (auto next = DIZEncodePacket::maspIncrementMsn(mtlPacketSent_)) {
      ++mtlAttempts_;
      mtlPacketSent_ = std::move(*next);
      DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, meshRequestId_);
      return;
    }
  }
  MESH_LOG("MASP retry " + std::to_string(associationMachineState_));
  failAssociation();
}

// The state returns to 0 in every case. Only a record with a request id also loses its progress
// block and has its failure block called.
void DIZDevice::failAssociation() {
  stopRetryTimer();
  mtlPacketSent_.clear();
  initialiseKeys();  // no key survives a failed exchange
  DIZDeviceManager::sharedInstance().didTimeoutMessage(meshRequestId_, std::nullopt);
  associationMachineState_ = 0;
  if (!meshRequestId_) return;
  ZUZozevApi::sharedInstance().asynchBlocks().erase(ZUZozevApi::BlockKey{deviceHash_});
  failRequest(*meshRequestId_);
}
