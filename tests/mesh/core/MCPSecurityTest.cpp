// Sealing and opening of mesh control packets against frozen vectors.
#include <gtest/gtest.h>

#include <thread>

#include "mesh/core/DIZMCP.hpp"
#include "MeshVectors.hpp"

using mesh_test::hex;
using platform::Bytes;

namespace {

class MCPSecurityTest : public mesh_test::MeshVectorTest {
 protected:
  // Dereferencing the result relies on the vector key and IV having the sizes make accepts: 16 and
  // 8 bytes.
  MCPKeys keys() const { return *MCPKeys::make(hex(v()["mcp"]["key"]), hex(v()["mcp"]["iv"])); }
};

TEST_F(MCPSecurityTest, SealsAndOpensEveryVectorPacket) {
  const auto k = keys();
  for (const auto& c : v()["mcp"]["cases"]) {
    const Bytes plain = hex(c["plain"]);
    // The trace labels each failure with the length of the plain packet.
    SCOPED_TRACE(plain.size());
    const auto enciphered = DIZMCP::encryptMcpPayload(plain, k);
    ASSERT_TRUE(enciphered);
    EXPECT_EQ(*enciphered, hex(c["enciphered"]));
    // The MAC is taken over the enciphered bytes, not the plain ones.
    EXPECT_EQ(DIZMCP::createMacForMCP(*enciphered, k), hex(c["mac"]));

    const Bytes frame = hex(c["frame"]);
    // frame is the on-air form. isMcp must accept it under these keys, and decryptMtlPacket must
    // return the plain packet.
    EXPECT_TRUE(DIZMCP::isMcp(frame, k));
    EXPECT_EQ(DIZMCP::decryptMtlPacket(frame, k), plain);
  }
}

TEST_F(MCPSecurityTest, OnlyBytesFiveToTwentyChange) {
  const auto k = keys();
  const auto& cases = v()["mcp"]["cases"];
  // 5 bytes: unchanged.
  EXPECT_EQ(DIZMCP::encryptMcpPayload(hex(cases[0]["plain"]), k), hex(cases[0]["plain"]));
  for (const auto& c : cases) {
    const Bytes plain = hex(c["plain"]);
    const Bytes enciphered = *DIZMCP::encryptMcpPayload(plain, k);
    const Bytes keystream = hex(c["keystream"]);
    // Bytes 0 to 4 and from 21 on pass through unchanged. Bytes 5 to 20 (16 bytes) are XORed with
    // the keystream at i − 5, so byte 5 uses keystream[0] and byte 20 uses keystream[15].
    for (size_t i = 0; i < plain.size(); ++i) {
      if (i < 5 || i > 20) {
        EXPECT_EQ(enciphered[i], plain[i]) << "byte " << i;
      } else {
        EXPECT_EQ(enciphered[i], plain[i] ^ keystream[i - 5]) << "byte " << i;
      }
    }
    // Enciphering twice returns the packet it started from.
    EXPECT_EQ(DIZMCP::encryptMcpPayload(enciphered, k), plain);
  }
}

TEST_F(MCPSecurityTest, SequenceNumberChangesBodyAndMac) {
  const auto k = keys();
  const auto& other = v()["mcp"]["otherSequence"];
  const auto& same = v()["mcp"]["cases"][3];  // the same packet under sequence number 0x030201
  const auto enciphered = DIZMCP::encryptMcpPayload(hex(other["plain"]), k);
  EXPECT_EQ(enciphered, hex(other["enciphered"]));
  EXPECT_EQ(DIZMCP::createMacForMCP(*enciphered, k), hex(other["mac"]));
  const Bytes sameEnciphered = hex(same["enciphered"]);
  // Only the enciphered part from byte 5 on is compared.
  EXPECT_NE(Bytes(enciphered->begin() + 5, enciphered->end()), Bytes(sameEnciphered.begin() + 5, sameEnciphered.end()));
  EXPECT_NE(hex(other["mac"]), hex(same["mac"]));
}

TEST_F(MCPSecurityTest, ComputeMacTakesAnyKey) {
  const auto& c = v()["mcp"]["computeMac"];
  EXPECT_EQ(DIZMCP::computeMac(hex(c["data"]), hex(c["key"]), hex(v()["mcp"]["iv"])), hex(c["mac"]));
  // An IV that is not 8 bytes gives nullopt here as well.
  EXPECT_EQ(DIZMCP::computeMac(hex(c["data"]), hex(c["key"]), Bytes(7)), std::nullopt);
}

TEST_F(MCPSecurityTest, RefusesWhatItCannotSealOrOpen) {
  const auto k = keys();
  // An IV that is not 8 bytes (or a key that is not 16) never makes keys.
  EXPECT_FALSE(MCPKeys::make(hex(v()["mcp"]["key"]), Bytes(7)));
  EXPECT_FALSE(MCPKeys::make(hex(v()["mcp"]["key"]), Bytes(16)));
  EXPECT_FALSE(MCPKeys::make(Bytes(15), Bytes(8)));
  // Enciphering needs at least 5 bytes. A 13-byte frame is too short to open.
  EXPECT_FALSE(DIZMCP::encryptMcpPayload(Bytes(4), k));
  EXPECT_FALSE(DIZMCP::decryptMtlPacket(Bytes(13), k));

  // A 9-byte packet is never a control packet, even when its MAC matches.
  Bytes nine = *DIZMCP::createMacForMCP({}, k);
  nine.push_back(0xFF);
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_FALSE(DIZMCP::isMcp(nine, k));
  EXPECT_FALSE(DIZMCP::isMcp(Bytes(3), k));

  // A flipped bit anywhere before the TTL breaks the MAC; the TTL is outside it.
  const Bytes frame = hex(v()["mcp"]["cases"][4]["frame"]);
  // The loop stops before the last byte, the TTL.
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    Bytes bad = frame;
    bad[i] ^= 0x01;
    EXPECT_FALSE(DIZMCP::isMcp(bad, k)) << "byte " << i;
  }
  Bytes ttl = frame;
  ttl.back() = 0x01;
  EXPECT_TRUE(DIZMCP::isMcp(ttl, k));
  // Another IV opens nothing.
  const auto otherIv = *MCPKeys::make(hex(v()["mcp"]["key"]), Bytes(8));
  // The same key with a different IV must fail the MAC check.
  EXPECT_FALSE(DIZMCP::isMcp(frame, otherIv));
}

