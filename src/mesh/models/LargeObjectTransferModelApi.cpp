/*
 * Builds and reads the large object transfer messages, on the Bluetooth bearer only.
 * announceRequest checks the version and writes the announcement's parameter fields in order. It
 * hashes them with serviceIdentity to get the identifier and signature it returns, then sends the
 * message once with the transport's TTL set to zero for that send. interestRequest sends an
 * eight-byte identifier. handleResponse tells an interest from an announcement by its first byte
 * and passes the decoded fields to every delegate. No request stores blocks or waits for a reply.
 */
#include "mesh/models/LargeObjectTransferModelApi.hpp"

#include <algorithm>

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "mesh/models/ModelError.hpp"
#include "platform/Crypto.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kAnnounce = 0x1A, kInterest = 0xEF30;
constexpr uint8_t kInterestFirstByte = 0xEF;
constexpr size_t kAnnouncementLength = 11;  // opcode and ten parameter bytes
constexpr size_t kServiceIdLength = 8;
}  // namespace

LargeObjectTransferModelApi& LargeObjectTransferModelApi::sharedInstance() {
  return platform::ResettableSingleton<LargeObjectTransferModelApi>::get();
}

LargeObjectServiceId LargeObjectTransferModelApi::serviceIdentity(platform::ByteView parameters) {
  platform::Bytes digest = platform::crypto::sha256(parameters);
  // The identifier is digest bytes 24 to 31 and the signature bytes 16 to 23. Clearing bit 7 of
  // the identifier's first byte mirrors what handleResponse does to a received interest.
  LargeObjectServiceId id{platform::Bytes(digest.begin() + 24, digest.begin() + 32),
                          platform::Bytes(digest.begin() + 16, digest.begin() + 24)};
  id.serviceId[0] &= 0x7F;
  return id;
}

std::optional<LargeObjectServiceId> LargeObjectTransferModelApi::announceRequest(
    uint16_t deviceId, unsigned companyCode, unsigned platformType, unsigned typeEncoding, unsigned imageType,
    unsigned size, const platform::Bytes& objectVersion, unsigned targetDestination, FailureBlock failure) {
  if (objectVersion.size() != 3) {
    if (failure)
      failure(platform::Error(kMeshErrorDomain, kModelErrorLargeObject,
                              {{"Large Object Transfer", "objectVersion should be 3 bytes of major, minor, revision"},
                               {"announceRequest", "announceRequest objectVersion"}}));
    return std::nullopt;
  }
  // A wrong version produces a failure call, but the cloud bearer produces none, only an empty
  // result.
  if (!onBluetooth()) return std::nullopt;
  // The catalogue's action row for 0x1A lays out other fields; a live
  // announcement is built here as devices read it.
  platform::Bytes message = createPacket(deviceId, kAnnounce, 1);
  DIZWrite::writeUint16(message, static_cast<uint16_t>(companyCode));
  DIZWrite::writeUint8(message, static_cast<uint8_t>(platformType));
  DIZWrite::writeUint8(message, static_cast<uint8_t>(typeEncoding));
  DIZWrite::writeUint8(message, static_cast<uint8_t>(imageType));
  DIZWrite::writeUint8(message, static_cast<uint8_t>(size));
  // Major takes the top 6 bits, minor bits 6 to 9 and revision the low 6. Version 1.2.3 packs to
  // 1155 (0x0483).
  auto packed = static_cast<uint16_t>((objectVersion[0] << 10) | ((objectVersion[1] << 6) & 0x3C0) |
                                      (objectVersion[2] & 0x3F));
  DIZWrite::writeUint16(message, packed);
  DIZWrite::writeUint16(message, static_cast<uint16_t>(targetDestination));
  // The hash covers the message from its fourth byte on, which is the parameter bytes written
  // above. handleResponse hashes a received announcement the same way, from p[1] on.
  LargeObjectServiceId id = serviceIdentity(platform::ByteView(message).subspan(3));
  DAVEDE& transport = DAVEDE::sharedInstance();
  uint8_t ttl = transport.ttlValue();
  // TTL is zeroed for this one transmit and restored right after, so later messages keep the
  // configured value.
  transport.setTtlValue(0);
  transmit(message, std::nullopt, false);
  transport.setTtlValue(ttl);
  return id;
}

platform::Bytes LargeObjectTransferModelApi::computeServiceUUID(const platform::Bytes& serviceId,
                                                                const platform::Bytes& signature) {
  platform::Bytes uuid = signature;
  uuid.insert(uuid.end(), serviceId.begin(), serviceId.end());
  return uuid;
}

void LargeObjectTransferModelApi::interestRequest(uint16_t deviceId, uint64_t serviceId) {
  if (!onBluetooth()) return;
  platform::Bytes message = createPacket(deviceId, kInterest, 2);
  // The identifier goes out most significant byte first: 0x0102030405060708 is sent as 01 02 03 04
  // 05 06 07 08.
  for (int shift = 56; shift >= 0; shift -= 8) message.push_back(static_cast<uint8_t>(serviceId >> shift));
  transmit(message, std::nullopt, false);
}

void LargeObjectTransferModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kInterestFirstByte) {
    if (p.size() != 2 + kServiceIdLength) return;
    // Bytes p[2] to p[9] are taken in reverse order: EF 30 a b c d e f g h gives h g f e d c b a.
    // Bit 7 of the new first byte is then cleared.
    platform::Bytes interest(p.rbegin(), p.rend() - 2);
    interest[0] &= 0x7F;
    forEachDelegate([&](LargeObjectTransferModelApiDelegate& d) { d.didGetInterest(deviceId, interest); });
    return;
  }
  // Any other first byte is read as an announcement of at least eleven bytes. Company and target
  // are little-endian.
  if (!longEnough(p, kAnnouncementLength)) return;
  auto company = static_cast<uint16_t>(p[1] | (p[2] << 8));
  auto packed = static_cast<uint16_t>(p[7] | (p[8] << 8));
  // This is the inverse of the packing in announceRequest: 1155 unpacks to 1, 2, 3.
  platform::Bytes version = {static_cast<uint8_t>(packed >> 10), static_cast<uint8_t>((packed >> 6) & 0x0F),
                             static_cast<uint8_t>(packed & 0x3F)};
  auto target = static_cast<uint16_t>(p[9] | (p[10] << 8));
  LargeObjectServiceId id = serviceIdentity(platform::ByteView(p).subspan(1));
  forEachDelegate([&](LargeObjectTransferModelApiDelegate& d) {
    d.didGetAnnouncement(deviceId, company, p[3], p[4], p[5], p[6], version, target, id);
  });
}
