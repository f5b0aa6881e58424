// Clearing a secret's buffer overwrites all of it: bytes that shrank (a
// cipher keeps the first 16 of a 32-byte IV text) still hold the rest past
// their end until then.
#include <gtest/gtest.h>

#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::countInProcessMemory;
using razad_test::MaskedSecret;

TEST(SecureClearTest, BytesThatShrankAreClearedPastTheirEnd) {
  const MaskedSecret secret = razad_test::randomHexSecret(16);  // 32 hex digits, as an IV text is
  const MaskedSecret tail = secret.part(16);
  platform::Bytes bytes;
  bytes.reserve(secret.size());
  for (char c : secret.masked()) bytes.push_back(static_cast<uint8_t>(c ^ MaskedSecret::kMask));
  bytes.resize(16);
  ASSERT_EQ(countInProcessMemory(tail), 1u);  // past the end, in the buffer the bytes keep
  platform::clearBytes(bytes);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(countInProcessMemory(tail), 0u);
}

}  // namespace
