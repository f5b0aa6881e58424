// What a sign-out leaves of the network key: the registry holds it in two
// forms and the packet security keeps it ready for the next packet (its
// cipher and MAC contexts). Once the mesh library forgets its pass phrase no
// copy of either form stays in the process's memory, the key is the empty
// pass phrase's again, and the next key given seals as before.
#include <gtest/gtest.h>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZMCP.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "support/AppTest.hpp"
#include "support/ProcessMemory.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;
using razad_test::MaskedSecret;

DIZDeviceManager& registry() { return DIZDeviceManager::sharedInstance(); }

// The two halves of `key`, masked, each looked for on its own.
std::vector<MaskedSecret> halvesOf(const Bytes& key) {
  std::string plain(key.begin(), key.end());
  const MaskedSecret whole = MaskedSecret::take(plain);
  return {whole.part(0, key.size() / 2), whole.part(key.size() / 2)};
}

// One packet sealed as the transport seals it, with the registry's keys: the
// packet enciphered, then its MAC.
std::optional<Bytes> sealOnePacket() {
  const auto keys = MCPKeys::make(registry().getReverseNetworkKeyHash(), registry().networkIv());
  if (!keys) return std::nullopt;
  const Bytes packet{0x01, 0x00, 0x00, 0x00, 0x80, 0x05, 0x00, 0x89, 0x01, 0x01, 0x2A};
  auto sealed = DIZMCP::encryptMcpPayload(packet, *keys);
  auto mac = sealed ? DIZMCP::createMacForMCP(*sealed, *keys) : std::nullopt;
  if (!mac) return std::nullopt;
  sealed->insert(sealed->end(), mac->begin(), mac->end());
  return sealed;
}

class NetworkKeyMemoryTest : public razad_test::AppTest {};

TEST_F(NetworkKeyMemoryTest, ASignOutLeavesNothingOfTheNetworkKey) {
  auto random = platform::crypto::randomBytes(20);
  const platform::SecretText passPhrase(platform::toHex(random));
  platform::clearBytes(random);
  MeshServiceApi::sharedInstance().setNetworkPassPhrase(passPhrase);
  std::vector<MaskedSecret> pieces = halvesOf(registry().getNetworkKeyHash());
  for (MaskedSecret& half : halvesOf(registry().getReverseNetworkKeyHash())) pieces.push_back(std::move(half));
  const auto sealed = sealOnePacket();
  ASSERT_TRUE(sealed);
  for (size_t i = 0; i < pieces.size(); ++i)
    ASSERT_GT(razad_test::countInProcessMemory(pieces[i]), 0u) << "half " << i << " while held";

  MeshServiceApi::sharedInstance().forgetNetworkPassPhrase();
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(razad_test::countInProcessMemory(pieces[i]), 0u) << "half " << i << " after the sign-out";
  const Bytes empty = *DIZMASP::sha256OfNetworkKey("");
  EXPECT_EQ(registry().getNetworkKeyHash(), empty);
  EXPECT_EQ(registry().getReverseNetworkKeyHash(), Bytes(empty.rbegin(), empty.rend()));

  // Signed in again: the same pass phrase seals the same packet the same way.
  MeshServiceApi::sharedInstance().setNetworkPassPhrase(passPhrase);
  EXPECT_EQ(sealOnePacket(), sealed);
}

}  // namespace
}  // namespace mesh_test
