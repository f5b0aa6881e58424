/*
 * Performs the P-192 key exchange with OpenSSL. Each thread builds one P192 object on first use,
 * holding the curve group, a BN_CTX and scratch numbers, and both computing methods go through its
 * multiply(). mathMakeKeyPair draws random scalars until one gives a public point, and
 * mathGetSharedSecret multiplies a peer point that setPeer() has validated. The two test methods
 * only read hex texts from MaspConstants, and secret values are wiped with OPENSSL_cleanse after
 * use.
 */
#include "mesh/core/ECMATH.hpp"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include <algorithm>

#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "platform/Crypto.hpp"

namespace {

constexpr int kLength = static_cast<int>(ECMATH::kNumberLength);
constexpr int kMaxDraws = 64;  // a draw is refused with probability about 2^-96

// The curve and reusable working numbers, one set per thread, made once.
class P192 {
 public:
  // Every resource is created even if an earlier one failed. ok_ is true only when all of them
  // exist and the order n and the prime p were read; multiply() refuses to work otherwise.
  P192()
      : group_(EC_GROUP_new_by_curve_name(NID_X9_62_prime192v1)),
        ctx_(BN_CTX_new()),
        point_(group_ ? EC_POINT_new(group_) : nullptr),
        result_(group_ ? EC_POINT_new(group_) : nullptr),
        order_(BN_new()),
        prime_(BN_new()),
        scalar_(BN_secure_new()),
        x_(BN_new()),
        y_(BN_new()) {
    ok_ = group_ && ctx_ && point_ && result_ && order_ && prime_ && scalar_ && x_ && y_ &&
          EC_GROUP_get_order(group_, order_, ctx_) == 1 &&
          EC_GROUP_get_curve(group_, prime_, nullptr, nullptr, ctx_) == 1;
  }
  ~P192() {
    BN_free(y_);
    BN_free(x_);
    BN_clear_free(scalar_);
    BN_free(prime_);
    BN_free(order_);
    EC_POINT_clear_free(result_);
    EC_POINT_free(point_);
    BN_CTX_free(ctx_);
    EC_GROUP_free(group_);
  }
  P192(const P192&) = delete;
  P192& operator=(const P192&) = delete;

  bool ok() const { return ok_; }
  const BIGNUM* order() const { return order_; }

  // result = scalar·G, or scalar·(peerX, peerY) when a peer point is given.
  // The scalar bytes are big-endian when `bigEndianScalar`, else little-endian.
  bool multiply(const uint8_t* scalar, bool bigEndianScalar, const uint8_t* peerX, const uint8_t* peerY,
                ECMATH::Number& outX, ECMATH::Number& outY) {
    if (!ok_) return false;
    // All 24 bytes are read, so the scalar can be anything from 0 to 2^192-1, including values at
    // or above n.
    const bool loaded = bigEndianScalar ? BN_bin2bn(scalar, kLength, scalar_) != nullptr
                                        : BN_lebin2bn(scalar, kLength, scalar_) != nullptr;
    if (!loaded) return false;
    int done = 0;
    if (peerX) {
      if (!setPeer(peerX, peerY)) return false;
      done = EC_POINT_mul(group_, result_, nullptr, point_, scalar_, ctx_);
    } else {
      done = EC_POINT_mul(group_, result_, scalar_, nullptr, nullptr, ctx_);
    }
    // The secret scalar is zeroed before any of the early returns below, so it does not stay in
    // the thread's object between calls.
    BN_zero(scalar_);
    // A scalar that is zero or a multiple of n gives the point at infinity, which has no affine
    // coordinates and is refused.
    if (done != 1 || EC_POINT_is_at_infinity(group_, result_)) return false;
    if (EC_POINT_get_affine_coordinates(group_, result_, x_, y_, ctx_) != 1) return false;
    // Coordinates are written little-endian and zero-padded, so x = 1 gives byte 01 followed by 23
    // zero bytes. outX is already written if outY fails, so a caller that must keep its outputs
    // unchanged passes scratch buffers.
    return BN_bn2lebinpad(x_, outX.data(), kLength) == kLength && BN_bn2lebinpad(y_, outY.data(), kLength) == kLength;
  }

 private:
  // The peer point must have both coordinates below p, lie on the curve and
  // not be the point at infinity.
  bool setPeer(const uint8_t* peerX, const uint8_t* peerY) {
    if (!BN_lebin2bn(peerX, kLength, x_) || !BN_lebin2bn(peerY, kLength, y_)) return false;
    // A 24-byte number can reach 2^192-1, which is above p, so unreduced coordinates are refused
    // before the point is built.
    if (BN_cmp(x_, prime_) >= 0 || BN_cmp(y_, prime_) >= 0) return false;
    if (EC_POINT_set_affine_coordinates(group_, point_, x_, y_, ctx_) != 1) return false;
    return EC_POINT_is_on_curve(group_, point_, ctx_) == 1 && !EC_POINT_is_at_infinity(group_, point_);
  }

