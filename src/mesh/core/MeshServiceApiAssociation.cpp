// The service's association, self-association, re-keying, key and IV status
// answer, public network key and reset.
#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/MeshThread.hpp"
#include "mesh/core/ReversedHmacTail.hpp"

namespace {

// The IV length updateNetworkSecurity accepts: an IV of any other length is reported as a fault.
constexpr size_t kNetworkIvLength = 8;
// respondKeyIvStatus cuts the signature into three 4-byte parts: bytes 0 to 3, 4 to 7 and 8 to 11.
// Any bytes past the twelfth are ignored.
constexpr size_t kKeyIvSignatureLength = 12;
// The first payload byte of the public network key broadcast.
constexpr uint8_t kPublicNetworkKeyOpcode = 14;
// The first payload byte of resetDevice.
constexpr uint8_t kResetOpcode = 0x18;
// The opcode placed in the dictionary of the key and IV status answer.
constexpr uint8_t kKeyIvStatusResponse = 17;

}  // namespace

// Blocks are filed on the shared instance. The progress block is keyed by the device hash because
// it runs before any request id exists. Success and failure are keyed by the request id the
// registry returns. When the registry returns none, everything filed here is taken back and the
// failure block is called at once with 1001.
std::optional<int> MeshServiceApi::associateDevice(const platform::Bytes& deviceHash,
                                                   const std::optional<platform::Bytes>& authCode,
                                                   std::optional<uint16_t> deviceId, AssociationSuccessBlock success,
                                                   AssociationProgressBlock progress, FailureBlock failure) {
  assertMeshThread();
  auto& base = ZUZozevApi::sharedInstance();
  // The progress block is filed first, so that it hears the machine's first step.
  if (progress) base.asynchBlocks()[BlockKey{deviceHash}] = std::any(std::move(progress));
  // The id given here is passed through as is, and absent stays absent; the registry decides what
  // that means.
  std::optional<int> requestId = DIZDeviceManager::sharedInstance().associateDevice(deviceHash, authCode, deviceId);
  if (requestId) {
    if (success) base.successBlocks()[*requestId] = std::any(std::move(success));
    if (failure) base.failureBlocks()[*requestId] = failure;
    MESH_LOG("Associate blocks setup");
    return requestId;
  }
  // Without this erase, the progress block would stay filed under the hash after a start that
  // never happened.
  base.asynchBlocks().erase(BlockKey{deviceHash});
  // Called synchronously, before the return, not queued on the main queue.
  if (failure) failure(platform::Error(kMeshErrorDomain, kMeshErrorAssociationStart));
  return std::nullopt;
}

// Files no blocks. A start that fails shows only as the empty return, and no callback hears of it.
std::optional<int> MeshServiceApi::associateDevice(const platform::Bytes& deviceHash,
                                                   const std::optional<platform::Bytes>& authCode) {
  assertMeshThread();
  return DIZDeviceManager::sharedInstance().associateDevice(deviceHash, authCode, std::nullopt);
}

// Mirrors associateDevice, but the phone itself is the device: the progress block is keyed by the
// UUID, and the start is asked of DIZPhoneDevice instead of the registry.
std::optional<int> MeshServiceApi::advertiseForAssociation(const platform::Bytes& uuid,
                                                           const std::optional<platform::Bytes>& authCode,
                                                           uint32_t appearance, const std::string& shortName,
                                                           SelfAssociationSuccessBlock success,
                                                           AssociationProgressBlock progress, FailureBlock failure) {
  assertMeshThread();
  auto& base = ZUZozevApi::sharedInstance();
  if (progress) base.asynchBlocks()[BlockKey{uuid}] = std::any(std::move(progress));
  auto requestId = DIZPhoneDevice::sharedInstance().advertiseForAssociation(uuid, authCode, appearance, shortName);
  // On failure the UUID-keyed progress block is removed again and the failure block gets 1001
  // before the empty return.
  if (!requestId) {
    base.asynchBlocks().erase(BlockKey{uuid});
    if (failure) failure(platform::Error(kMeshErrorDomain, kMeshErrorAssociationStart));
    return std::nullopt;
  }
  if (success) base.successBlocks()[*requestId] = std::any(std::move(success));
  if (failure) base.failureBlocks()[*requestId] = std::move(failure);
  MESH_LOG("Self Associate blocks setup");
  return requestId;
}

