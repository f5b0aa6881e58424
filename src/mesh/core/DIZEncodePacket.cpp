/*
 * Builds the sealed association and re-keying packets. The packet builders check their inputs, lay
 * out opcode and fields in a byte vector and pass it to finish, which appends MSN 0 and hands it
 * to cloakTheMaspPacket; that cloaks the payload with DIZMASP::xorPayload and appends
 * DIZMASP::computeMac over the cloaked bytes. packetForMASPSecurityWithDict reads a loosely typed
 * dictionary and adds only the fields its opcode and the entries present allow, so a missing entry
 * shortens the packet instead of failing it. The mask and signature helpers give the re-keying
 * machine the values it sends and checks. maspIncrementMsn uncloaks a sealed packet, raises its
 * MSN and seals it again for resends.
 */
#include "mesh/core/DIZEncodePacket.hpp"

#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "mesh/core/ReversedHmacTail.hpp"

namespace {

using platform::ByteView;
using platform::Bytes;
using Map = platform::Value::Map;

constexpr size_t kHashLength = DIZMASP::kDeviceHashLength;
// A 48-byte public key travels as six 8-byte parts, numbered 0 to 5.
constexpr size_t kPublicKeyLength = 48;
constexpr size_t kKeyPartLength = 8;
constexpr size_t kValueLength = 8;  // confirmation values and randoms
// MSN of a freshly built packet; maspIncrementMsn raises it for resends.
constexpr uint8_t kNewMsn = 0;

enum MaspOpcode : uint8_t {
  kOpDeviceAppearance = 0,
  kOpDeviceIdentification = 1,
  kOpAssociationRequest = 2,
  kOpAssociationResponse = 3,
  kOpPublicKeyRequest = 4,
  kOpPublicKeyResponse = 5,
  kOpConfirmationRequest = 6,
  kOpConfirmationResponse = 7,
  kOpRandomRequest = 8,
  kOpRandomResponse = 9,
  kOpIdDistribution = 10,
  kOpIdAck = 11,
  kOpKeyDistribution = 12,
  kOpNetworkKeyAck = 13,
  kOpAttractAttention = 15,
  kOpKeyIvStatusRequest = 16,
  kOpKeyIvStatusResponse = 17,
  kOpNetworkIvDistribution = 18,
  kOpNetworkKeyPart = 19,
  kOpCommit = 21,
};

void append(Bytes& to, ByteView bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Copies the last byte first: a hash 0A 0B 0C 0D is written as 0D 0C 0B 0A.
void appendReversed(Bytes& to, ByteView bytes) { to.insert(to.end(), bytes.rbegin(), bytes.rend()); }

// opcode · H, or nullopt unless the device hash has 4 bytes.
std::optional<Bytes> start(uint8_t opcode, ByteView deviceHash) {
  if (deviceHash.size() != kHashLength) return std::nullopt;
  Bytes payload{opcode};
  appendReversed(payload, deviceHash);
  return payload;
}

// Takes the payload by value and appends the MSN as its last byte before sealing; a sealing
// failure comes back as nullopt.
std::optional<Bytes> finish(Bytes payload) {
  payload.push_back(kNewMsn);
  return DIZEncodePacket::cloakTheMaspPacket(payload);
}

// With a 4-byte hash, the payload before sealing is 1 + 4 + 8 + 1 = 14 bytes.
std::optional<Bytes> hashAndValue(uint8_t opcode, ByteView deviceHash, ByteView value) {
  auto payload = start(opcode, deviceHash);
  if (!payload || value.size() != kValueLength) return std::nullopt;
  append(*payload, value);
  return finish(std::move(*payload));
}

std::optional<Bytes> hashPartAndSlice(uint8_t opcode, ByteView deviceHash, ByteView source, uint8_t part) {
  auto payload = start(opcode, deviceHash);
  // Rejects a source that is not whole 8-byte parts, and any part past its end: a 48-byte key
  // allows parts 0-5 and a 16-byte key allows 0-1, so part 6 of a public key fails.
  if (!payload || source.size() % kKeyPartLength != 0 || part >= source.size() / kKeyPartLength)
    return std::nullopt;
  payload->push_back(part);
  append(*payload, source.subspan(part * kKeyPartLength, kKeyPartLength));
  return finish(std::move(*payload));
}

// A number entry of a dictionary (integer, real or boolean), read as the
// little-endian writer reads a number's unsigned value.
std::optional<uint64_t> numberAt(const Map& dictionary, const char* key) {
  // Anything other than a number or boolean counts as absent. Byte i of what the writer produced
  // is shifted left by 8·i, so only the bytes actually written reach the value.
  auto it = dictionary.find(key);
  if (it == dictionary.end() || !(it->second.isNumber() || it->second.isBool())) return std::nullopt;
  Bytes low;
  DIZWrite::appendNSNumber(low, it->second, 8);
  uint64_t value = 0;
  for (size_t i = 0; i < low.size(); ++i) value |= static_cast<uint64_t>(low[i]) << (8 * i);
  return value;
}

// A data entry of a dictionary; an entry of another kind counts as absent.
const Bytes* dataAt(const Map& dictionary, const char* key) {
  auto it = dictionary.find(key);
  return it == dictionary.end() ? nullptr : it->second.asBytes();
}

// An absent entry becomes an empty view, so it adds nothing to an HMAC input.
ByteView viewOf(const Bytes* bytes) { return bytes ? ByteView(*bytes) : ByteView(); }

// Example: 0x0102 gives 02 01.
Bytes deviceIdBytes(uint64_t deviceId) {
  Bytes out;
  DIZWrite::appendNSUInteger(out, deviceId, 2);
  return out;
}

}  // namespace

std::optional<Bytes> DIZEncodePacket::maspAssociationRequestPacket(uint8_t authorisationCodeFlag,
                                                                   ByteView deviceHash) {
  auto payload = start(kOpAssociationRequest, deviceHash);
  if (!payload) return std::nullopt;
  payload->push_back(authorisationCodeFlag);
  DIZWrite::writeUint64(*payload, 1);
  return finish(std::move(*payload));
}

std::optional<Bytes> DIZEncodePacket::maspAssociationResponse(ByteView deviceHash, uint8_t algorithm) {
  Bytes payload{kOpAssociationResponse};
  appendReversed(payload, deviceHash);
  payload.push_back(algorithm);
  return finish(std::move(payload));
}

std::optional<Bytes> DIZEncodePacket::maspPublicKeyRequestPacket(ByteView deviceHash, ByteView publicKey,
                                                                 uint8_t part) {
  if (publicKey.size() != kPublicKeyLength) return std::nullopt;
  return hashPartAndSlice(kOpPublicKeyRequest, deviceHash, publicKey, part);
}

std::optional<Bytes> DIZEncodePacket::maspPublicKeyResponsePacket(ByteView deviceHash, ByteView publicKey,
                                                                  uint8_t part) {
  if (publicKey.size() != kPublicKeyLength) return std::nullopt;
  return hashPartAndSlice(kOpPublicKeyResponse, deviceHash, publicKey, part);
}

std::optional<Bytes> DIZEncodePacket::maspConfirmationRequest(ByteView deviceHash, ByteView value) {
  return hashAndValue(kOpConfirmationRequest, deviceHash, value);
}

std::optional<Bytes> DIZEncodePacket::maspConfirmationResponse(ByteView deviceHash, ByteView value) {
  return hashAndValue(kOpConfirmationResponse, deviceHash, value);
}

std::optional<Bytes> DIZEncodePacket::maspRandomRequest(ByteView deviceHash, ByteView random) {
  return hashAndValue(kOpRandomRequest, deviceHash, random);
}

std::optional<Bytes> DIZEncodePacket::maspRandomResponse(ByteView deviceHash, ByteView random) {
  return hashAndValue(kOpRandomResponse, deviceHash, random);
}

std::optional<Bytes> DIZEncodePacket::maspIdDistribution(ByteView deviceHash, uint16_t deviceId, ByteView key) {
  auto payload = start(kOpIdDistribution, deviceHash);
  if (!payload) return std::nullopt;
  // The mask comes from DIZMASP::encryptedDeviceIdGeneration with the reversed key;
  // extractDeviceId runs the same function on a received masked id to recover it.
  append(*payload, DIZMASP::encryptedDeviceIdGeneration(deviceId, DIZUtils::reverseData(key)));
  return finish(std::move(*payload));
}

std::optional<Bytes> DIZEncodePacket::maspIdAck(ByteView deviceHash) {
  auto payload = start(kOpIdAck, deviceHash);
  if (!payload) return std::nullopt;
  return finish(std::move(*payload));
}

std::optional<Bytes> DIZEncodePacket::maspKeyDistribution(ByteView deviceHash, ByteView encryptedNetworkKey,
                                                          uint8_t part) {
  if (encryptedNetworkKey.size() != DIZMASP::kNetworkKeyLength) return std::nullopt;
  return hashPartAndSlice(kOpKeyDistribution, deviceHash, encryptedNetworkKey, part);
}

std::optional<Bytes> DIZEncodePacket::maspNetworkKeyAck(ByteView deviceHash, uint8_t part) {
  auto payload = start(kOpNetworkKeyAck, deviceHash);
  if (!payload) return std::nullopt;
  payload->push_back(part);
  return finish(std::move(*payload));
}

std::optional<Bytes> DIZEncodePacket::maspAttractAttention(ByteView deviceHash, const platform::Value& state,
                                                           const platform::Value& duration) {
  auto payload = start(kOpAttractAttention, deviceHash);
  const bool haveState = state.isNumber() || state.isBool();
  const bool haveDuration = duration.isNumber() || duration.isBool();
  if (!payload || !haveState || !haveDuration) return std::nullopt;
  // The state position always carries 1 (attention on).
  payload->push_back(1);
  DIZWrite::appendNSNumber(*payload, duration, 2);
  return finish(std::move(*payload));
}

std::optional<Bytes> DIZEncodePacket::maspDeviceIdentification(ByteView uuid) {
  if (uuid.size() != 16) return std::nullopt;
  Bytes payload{kOpDeviceIdentification};
  append(payload, uuid);
  return finish(std::move(payload));
}

std::optional<Bytes> DIZEncodePacket::maspDeviceAppearance(ByteView deviceHash, uint32_t appearance,
                                                           ByteView shortName) {
  if (shortName.size() != 9) return std::nullopt;
  Bytes payload{kOpDeviceAppearance};
  appendReversed(payload, deviceHash);
  // Appearance takes 3 bytes; with a 4-byte hash the payload before sealing is 1 + 4 + 3 + 9 + 1 =
  // 18 bytes.
  DIZWrite::writeUint24(payload, appearance);
  append(payload, shortName);
  return finish(std::move(payload));
}

std::optional<Bytes> DIZEncodePacket::maspKeyIVStatus(uint16_t deviceId, ByteView dhmKey, ByteView networkKeyHash,
                                                      ByteView networkIv) {
  // Layout: opcode, device id (2 bytes), network identifier for R (2, as
  // networkIdentifierHMACWithDHMKey gives it), R reversed (4), a 4-byte tail over R and the key
  // hash, a 4-byte tail over IV and R, then the MSN: 18 bytes before sealing. Unlike the
  // dictionary form, R is reversed here and the IV is not.
  const Bytes r = DIZUtils::generateRandomNumber(4);
  Bytes payload{kOpKeyIvStatusRequest};
  DIZWrite::writeUint16(payload, deviceId);
  append(payload, reversedHmacTail(r, dhmKey, 2));
  appendReversed(payload, r);
  Bytes keyData(r);
  append(keyData, networkKeyHash);
  append(payload, reversedHmacTail(dhmKey, keyData, 4));
  Bytes ivData(networkIv.begin(), networkIv.end());
  append(ivData, r);
  append(payload, reversedHmacTail(dhmKey, ivData, 4));
  return finish(std::move(payload));
}

std::optional<Bytes> DIZEncodePacket::packetForMASPSecurityWithDict(const Map& dictionary) {
  const auto opcode = numberAt(dictionary, kOpcode);
  if (!opcode) return cloakTheMaspPacket({});
  const auto code = static_cast<uint8_t>(*opcode);
  const auto deviceId = numberAt(dictionary, kDeviceId);
  const Bytes* networkId = dataAt(dictionary, kNetworkId);
  const Bytes* rnd0 = dataAt(dictionary, kRnd0);
  const Bytes* rnd1 = dataAt(dictionary, kRnd1);
  const Bytes* dhm = dataAt(dictionary, kDHMKey);
  const Bytes* networkKey = dataAt(dictionary, kNetworkKey);
  const Bytes* networkIv = dataAt(dictionary, kNetworkIV);
  const Bytes* keyStatus = dataAt(dictionary, kKeyStatus);
  const Bytes* ivStatus = dataAt(dictionary, kIVStatus);
  const auto partNumber = numberAt(dictionary, kNKPartNumber);
  const Bytes* keyPart = dataAt(dictionary, kNetworkKeyPart);
  const ByteView dhmKey = viewOf(dhm);

  Bytes payload{code};
  // The device id is written only when present; a missing one shortens the packet rather than
  // failing it.
  if (deviceId) append(payload, deviceIdBytes(*deviceId));
  // An explicit network id wins. Otherwise one is derived from rnd0 and the DHM key, and if either
  // is missing none is written.
  if (networkId) {
    append(payload, *networkId);
  } else if (rnd0 && dhm) {
    append(payload, networkIdentifierHMACWithDHMKey(*dhm, *rnd0));
  }
  if (code == kOpKeyIvStatusResponse && deviceId && rnd0) {
    Bytes data = deviceIdBytes(*deviceId);
    append(data, *rnd0);
    append(payload, reversedHmacTail(dhmKey, data, 6));
  }
  // Trace for the state-1 request carrying key and IV: 1 opcode + 2 id + 2 network id + 4 rnd0 + 4
  // key tail + 4 IV tail + 1 MSN = 18 bytes. Key and IV enter only the HMAC inputs.
  if (code == kOpKeyIvStatusRequest) {
    if (rnd0) append(payload, *rnd0);
    if (networkKey && rnd0) {
      Bytes data(*rnd0);
      append(data, *networkKey);
      append(payload, reversedHmacTail(dhmKey, data, 4));
    }
    if (networkIv && rnd0) {
      Bytes data;
      appendReversed(data, *networkIv);
      append(data, *rnd0);
      append(payload, reversedHmacTail(dhmKey, data, 4));
    }
  }
  if (code == kOpKeyIvStatusResponse) {
    if (rnd1) appendReversed(payload, *rnd1);
    // Only the presence of the network hash entry is checked; its value is never read.
    if (dictionary.contains(kNetworkHash) && keyStatus && ivStatus) {
      Bytes data(*keyStatus);
      append(data, *ivStatus);
      append(data, viewOf(rnd1));
      append(payload, reversedHmacTail(dhmKey, data, 6));
    }
  }
  // The re-keying machine stores each part byte-reversed, and it is reversed again here, so masked
  // bytes m0..m7 go out as m0..m7. The payload is 1 + 2 + 2 + 1 + 8 + 1 = 15 bytes.
  if (code == kOpNetworkKeyPart && partNumber && keyPart) {
    payload.push_back(static_cast<uint8_t>(*partNumber));
    appendReversed(payload, *keyPart);
  }
  // The IV is appended as given; the re-keying machine passes the mask from
  // createXORForNkIVWithDictionary.
  if (code == kOpNetworkIvDistribution && networkIv) append(payload, *networkIv);
  // Signature input: device id, key, reversed IV, rnd0, rnd1, where an absent IV or rnd1 adds
  // nothing. The device's commit confirmation is checked against a different order.
  if (code == kOpCommit && deviceId && networkKey && rnd0) {
    Bytes data = deviceIdBytes(*deviceId);
    append(data, *networkKey);
    appendReversed(data, viewOf(networkIv));
    append(data, *rnd0);
    append(data, viewOf(rnd1));
    append(payload, reversedHmacTail(dhmKey, data, 6));
  }
  return finish(std::move(payload));
}

// Unlike finish, this changes the caller's vector, which keeps the appended MSN after the call.
std::optional<Bytes> DIZEncodePacket::maspReset(Bytes& payload) {
  payload.push_back(kNewMsn);
  return cloakTheMaspPacket(payload);
}

// The MAC is computed over the cloaked bytes, not the plain payload.
std::optional<Bytes> DIZEncodePacket::cloakTheMaspPacket(ByteView payload) {
  auto cloaked = DIZMASP::xorPayload(payload);
  if (!cloaked) return std::nullopt;
  auto mac = DIZMASP::computeMac(*cloaked);
  if (!mac) return std::nullopt;
  append(*cloaked, *mac);
  return cloaked;
}

// Uncloaking the whole packet, MAC included, leaves the MSN just before the MAC bytes; those are
// cut off and a new MAC is made. With an 8-byte MAC and 20 sealed bytes, the MSN sits at index 11,
// and 255 wraps to 0.
std::optional<Bytes> DIZEncodePacket::maspIncrementMsn(ByteView sealed) {
  if (sealed.size() < DIZMASP::kMacLength + 1) return std::nullopt;
  auto plain = DIZMASP::xorPayload(sealed);
  if (!plain) return std::nullopt;
  const size_t msnAt = sealed.size() - DIZMASP::kMacLength - 1;
  const auto msn = static_cast<uint8_t>((*plain)[msnAt] + 1);
  plain->resize(msnAt);
  plain->push_back(msn);
  return cloakTheMaspPacket(*plain);
}

// A network key entry wins over an IV entry. Key: the key XOR a 16-byte tail of HMAC(DHM key, rnd0
// · rnd1). IV: the reversed IV XOR an 8-byte tail of HMAC(DHM key, rnd1 · rnd0), with the randoms
// in the opposite order. Wrong lengths give nullopt.
std::optional<Bytes> DIZEncodePacket::createXORForNkIVWithDictionary(const Map& dictionary) {
  const Bytes* dhm = dataAt(dictionary, kXorDHMKey);
  const Bytes* rnd0 = dataAt(dictionary, kXorRnd0);
  const Bytes* rnd1 = dataAt(dictionary, kXorRnd1);
  if (!dhm || !rnd0 || !rnd1) return std::nullopt;
  if (const Bytes* networkKey = dataAt(dictionary, kXorNetworkKey)) {
    if (networkKey->size() != DIZMASP::kNetworkKeyLength) return std::nullopt;
    Bytes data(*rnd0);
    append(data, *rnd1);
    return DIZMASP::xorBuffers(*networkKey, reversedHmacTail(*dhm, data, DIZMASP::kNetworkKeyLength));
  }
  if (const Bytes* networkIv = dataAt(dictionary, kXorNetworkIV)) {
    if (networkIv->size() != 8) return std::nullopt;
    Bytes data(*rnd1);
    append(data, *rnd0);
    return DIZMASP::xorBuffers(DIZUtils::reverseData(*networkIv), reversedHmacTail(*dhm, data, 8));
  }
  return std::nullopt;
}

std::optional<Bytes> DIZEncodePacket::responseSignatureFromDictionary(const Map& dictionary) {
  const auto keyMatch = numberAt(dictionary, kSignatureKeyMatchFlag);
  const auto ivMatch = numberAt(dictionary, kSignatureIVMatchFlag);
  const Bytes* rnd = dataAt(dictionary, kSignatureRnd);
  const Bytes* dhm = dataAt(dictionary, kSignatureDHMKey);
  if (!keyMatch || !ivMatch || !rnd || !dhm) return std::nullopt;
  // Signature input: key flag, IV flag, random. The re-keying machine tries each flag pair against
  // a received signature.
  Bytes data{static_cast<uint8_t>(*keyMatch), static_cast<uint8_t>(*ivMatch)};
  append(data, *rnd);
  return reversedHmacTail(*dhm, data, 6);
}

Bytes DIZEncodePacket::networkIdentifierHMACWithDHMKey(ByteView dhmKey, ByteView rnd0) {
  // The random is the HMAC key and the DHM key is the data, the reverse of the argument order.
  return reversedHmacTail(rnd0, dhmKey, 2);
}

std::optional<uint16_t> DIZEncodePacket::extractDeviceId(ByteView data, ByteView sharedSecretX) {
  if (data.size() < 2) return std::nullopt;
  // Only the first 2 bytes are read, low byte first; any further bytes are ignored.
  const auto masked = static_cast<uint16_t>(data[0] | data[1] << 8);
  const Bytes plain = DIZMASP::encryptedDeviceIdGeneration(masked, DIZUtils::reverseData(sharedSecretX));
  return static_cast<uint16_t>(plain[0] | plain[1] << 8);
}

Bytes DIZEncodePacket::createPayloadHeader(uint64_t number) {
  Bytes out;
  DIZWrite::appendNSUInteger(out, number, 2);
  return out;
}
