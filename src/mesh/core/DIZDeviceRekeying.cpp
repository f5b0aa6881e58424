// The re-keying machine: gives an associated device a new network key and/or
// network IV under its DHM key. Its state is NetworkSecurityUpdate, shared by
// every record (the transitions are in DIZDevice.hpp). Packet sequences:
// key and IV 16, 19, 19, 18, 21; key only 16, 19, 19, 21; IV only 16, 18, 21;
// neither 16, 21. The device answers 17, then 20 to each part and the IV, and
// 23 to the commit.
#include <algorithm>
#include <openssl/crypto.h>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZDevice.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/core/NetworkSecurityUpdate.hpp"
#include "mesh/core/ReversedHmacTail.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace {

using Map = platform::Value::Map;
using E = DIZEncodePacket;

constexpr uint8_t kStatusRequest = 16, kStatusResponse = 17, kIvDistribution = 18, kKeyPart = 19,
                  kDistributionAck = 20, kCommit = 21, kStatusNotice = 22, kCommitConfirmation = 23;
constexpr uint8_t kMatch = 92, kDiffers = 171;  // the status flags of a key/IV status response
// Selector byte value in a distribution ack that marks the IV ack; selectors 0 and 1 mark the two
// key parts.
constexpr uint8_t kIvSelector = 16;

// Compares in constant time through CRYPTO_memcmp, and a frame too short for the range gives
// false. Example: from 3 with a 2-byte expected value needs at least 5 bytes.
bool rangeEquals(const platform::Bytes& frame, size_t from, const platform::Bytes& expected) {
  return frame.size() >= from + expected.size() &&
         CRYPTO_memcmp(frame.data() + from, expected.data(), expected.size()) == 0;
}

}  // namespace

NetworkSecurityUpdate& NetworkSecurityUpdate::sharedInstance() {
  return platform::ResettableSingleton<NetworkSecurityUpdate>::get();
}

// Secrets are overwritten with OPENSSL_cleanse before the vectors are emptied. matchStatus stays
// -1 until a status response sets it to 0-3. The new state is 1 at a start, 0 after a timeout and
// 7 after a commit.
void NetworkSecurityUpdate::clear(int newState) {
  for (auto* secret : {&networkKey, &networkIv, &dhmKey, &rnd0, &rnd1})
    if (!secret->empty()) OPENSSL_cleanse(secret->data(), secret->size());
  networkKey.clear();
  networkIv.clear();
  dhmKey.clear();
  rnd0.clear();
  rnd1.clear();
  parts.clear();
  matchStatus = -1;
  requestId.reset();
  state = newState;
}

// Must run on the mesh thread. The shared record is reset to state 1 first, wiping whatever
// another update held. With an empty pass phrase there is no network key and only the IV is
// offered; otherwise the key is the byte-reversed SHA-256 of the pass phrase, and the temporary
// digest is wiped. Retry limits are read once per update, then the first packet goes out.
void DIZDevice::updateNetworkSecurity(const platform::Bytes& dhmKey, const std::string& passPhrase,
                                      const platform::Bytes& networkIv, int requestId) {
  assertMeshThread();
  auto& update = NetworkSecurityUpdate::sharedInstance();
  update.clear(1);
  if (!passPhrase.empty()) {
    auto key = DIZMASP::sha256OfNetworkKey(passPhrase);
    update.networkKey = DIZUtils::reverseData(*key);
    platform::clearBytes(*key);
  }
  update.networkIv = networkIv;
  update.dhmKey = dhmKey;
  update.requestId = requestId;
  networkSecurityAvailable_ = true;
  auto& registry = DIZDeviceManager::sharedInstance();
  mtlMaxAttempts_ = registry.getMtlRetries();
  mtlStartingRetryInterval_ = registry.getMtlRetryInterval();
  updateNetworkSecurityStateMachine();
}

