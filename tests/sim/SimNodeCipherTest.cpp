// The simulated node's own packet security, held to the byte vectors of the
// mesh control packet format (not to the phone's code): every case seals to
// its frame, opens back to its plain packet, and a changed byte is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/radio/SimNodeCipher.hpp"

namespace {

using platform::Bytes;

Bytes hex(const nlohmann::json& text) {
  const std::string s = text.get<std::string>();
  Bytes out;
  for (size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(SimNodeCipherTest, SealsAndOpensAsThePacketFormatSays) {
  std::ifstream in(std::string(RAZAD_VECTORS_DIR) + "/mesh/mesh_vectors.json");
  ASSERT_TRUE(in.good());
  const auto mcp = nlohmann::json::parse(in)["mcp"];
  auto cipher = sim::SimNodeCipher::make(hex(mcp["key"]), hex(mcp["iv"]));
  ASSERT_TRUE(cipher.has_value());
  ASSERT_FALSE(mcp["cases"].empty());
  for (const auto& c : mcp["cases"]) {
    const Bytes plain = hex(c["plain"]);
    const Bytes frame = hex(c["frame"]);
    EXPECT_EQ(cipher->seal(plain, frame.back()), frame) << c["plain"];
    EXPECT_EQ(cipher->open(frame), plain) << c["plain"];
    Bytes forged = frame;
    forged[forged.size() - 10] ^= 0x01;
    EXPECT_FALSE(cipher->open(forged)) << c["plain"];
  }
  EXPECT_FALSE(sim::SimNodeCipher::make(Bytes(16), Bytes(7)));
  EXPECT_FALSE(cipher->open(Bytes(13, 0)));
}

}  // namespace
