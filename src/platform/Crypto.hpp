#pragma once
// Thin wrappers over OpenSSL's EVP interface (the stand-in for CommonCrypto
// and the Security framework's random source). Pure functions; a failure of
// OpenSSL itself is reported as an empty optional.
#include <optional>

#include "platform/Bytes.hpp"

namespace platform::crypto {

Bytes sha1(ByteView data);
Bytes sha256(ByteView data);
Bytes sha512(ByteView data);
Bytes md5(ByteView data);
Bytes hmacSha256(ByteView key, ByteView data);

// One AES-128 block in ECB mode: key and block are 16 bytes each; nullopt
// otherwise.
std::optional<Bytes> aes128EcbEncryptBlock(ByteView key, ByteView block);
std::optional<Bytes> aes128EcbDecryptBlock(ByteView key, ByteView block);

// AES-CBC (key 16, 24 or 32 bytes; iv 16 bytes) with PKCS#7 padding.
std::optional<Bytes> aesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
// nullopt on a wrong key or iv size, bad padding or a length that is not a
// multiple of the block.
std::optional<Bytes> aesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

// AES-128-CCM: returns ciphertext followed by the tag of `tagLength` bytes.
std::optional<Bytes> aes128CcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, size_t tagLength);
// Takes ciphertext followed by the tag; nullopt when the tag does not verify.
std::optional<Bytes> aes128CcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView sealed, size_t tagLength);

// Bytes from the operating system's secure random source.
Bytes randomBytes(size_t count);

}  // namespace platform::crypto