// Sends the packet for the current state and returns. The state moves on only in the inbound
// handler or when the retries run out, and states 0 and 2 have no case, so they send nothing.
void DIZDevice::updateNetworkSecurityStateMachine() {
  auto& u = NetworkSecurityUpdate::sharedInstance();
  Map d{{E::kDeviceId, deviceIdNumber_.value_or(0)}, {E::kDHMKey, u.dhmKey}};
  switch (u.state) {
    case 1:
      // rnd0 is drawn once per update and kept, because later packets and inbound checks are bound
      // to the same value.
      if (u.rnd0.empty()) u.rnd0 = DIZUtils::generateRandomNumber(4);
      d[E::kOpcode] = kStatusRequest;
      d[E::kRnd0] = u.rnd0;
      if (!u.networkKey.empty()) d[E::kNetworkKey] = u.networkKey;
      if (!u.networkIv.empty()) d[E::kNetworkIV] = u.networkIv;
      u.state = 2;
      sendRekeyingPacket(E::packetForMASPSecurityWithDict(d), true);
      return;
    case 3:
    case 4: {
      // The masked key is split once into two 8-byte parts, each byte-reversed: masked bytes 0-7
      // become part 0 and bytes 8-15 become part 1. With no network key or a failed mask, parts
      // stay empty and nothing is sent.
      if (u.parts.empty() && !u.networkKey.empty()) {
        auto masked = E::createXORForNkIVWithDictionary(
            {{E::kXorDHMKey, u.dhmKey}, {E::kXorRnd0, u.rnd0}, {E::kXorRnd1, u.rnd1}, {E::kXorNetworkKey, u.networkKey}});
        if (masked)
          for (size_t at = 0; at + 8 <= masked->size(); at += 8)
            u.parts.push_back(DIZUtils::reverseData(platform::ByteView(*masked).subspan(at, 8)));
      }
      const size_t part = u.state == 3 ? 0 : 1;
      if (u.parts.size() <= part) return;
      d[E::kOpcode] = kKeyPart;
      d[E::kRnd0] = u.rnd0;
      d[E::kNKPartNumber] = static_cast<int>(part);
      d[E::kNetworkKeyPart] = u.parts[part];
      sendRekeyingPacket(E::packetForMASPSecurityWithDict(d), false);
      return;
    }
    case 5: {
      auto masked = E::createXORForNkIVWithDictionary(
          {{E::kXorDHMKey, u.dhmKey}, {E::kXorRnd0, u.rnd0}, {E::kXorRnd1, u.rnd1}, {E::kXorNetworkIV, u.networkIv}});
      if (!masked) return;
      d[E::kOpcode] = kIvDistribution;
      d[E::kRnd0] = u.rnd0;
      d[E::kNetworkIV] = *masked;
      sendRekeyingPacket(E::packetForMASPSecurityWithDict(d), false);
      return;
    }
    // The packet builder puts key and IV only into the commit's 6-byte HMAC tail, never into the
    // packet itself.
    case 6:
      d[E::kOpcode] = kCommit;
      d[E::kRnd0] = u.rnd0;
      d[E::kRnd1] = u.rnd1;
      if (!u.networkKey.empty()) d[E::kNetworkKey] = u.networkKey;
      if (!u.networkIv.empty()) d[E::kNetworkIV] = u.networkIv;
      sendRekeyingPacket(E::packetForMASPSecurityWithDict(d), false);
      return;
    // Finished: the timer stops and the record is wiped but left at state 7.
    case 7:
      stopRetryTimer();
      mtlPacketSent_.clear();
      u.clear(7);
      return;
    default:
      return;
  }
}