void MeshServiceApi::stopAdvertisingForAssociation() {
  assertMeshThread();
  DIZPhoneDevice::sharedInstance().stopAdvertising();
}

// This forwarder and the three after it skip assertMeshThread and only pass the result of the
// registry or DIZMASP through.
platform::Bytes MeshServiceApi::getDeviceHashFromUuid(const platform::Bytes& uuid) const {
  return DIZDeviceManager::sharedInstance().getDeviceHashFromUuid(uuid);
}

std::optional<platform::Bytes> MeshServiceApi::getDeviceHash64FromUuid(const platform::Bytes& uuid) const {
  return DIZMASP::getDeviceHash64(uuid);
}

std::optional<platform::Bytes> MeshServiceApi::getAuthorizationCode(const std::string& shortCode) const {
  return DIZDeviceManager::sharedInstance().getAuthorizationCode(shortCode);
}

std::optional<platform::Bytes> MeshServiceApi::getDeviceHashFromShortCode(const std::string& shortCode) const {
  return DIZDeviceManager::sharedInstance().getDeviceHashFromShortCode(shortCode);
}

// Enabling installs both filter blocks on the shared instance. Disabling replaces them with empty
// blocks, so any blocks passed along with false are dropped.
void MeshServiceApi::setDeviceDiscoveryFilterEnabled(bool enabled, UuidBlock uuid, AppearanceBlock appearance) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setDiscoveryEnabled(enabled);
  auto& base = ZUZozevApi::sharedInstance();
  base.setUuidBlock(enabled ? std::move(uuid) : UuidBlock{});
  base.setAppearanceBlock(enabled ? std::move(appearance) : AppearanceBlock{});
}

// Changes only the registry's discovery flag; filter blocks set earlier stay installed.
void MeshServiceApi::setDeviceDiscoveryFilterEnabled(bool enabled) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setDiscoveryEnabled(enabled);
}

void MeshServiceApi::setAttentionPreAssociation(const platform::Bytes& deviceHash, int attentionState, int duration) {
  assertMeshThread();
  DIZDeviceManager::sharedInstance().setAttentionPreAssociation(deviceHash, attentionState, duration);
}

// The payload is the opcode, the key bytes in the given order, then a 0 byte. A 16-byte key gives
// 18 bytes. When cloaking yields nothing, nothing is sent and the caller is not told.
void MeshServiceApi::broadcastPublicNetworkKey(const platform::Bytes& key) {
  assertMeshThread();
  platform::Bytes payload{kPublicNetworkKeyOpcode};
  payload.insert(payload.end(), key.begin(), key.end());
  payload.push_back(0);  // MSN
  if (auto sealed = DIZEncodePacket::cloakTheMaspPacket(payload)) DAVEDE::sharedInstance().sendMtl(*sealed, std::nullopt);
}

bool MeshServiceApi::resetDevice(uint16_t deviceId, const platform::Bytes& dhmKey) {
  assertMeshThread();
  // The same 6 random bytes go into the payload and are signed, so the device can check the
  // signature against what it receives.
  const platform::Bytes random = DIZUtils::generateRandomNumber(6);
  // The device id is written low byte first: id 0x0102 gives 0x02, 0x01.
  platform::Bytes payload{kResetOpcode, static_cast<uint8_t>(deviceId), static_cast<uint8_t>(deviceId >> 8)};
  payload.insert(payload.end(), random.begin(), random.end());
  // The DHM key is reversed before signing.
  const platform::Bytes signature = reversedHmacTail(DIZUtils::reverseData(dhmKey), random, 6);
  payload.insert(payload.end(), signature.begin(), signature.end());
  // When maspReset yields no packet, nothing is sent, yet true is still returned.
  if (auto sealed = DIZEncodePacket::maspReset(payload)) DAVEDE::sharedInstance().sendMtl(*sealed, std::nullopt);
  return true;
}

