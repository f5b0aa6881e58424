#pragma once
// Builders of every outgoing association (MASP) packet, and the signatures
// and masks of the re-keying packets.
//
// Each builder lays out opcode · fields · MSN (0 in a new packet) and seals
// it: the payload is cloaked and followed by its 8-byte MAC (see DIZMASP);
// the transport appends the TTL byte. A builder whose inputs cannot make its
// fields returns nullopt and seals nothing; so does every builder when the
// association constants cannot be read. In the fields, H is the 4-byte device
// hash in reversed byte order, device ids are 2 bytes low byte first.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class DIZEncodePacket {
 public:
  // Keys of the security dictionary (packetForMASPSecurityWithDict).
  static constexpr const char* kOpcode = "MASPPacketOpcode";
  static constexpr const char* kDeviceId = "MASPPacketDeviceId";
  static constexpr const char* kNetworkId = "MASPPacketNetworkId";
  static constexpr const char* kRnd0 = "MASPPacketRnd0";
  static constexpr const char* kRnd1 = "MASPPacketRnd1";
  static constexpr const char* kDHMKey = "MASPPacketDHMKey";
  static constexpr const char* kNetworkKey = "MASPPacketNetworkKey";
  static constexpr const char* kNetworkIV = "MASPPacketNetworkIV";
  static constexpr const char* kNetworkHash = "MASPPacketNetworkHash";
  static constexpr const char* kKeyStatus = "MASPPacketKeyStatus";
  static constexpr const char* kIVStatus = "MASPPacketIVStatus";
  static constexpr const char* kNKPartNumber = "MASPPacketNKPartNumber";
  static constexpr const char* kNetworkKeyPart = "MASPPacketNetworkKeyPart";
  // Keys of the distribution dictionary (createXORForNkIVWithDictionary).
  static constexpr const char* kXorDHMKey = "MASPDistributionXORDHMKey";
  static constexpr const char* kXorRnd0 = "MASPDistributionXORRnd0";
  static constexpr const char* kXorRnd1 = "MASPDistributionXORRnd1";
  static constexpr const char* kXorNetworkKey = "MASPDistributionXORNetworkKey";
  static constexpr const char* kXorNetworkIV = "MASPDistributionXORNetworkIV";
  // Keys of the signature dictionary (responseSignatureFromDictionary).
  static constexpr const char* kSignatureKeyMatchFlag = "MASPKIVStatusSignatureKeyMatchFlag";
  static constexpr const char* kSignatureIVMatchFlag = "MASPKIVStatusSignatureIVMatchFlag";
  static constexpr const char* kSignatureRnd = "MASPKIVStatusSignatureRnd";
  static constexpr const char* kSignatureDHMKey = "MASPKIVStatusSignatureDHMKey";

  // Opcode 2: H · flag · 01 00 00 00 00 00 00 00 · MSN (15 bytes, 23 sealed).
  static std::optional<platform::Bytes> maspAssociationRequestPacket(uint8_t authorisationCodeFlag,
                                                                     platform::ByteView deviceHash);
  // Opcode 3: H · algorithm · MSN.
  static std::optional<platform::Bytes> maspAssociationResponse(platform::ByteView deviceHash, uint8_t algorithm);
  // Opcodes 4 and 5: H · part (0 to 5) · bytes 8·part to 8·part+7 of the
  // 48-byte public key · MSN.
  static std::optional<platform::Bytes> maspPublicKeyRequestPacket(platform::ByteView deviceHash,
                                                                   platform::ByteView publicKey, uint8_t part);
  static std::optional<platform::Bytes> maspPublicKeyResponsePacket(platform::ByteView deviceHash,
                                                                    platform::ByteView publicKey, uint8_t part);
  // Opcodes 6 and 7: H · the 8-byte confirmation value as given · MSN.
  static std::optional<platform::Bytes> maspConfirmationRequest(platform::ByteView deviceHash, platform::ByteView value);
  static std::optional<platform::Bytes> maspConfirmationResponse(platform::ByteView deviceHash,
                                                                 platform::ByteView value);
  // Opcodes 8 and 9: H · the 8-byte random as given · MSN.
  static std::optional<platform::Bytes> maspRandomRequest(platform::ByteView deviceHash, platform::ByteView random);
  static std::optional<platform::Bytes> maspRandomResponse(platform::ByteView deviceHash, platform::ByteView random);
  // Opcode 10: H · the device id masked under the byte-reversed `key` (the
  // shared secret X as the provisioner stores it) · MSN.
  static std::optional<platform::Bytes> maspIdDistribution(platform::ByteView deviceHash, uint16_t deviceId,
                                                           platform::ByteView key);
  // Opcode 11: H · MSN.
  static std::optional<platform::Bytes> maspIdAck(platform::ByteView deviceHash);
  // Opcode 12: H · part (0 or 1) · bytes 8·part to 8·part+7 of the 16-byte
  // encrypted network key · MSN.
  static std::optional<platform::Bytes> maspKeyDistribution(platform::ByteView deviceHash,
                                                            platform::ByteView encryptedNetworkKey, uint8_t part);
  // Opcode 13: H · part · MSN.
  static std::optional<platform::Bytes> maspNetworkKeyAck(platform::ByteView deviceHash, uint8_t part);
  // Opcode 15: H · 1 · the duration's low 16 bits · MSN. The state must be a
  // number but does not reach the packet; nullopt when either is missing.
  static std::optional<platform::Bytes> maspAttractAttention(platform::ByteView deviceHash,
                                                             const platform::Value& state,
                                                             const platform::Value& duration);
  // Opcode 1: the 16 UUID bytes in the order given · MSN.
  static std::optional<platform::Bytes> maspDeviceIdentification(platform::ByteView uuid);
  // Opcode 0: H · appearance (3 bytes) · the 9-byte short name · MSN.
  static std::optional<platform::Bytes> maspDeviceAppearance(platform::ByteView deviceHash, uint32_t appearance,
                                                             platform::ByteView shortName);
  // Opcode 16, second form, with a fresh 4-byte random R.
  static std::optional<platform::Bytes> maspKeyIVStatus(uint16_t deviceId, platform::ByteView dhmKey,
                                                        platform::ByteView networkKeyHash,
                                                        platform::ByteView networkIv);
  // Opcodes 16 to 21 from a security dictionary (keys above). Without a
  // numeric opcode the result is the seal of an empty payload.
  static std::optional<platform::Bytes> packetForMASPSecurityWithDict(const platform::Value::Map& dictionary);
  // Appends the MSN 0 to `payload` in place and seals it.
  static std::optional<platform::Bytes> maspReset(platform::Bytes& payload);
  // The payload cloaked, followed by its MAC.
  static std::optional<platform::Bytes> cloakTheMaspPacket(platform::ByteView payload);
  // The sealed packet with its MSN raised by 1 (mod 256) and sealed again.
  // nullopt for fewer than 9 bytes.
  static std::optional<platform::Bytes> maspIncrementMsn(platform::ByteView sealed);
  // The masked network key (16 bytes) or masked network IV (8 bytes), or
  // nullopt when the dictionary holds neither set of inputs.
  static std::optional<platform::Bytes> createXORForNkIVWithDictionary(const platform::Value::Map& dictionary);
  // The 6-byte key/IV status response signature; nullopt when an entry is missing.
  static std::optional<platform::Bytes> responseSignatureFromDictionary(const platform::Value::Map& dictionary);
  // Reversed tail 2 of HMAC(key = rnd0, data = DHM key).
  static platform::Bytes networkIdentifierHMACWithDHMKey(platform::ByteView dhmKey, platform::ByteView rnd0);
  // The device id masked in the first 2 bytes of `data`, unmasked with the
  // byte-reversed shared secret X; nullopt for fewer than 2 bytes.
  static std::optional<uint16_t> extractDeviceId(platform::ByteView data, platform::ByteView sharedSecretX);
  // The number's low 16 bits, low byte first.
  static platform::Bytes createPayloadHeader(uint64_t number);
};