  EC_GROUP* group_;
  BN_CTX* ctx_;
  EC_POINT* point_;
  EC_POINT* result_;
  BIGNUM* order_;
  BIGNUM* prime_;
  BIGNUM* scalar_;
  BIGNUM* x_;
  BIGNUM* y_;
  bool ok_ = false;
};

P192& curve() {
  // thread_local gives each thread its own group, context and scratch numbers, so calls on
  // different threads share no mutable state; each object lives until its thread ends.
  thread_local P192 instance;
  return instance;
}

// Reads one of the constants' hex texts into exactly `length` bytes.
bool readTestValue(const std::string& text, size_t length, platform::Bytes& out) {
  auto bytes = DIZUtils::hexstringToNSData(text);
  if (!bytes || bytes->size() != length) return false;
  out = std::move(*bytes);
  return true;
}

}  // namespace

bool ECMATH::mathMakeKeyPair(Number& privateKey, Number& publicX, Number& publicY) {
  P192& p192 = curve();
  if (!p192.ok()) return false;
  BIGNUM* value = BN_secure_new();
  if (!value) return false;
  bool made = false;
  Number buffer{};
  // The loop ends at the first success or after kMaxDraws draws. A short random read or a failed
  // conversion breaks out at once, and the call then returns false.
  for (int draw = 0; draw < kMaxDraws && !made; ++draw) {
    // The buffer's little-endian value, reduced below n by subtraction; zero
    // is drawn again.
    platform::Bytes random = platform::crypto::randomBytes(kNumberLength);
    if (random.size() != kNumberLength || !BN_lebin2bn(random.data(), kLength, value)) break;
    OPENSSL_cleanse(random.data(), random.size());
    while (BN_cmp(value, p192.order()) >= 0) BN_sub(value, value, p192.order());
    if (BN_is_zero(value) || BN_bn2lebinpad(value, buffer.data(), kLength) != kLength) continue;
    // The public key is the buffer read big-endian times G; a scalar that is
    // a multiple of n would give no public key and is drawn again.
    made = p192.multiply(buffer.data(), true, nullptr, nullptr, publicX, publicY);
  }
  BN_clear_free(value);
  if (made) privateKey = buffer;
  OPENSSL_cleanse(buffer.data(), buffer.size());
  return made;
}

bool ECMATH::mathGetSharedSecret(const Number& scalar, const Number& peerX, const Number& peerY, Number& sharedX,
                                 Number& sharedY) {
  Number x{};
  Number y{};
  // Here the scalar buffer is read little-endian, unlike in key generation, and setPeer() checks
  // the peer coordinates inside multiply().
  if (!curve().multiply(scalar.data(), false, peerX.data(), peerY.data(), x, y)) return false;
  // Results go through locals, so sharedX and sharedY change only when both coordinates succeeded;
  // the locals are then wiped.
  sharedX = x;
  sharedY = y;
  OPENSSL_cleanse(x.data(), x.size());
  OPENSSL_cleanse(y.data(), y.size());
  return true;
}

bool ECMATH::mathMakeTestKeyPair(platform::Bytes& privateKey, platform::Bytes& publicX, platform::Bytes& publicY) {
  const auto& constants = MaspConstants::sharedInstance();
  platform::Bytes d, x, y;
  // Each text must decode to exactly 24 bytes. If any does not, the call fails and none of the
  // outputs is written.
  if (!constants.isLoaded() || !readTestValue(constants.testPrivateKey(), kNumberLength, d) ||
      !readTestValue(constants.testPublicKeyX(), kNumberLength, x) ||
      !readTestValue(constants.testPublicKeyY(), kNumberLength, y))
    return false;
  privateKey = std::move(d);
  publicX = std::move(x);
  publicY = std::move(y);
  return true;
}

bool ECMATH::mathGetTestSharedSecret(const Number&, const Number&, const Number&, platform::Bytes& sharedX,
                                     platform::Bytes& sharedY) {
  const auto& constants = MaspConstants::sharedInstance();
  platform::Bytes x, y;
  if (!constants.isLoaded() || !readTestValue(constants.testSharedSecretX(), 16, x) ||
      !readTestValue(constants.testSharedSecretY(), 16, y))
    return false;
  sharedX = std::move(x);
  sharedY = std::move(y);
  return true;
}

void ECMATH::cleanse(std::initializer_list<Number*> numbers) {
  for (Number* n : numbers) OPENSSL_cleanse(n->data(), n->size());
}