TEST_F(MCPSecurityTest, KeptContextsFollowKeyChangesAndThreads) {
  const auto& c = v()["mcp"]["cases"][2];
  const Bytes plain = hex(c["plain"]);
  // Same IV, different key: every byte of this key is 0x11.
  const auto other = *MCPKeys::make(Bytes(16, 0x11), hex(v()["mcp"]["iv"]));
  const auto sealed = DIZMCP::encryptMcpPayload(plain, keys());
  const auto sealedOther = DIZMCP::encryptMcpPayload(plain, other);
  const auto macOther = DIZMCP::createMacForMCP(*sealedOther, other);
  EXPECT_NE(sealed, sealedOther);
  // After sealing under other keys, sealing under the vector keys again must still give the vector
  // values. Any kept context must therefore follow key changes.
  EXPECT_EQ(DIZMCP::encryptMcpPayload(plain, keys()), hex(c["enciphered"]));
  EXPECT_EQ(DIZMCP::createMacForMCP(*sealed, keys()), hex(c["mac"]));
  std::optional<Bytes> onThread, macOnThread;
  // Sealing on a fresh thread must give the same bytes and MAC as on the test's thread.
  std::thread([&] {
    onThread = DIZMCP::encryptMcpPayload(plain, other);
    macOnThread = DIZMCP::createMacForMCP(*onThread, other);
  }).join();
  EXPECT_EQ(onThread, sealedOther);
  EXPECT_EQ(macOnThread, macOther);
}

}  // namespace