void DIZDevice::updateNetworkSecurityInboundMasp(const platform::Bytes& frame) {
  assertMeshThread();
  if (!networkSecurityAvailable_ || frame.empty()) return;
  auto& u = NetworkSecurityUpdate::sharedInstance();
  // Bytes 3-4 of a frame must equal the 2-byte network identifier from the DHM key and rnd0;
  // without a match, acks, confirmations and notices are ignored.
  const bool networkIdMatches =
      !u.rnd0.empty() && rangeEquals(frame, 3, E::networkIdentifierHMACWithDHMKey(u.dhmKey, u.rnd0));
  switch (frame[0]) {
    // rnd1 sits in bytes 5-8 and a 6-byte signature in bytes 9-14. Each flag pair is tried, and
    // the one whose signature matches picks the next step: both match leads to the commit (state
    // 6), a differing IV to sending the IV (5), and a differing key to the key parts (3). With no
    // match the state stays 2 and the timer keeps resending the status request.
    case kStatusResponse: {
      if (frame.size() < 15) break;
      const platform::Bytes rnd1(frame.begin() + 5, frame.begin() + 9);
      struct Outcome {
        uint8_t key, iv;
        int matchStatus, state;
      };
      for (const Outcome& o : {Outcome{kMatch, kMatch, 0, 6}, Outcome{kMatch, kDiffers, 2, 5},
                               Outcome{kDiffers, kMatch, 1, 3}, Outcome{kDiffers, kDiffers, 3, 3}}) {
        auto signature = E::responseSignatureFromDictionary({{E::kSignatureDHMKey, u.dhmKey},
                                                             {E::kSignatureRnd, rnd1},
                                                             {E::kSignatureKeyMatchFlag, o.key},
                                                             {E::kSignatureIVMatchFlag, o.iv}});
        if (!signature || !rangeEquals(frame, 9, *signature)) continue;
        u.rnd1 = rnd1;
        u.matchStatus = o.matchStatus;
        u.state = o.state;
        break;
      }
      break;
    }
    // Byte 5 says what is acked and byte 6 whether it was refused; a refusal repeats the same
    // step. Example: an accepted part 1 with matchStatus 3 goes to state 5 to send the IV, while
    // with matchStatus 1 it goes straight to the commit.
    case kDistributionAck: {
      if (frame.size() < 7 || !networkIdMatches) break;
      const uint8_t selector = frame[5];
      const bool refused = frame[6] != 0;
      if (selector == kIvSelector) u.state = refused ? 5 : 6;
      else if (selector == 0) u.state = refused ? 3 : 4;
      else if (selector == 1) u.state = refused ? 4 : (u.matchStatus == 3 ? 5 : 6);
      break;
    }
    case kCommitConfirmation: {
      // The expected 6-byte signature covers rnd1, rnd0, the key, the reversed IV and the device
      // id (low byte first), and must equal bytes 5-10. On a match, the success block gets the
      // device id and empty bytes, and both blocks for the request are erased.
      if (frame.size() < 11 || !networkIdMatches) break;
      platform::Bytes data = u.rnd1;
      data.insert(data.end(), u.rnd0.begin(), u.rnd0.end());
      data.insert(data.end(), u.networkKey.begin(), u.networkKey.end());
      data.insert(data.end(), u.networkIv.rbegin(), u.networkIv.rend());
      const uint16_t id = deviceIdNumber_.value_or(0);
      data.push_back(static_cast<uint8_t>(id));
      data.push_back(static_cast<uint8_t>(id >> 8));
      if (!rangeEquals(frame, 5, reversedHmacTail(u.dhmKey, data, 6))) break;
      if (u.requestId) {
        auto& base = ZUZozevApi::sharedInstance();
        const int requestId = *u.requestId;
        if (const auto* success = base.successBlock<RekeyingSuccessBlock>(requestId)) {
          auto block = *success;
          block(id, platform::Bytes{}, requestId);
        }
        base.failureBlocks().erase(requestId);
        base.successBlocks().erase(requestId);
      }
      u.state = 7;
      break;
    }
    case kStatusNotice:
      // Sets only matchStatus, and only once rnd1 is known, the network id matches and the low
      // nibble of byte 7 is zero.
      if (frame.size() >= 8 && !u.rnd1.empty() && networkIdMatches && (frame[7] & 0x0F) == 0) u.matchStatus = 0;
      break;
    default:
      break;
  }
  // Runs after every frame, so a frame that moved the state sends the next packet at once.
  updateNetworkSecurityStateMachine();
}

// The old timer is stopped first, so only one runs; with no packet, nothing is sent and no timer
// is set. Status requests retry at kSlowRetrySeconds, other packets at the interval read when the
// update began. The timer holds a weak pointer and invalidates itself once the device is gone.
void DIZDevice::sendRekeyingPacket(const std::optional<platform::Bytes>& packet, bool statusRequest) {
  stopRetryTimer();
  if (!packet) return;
  mtlPacketSent_ = *packet;
  mtlAttempts_ = 0;
  std::weak_ptr<DIZDevice> weak = weak_from_this();
  mtlResendTimer_ = platform::Timer::scheduled(statusRequest ? kSlowRetrySeconds : mtlStartingRetryInterval_, true,
                                               [weak](platform::Timer& timer) {
                                                 if (auto self = weak.lock())
                                                   self->updateNetworkSecurityRetryEngine();
                                                 else
                                                   timer.invalidate();
                                               });
  DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, std::nullopt);
}

// Each firing resends the last packet with its MSN raised by one and the request id attached,
// until mtlMaxAttempts_ resends have gone out; with a limit of 3, the fourth firing gives up.
// Giving up, or failing to raise the MSN, reports a timeout, resets the record to state 0 and
// fails the request.
void DIZDevice::updateNetworkSecurityRetryEngine() {
  auto& u = NetworkSecurityUpdate::sharedInstance();
  if (!mtlPacketSent_.empty() && mtlAttempts_ < mtlMaxAttempts_) {
    if (auto next = E::maspIncrementMsn(mtlPacketSent_)) {
      ++mtlAttempts_;
      mtlPacketSent_ = std::move(*next);
      DAVEDE::sharedInstance().sendMtl(mtlPacketSent_, u.requestId);
      return;
    }
  }
  MESH_LOG("MASP REKEY retry " + std::to_string(u.state));
  stopRetryTimer();
  mtlPacketSent_.clear();
  // Copied here because clear resets the request id.
  const std::optional<int> requestId = u.requestId;
  DIZDeviceManager::sharedInstance().didTimeoutMessage(requestId, deviceIdNumber_);
  u.clear(0);
  if (requestId) failRequest(*requestId);
}