// Every argument is checked before anything is filed, and all faults are gathered into one 1003
// error. A 25-byte key with a 7-byte IV reports both entries. An empty pass phrase is reported
// before length is tried, so each key holds one message.
std::optional<int> MeshServiceApi::updateNetworkSecurity(uint16_t deviceId, const std::optional<platform::Bytes>& dhmKey,
                                                         const std::optional<std::string>& passPhrase,
                                                         const std::optional<platform::Bytes>& networkIv,
                                                         RekeyingSuccessBlock success, FailureBlock failure) {
  assertMeshThread();
  platform::Value::Map faults;
  if (dhmKey && (dhmKey->empty() || dhmKey->size() > kDhmKeyMaxLength))
    faults["dhmKey"] = "dhmKey length should be 24";
  if (networkIv && networkIv->size() != kNetworkIvLength) faults["networkIV"] = "networkIV should be 8 bytes";
  if (passPhrase && passPhrase->empty())
    faults["networkPassPhrase"] = "networkPassPhrase should not be nil or empty";
  else if (passPhrase && DIZMASP::isPassPhraseTooLong(*passPhrase))
    // Such a pass phrase would be hashed only in part: refused where it is set.
    faults["networkPassPhrase"] = "networkPassPhrase should be shorter than 252 bytes";
  if (!faults.empty()) {
    faults[kServiceMethodKey] = "updateNetworkSecurity";
    if (failure) failure(platform::Error(kMeshErrorDomain, kMeshErrorSecurityArguments, std::move(faults)));
    return std::nullopt;
  }
  auto& registry = DIZDeviceManager::sharedInstance();
  auto device = registry.getDeviceFromId(static_cast<long long>(deviceId));
  // The request id comes from the registry, not from the device. The blocks are filed under it
  // before the device is asked, so they are in place for its answer.
  const int requestId = registry.getMeshRequestId();
  auto& base = ZUZozevApi::sharedInstance();
  if (success) base.successBlocks()[requestId] = std::any(std::move(success));
  if (failure) base.failureBlocks()[requestId] = std::move(failure);
  // Absent arguments are sent as empty values: an empty key, an empty IV, or "". The key and IV
  // are byte-reversed first.
  device->updateNetworkSecurity(DIZUtils::reverseData(dhmKey.value_or(platform::Bytes{})), passPhrase.value_or(""),
                                DIZUtils::reverseData(networkIv.value_or(platform::Bytes{})), requestId);
  return requestId;
}

void MeshServiceApi::respondKeyIvStatus(uint16_t deviceId, const platform::Bytes& dhmKey,
                                        const platform::Bytes& signature) {
  assertMeshThread();
  // A short signature is refused with a log line only; no error reaches the caller.
  if (signature.size() < kKeyIvSignatureLength) {
    MESH_LOG("Key and IV status answer refused: the signature needs 12 bytes");
    return;
  }
  // A device the registry does not know gets a placeholder record, which
  // keeps the random of this answer.
  auto device = DIZDeviceManager::sharedInstance().getDeviceFromId(static_cast<long long>(deviceId));
  // A fresh 4-byte random is stored on the device record, then read back into the dictionary, so
  // the record keeps what was sent.
  device->setRnd1(DIZUtils::generateRandomNumber(4));
  // part(from) copies 4 bytes starting at from; the size check above keeps from+4 within the
  // signature for 0, 4 and 8.
  auto part = [&](size_t from) { return platform::Bytes(signature.begin() + from, signature.begin() + from + 4); };
  const platform::Value::Map dictionary{{DIZEncodePacket::kOpcode, kKeyIvStatusResponse},
                                        {DIZEncodePacket::kDeviceId, deviceId},
                                        {DIZEncodePacket::kRnd0, part(0)},
                                        {DIZEncodePacket::kRnd1, device->rnd1()},
                                        {DIZEncodePacket::kDHMKey, dhmKey},
                                        {DIZEncodePacket::kKeyStatus, part(4)},
                                        {DIZEncodePacket::kIVStatus, part(8)}};
  // Sent only when the encoder yields a packet; otherwise the answer ends silently.
  if (auto packet = DIZEncodePacket::packetForMASPSecurityWithDict(dictionary))
    DAVEDE::sharedInstance().sendMtl(*packet, std::nullopt);
}
