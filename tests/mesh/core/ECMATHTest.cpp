// P-192 key exchange in the byte orders association uses.
#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <algorithm>

#include "MeshVectors.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/ECMATH.hpp"

using mesh_test::hex;
using platform::Bytes;
using Number = ECMATH::Number;

namespace {

// A size mismatch is reported as a test failure. Only the shorter length is copied, so a bad
// vector cannot overrun the array, and any bytes not filled stay zero.
Number number(const Bytes& bytes) {
  Number n{};
  EXPECT_EQ(bytes.size(), n.size());
  std::copy_n(bytes.begin(), std::min(bytes.size(), n.size()), n.begin());
  return n;
}

// The stored private keys are read big-endian. Reversing one gives the little-endian scalar that
// mathGetSharedSecret takes, as the scalar-one case below shows.
Number reversed(const Number& n) {
  Number r = n;
  std::reverse(r.begin(), r.end());
  return r;
}

Bytes bytes(const Number& n) { return Bytes(n.begin(), n.end()); }

// y² = x³ − 3x + b (mod p) with P-192's published p and b, numbers little-endian.
bool onCurve(const Number& x, const Number& y) {
  // Coordinates are loaded little-endian with BN_lebin2bn, and both sides of the equation are
  // reduced mod p. Each coordinate must also be below p, so an unreduced encoding does not pass.
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM *p = nullptr, *b = nullptr;
  BN_hex2bn(&p, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFFFFFFFFFFFF");
  BN_hex2bn(&b, "64210519E59C80E70FA7E9AB72243049FEB8DEECC146B9B1");
  BIGNUM* bx = BN_lebin2bn(x.data(), 24, nullptr);
  BIGNUM* by = BN_lebin2bn(y.data(), 24, nullptr);
  BIGNUM* lhs = BN_new();
  BIGNUM* rhs = BN_new();
  BIGNUM* t = BN_new();
  BN_mod_sqr(lhs, by, p, ctx);
  BN_mod_sqr(t, bx, p, ctx);
  BN_mod_mul(rhs, t, bx, p, ctx);  // x³
  BN_set_word(t, 3);
  BN_mod_mul(t, t, bx, p, ctx);    // 3x
  BN_mod_sub(rhs, rhs, t, p, ctx);
  BN_mod_add(rhs, rhs, b, p, ctx);
  const bool ok = BN_cmp(lhs, rhs) == 0 && BN_cmp(bx, p) < 0 && BN_cmp(by, p) < 0;
  // The result is held in ok first, so all seven numbers and the context can be freed before
  // returning.
  for (BIGNUM* n : {p, b, bx, by, lhs, rhs, t}) BN_free(n);
  BN_CTX_free(ctx);
  return ok;
}

// Compares little-endian numbers.
bool lessThan(const Number& a, const Number& b) {
  // Reverse iterators compare from the most significant byte. For example, little-endian {0x00,
  // 0x01} is 0x0100 and counts as larger than {0xFF, 0x00}, which is 0x00FF.
  return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

class ECMATHTest : public mesh_test::MeshVectorTest {
 protected:
  // Every vector in this file lives under the ecdh key of the shared vector file that
  // MeshVectorTest::v() returns.
  const platform::Json& ec() const { return v()["ecdh"]; }
  Number g(const char* coordinate) const { return number(hex(ec()["generator"][coordinate])); }
};

TEST_F(ECMATHTest, PublicKeysAreTheBufferReadBigEndianTimesG) {
  for (const auto& pair : ec()["pairs"]) {
    const Number privateKey = number(hex(pair["private"]));
    Number x{}, y{};
    // The key is multiplied by the generator. scalarAboveOrder is printed on failure to mark
    // vectors whose scalar exceeds the group order.
    ASSERT_TRUE(ECMATH::mathGetSharedSecret(reversed(privateKey), g("x"), g("y"), x, y));
    EXPECT_EQ(bytes(x), hex(pair["publicX"])) << "scalar above n: " << pair["scalarAboveOrder"];
    EXPECT_EQ(bytes(y), hex(pair["publicY"]));
    // On the air the key is Y · X, the reversal of the big-endian x · y.
    Bytes air(48);
    // The 48 on-air bytes are Y's 24 bytes followed by X's 24 bytes.
    std::copy(y.begin(), y.end(), air.begin());
    std::copy(x.begin(), x.end(), air.begin() + 24);
    EXPECT_EQ(air, hex(pair["onAir"]));
  }
}

TEST_F(ECMATHTest, BothSidesOfAnAssociationAgree) {
  const auto& pairs = ec()["pairs"];
  const auto side = [&](const platform::Json& own, const platform::Json& peer) {
    const Bytes air = hex(peer["onAir"]);
    // The peer's on-air key is split back into Y (first 24 bytes) and X (last 24) before the
    // multiplication.
    const Number peerY = number(Bytes(air.begin(), air.begin() + 24));
    const Number peerX = number(Bytes(air.begin() + 24, air.end()));
    Number x{}, y{};
    EXPECT_TRUE(ECMATH::mathGetSharedSecret(reversed(number(hex(own["private"]))), peerX, peerY, x, y));
    return std::pair{x, y};
  };
  // Each side multiplies its own key by the other side's public point. The two results must match
  // each other and the vector.
  const auto provisioner = side(pairs[0], pairs[1]);
  const auto device = side(pairs[1], pairs[0]);
  EXPECT_EQ(bytes(provisioner.first), hex(ec()["shared"]["sharedX"]));
  EXPECT_EQ(bytes(provisioner.second), hex(ec()["shared"]["sharedY"]));
  EXPECT_EQ(device, provisioner);
  // The DHM key is the shared X with its bytes reversed.
  EXPECT_EQ(bytes(reversed(provisioner.first)), hex(ec()["shared"]["dhmKey"]));
}

TEST_F(ECMATHTest, FreshKeyPairsAreValidAndAgree) {
  const Number order = number(hex(ec()["order"]));
  Number a{}, ax{}, ay{}, b{}, bx{}, by{};
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(ECMATH::mathMakeKeyPair(a, ax, ay));
    ASSERT_TRUE(ECMATH::mathMakeKeyPair(b, bx, by));
    // Each fresh pair must have distinct private keys, a key that is nonzero and below the order,
    // and public points that lie on the curve.
    EXPECT_NE(a, b);
    EXPECT_TRUE(lessThan(a, order));
    EXPECT_NE(a, Number{});
    EXPECT_TRUE(onCurve(ax, ay));
    EXPECT_TRUE(onCurve(bx, by));
    Number s1x{}, s1y{}, s2x{}, s2y{};
    ASSERT_TRUE(ECMATH::mathGetSharedSecret(reversed(a), bx, by, s1x, s1y));
    ASSERT_TRUE(ECMATH::mathGetSharedSecret(reversed(b), ax, ay, s2x, s2y));
    EXPECT_EQ(s1x, s2x);
    EXPECT_EQ(s1y, s2y);
    // The agreed shared point must itself lie on the curve.
    EXPECT_TRUE(onCurve(s1x, s1y));
  }
}

TEST_F(ECMATHTest, SmallAndDegenerateScalars) {
  Number one{};
  one[0] = 1;
  Number x{}, y{};
  // A scalar whose first byte is 1 multiplies to G itself, which shows the scalar is read
  // little-endian.
  ASSERT_TRUE(ECMATH::mathGetSharedSecret(one, g("x"), g("y"), x, y));
  EXPECT_EQ(x, g("x"));
  EXPECT_EQ(y, g("y"));

  // n·P and 0·P are the point at infinity: refused, outputs untouched.
  const Number keep{7, 7, 7};
  // The group order and zero both give the point at infinity.
  for (const Number& scalar : {number(hex(ec()["order"])), Number{}}) {
    Number sx = keep, sy = keep;
    EXPECT_FALSE(ECMATH::mathGetSharedSecret(scalar, g("x"), g("y"), sx, sy));
    EXPECT_EQ(sx, keep);
    EXPECT_EQ(sy, keep);
  }
}

TEST_F(ECMATHTest, InvalidPeerPointsAreRefused) {
  const Number scalar = reversed(number(hex(ec()["pairs"][0]["private"])));
  Number all{};
  all.fill(0xFF);
  const std::pair<Number, Number> bad[] = {
      {number(hex(ec()["offCurve"]["x"])), number(hex(ec()["offCurve"]["y"]))},  // off the curve
      {Number{}, Number{}},                                                       // no curve point
      {all, g("y")},                                                              // x not below p
      {g("x"), all},                                                              // y not below p
  };
  // keep is a sentinel. Outputs that still equal it prove that a refused call wrote nothing.
  const Number keep{9};
  for (const auto& [px, py] : bad) {
    Number sx = keep, sy = keep;
    EXPECT_FALSE(ECMATH::mathGetSharedSecret(scalar, px, py, sx, sy));
    EXPECT_EQ(sx, keep);
    EXPECT_EQ(sy, keep);
  }
}

TEST_F(ECMATHTest, TestVariantsHandBackTheFixedValues) {
  Bytes d, x, y;
  // The test key pair comes from the fixed MaspConstants values, not from the random generator.
  ASSERT_TRUE(ECMATH::mathMakeTestKeyPair(d, x, y));
  ASSERT_EQ(d.size(), 24u);
  const auto& constants = MaspConstants::sharedInstance();
  EXPECT_EQ(d, DIZUtils::hexstringToNSData(constants.testPrivateKey()));
  // The fixed pair is a real key pair.
  Number px{}, py{};
  ASSERT_TRUE(ECMATH::mathGetSharedSecret(reversed(number(d)), g("x"), g("y"), px, py));
  EXPECT_EQ(bytes(px), x);
  EXPECT_EQ(bytes(py), y);
  Bytes sx, sy;
  // Even with all-zero inputs, the call succeeds and hands back the 16-byte X and the Y from the
  // constants.
  ASSERT_TRUE(ECMATH::mathGetTestSharedSecret(Number{}, Number{}, Number{}, sx, sy));
  EXPECT_EQ(sx.size(), 16u);
  EXPECT_EQ(sx, DIZUtils::hexstringToNSData(constants.testSharedSecretX()));
  EXPECT_EQ(sy, DIZUtils::hexstringToNSData(constants.testSharedSecretY()));
}

}  // namespace
