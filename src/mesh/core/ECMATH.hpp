#pragma once
// Elliptic-curve Diffie-Hellman on NIST P-192 (secp192r1) for association.
//
// Every number handed in or out is a 24-byte buffer holding the number
// little-endian. A private-key buffer's little-endian value lies in 1..n-1;
// the scalar that multiplies the generator is that buffer read big-endian
// (it may exceed n). The association hands mathGetSharedSecret the private
// buffer byte-reversed, so both sides multiply by the same scalars and agree
// on the shared point, whose big-endian X is the device's DHM key.
//
// The peer's point is validated (coordinates below p, on the curve, not the
// point at infinity) and a result at infinity is refused: the exchange then
// fails and leaves the output buffers as they were.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/Bytes.hpp"

class ECMATH {
 public:
  static constexpr size_t kNumberLength = 24;
  using Number = std::array<uint8_t, kNumberLength>;

  // The buffer in reverse byte order (little-endian <-> big-endian).
  static Number reversed(const Number& n) {
    Number r{};
    for (size_t i = 0; i < kNumberLength; ++i) r[i] = n[kNumberLength - 1 - i];
    return r;
  }
  // The 24 bytes from `offset` on; the caller checks the length.
  static Number numberAt(platform::ByteView bytes, size_t offset) {
    Number n{};
    for (size_t i = 0; i < kNumberLength; ++i) n[i] = bytes[offset + i];
    return n;
  }

  // Overwrites the buffers with zeros in a way the compiler keeps.
  static void cleanse(std::initializer_list<Number*> numbers);

  // Draws a private key from the secure random source and writes it with its
  // public key. False only when the arithmetic fails.
  static bool mathMakeKeyPair(Number& privateKey, Number& publicX, Number& publicY);
  // Writes the affine point scalar·(peerX, peerY). False, outputs untouched,
  // when the peer point is not a valid curve point or the product is the
  // point at infinity.
  static bool mathGetSharedSecret(const Number& scalar, const Number& peerX, const Number& peerY, Number& sharedX,
                                  Number& sharedY);
  // The fixed test key pair of the association constants (24 bytes each),
  // instead of a computed one. False when the constants hold none.
  static bool mathMakeTestKeyPair(platform::Bytes& privateKey, platform::Bytes& publicX, platform::Bytes& publicY);
  // The fixed pair of 16-byte test values in place of a shared point; the
  // inputs are ignored. False when the constants hold none.
  static bool mathGetTestSharedSecret(const Number& scalar, const Number& peerX, const Number& peerY,
                                      platform::Bytes& sharedX, platform::Bytes& sharedY);
};
