// The scan the memory tests rest on: a secret is found as a block of the heap
// holds it, live or freed without being cleared, wherever it stood in the
// block (the allocator overwrites the start of a freed block), once for each
// place; a block let go through freeCleared holds nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::countInProcessMemory;
using razad_test::MaskedSecret;

enum class Left { held, freed, freedCleared };

TEST(ProcessMemoryTest, ASecretIsCountedLiveOrFreedWhereverItStoodInItsBlock) {
  constexpr size_t kBlock = 256;  // a small block, as a token's text takes
  struct Case {
    size_t offset;
    Left left;
    size_t places;
  };
  const Case cases[] = {
      {0, Left::freed, 1},  {7, Left::freed, 1},   {16, Left::freed, 1},          {32, Left::freed, 1},
      {200, Left::freed, 1}, {0, Left::held, 1},   {200, Left::held, 1},          {0, Left::freedCleared, 0},
      {200, Left::freedCleared, 0},
  };
  for (const Case& c : cases) {
    const MaskedSecret secret = razad_test::randomHexSecret(24);
    void* block = razad_test::plantInHeapBlock(secret, kBlock, c.offset);
    if (c.left == Left::freed) std::free(block);
    if (c.left == Left::freedCleared) platform::freeCleared(block);
    EXPECT_EQ(countInProcessMemory(secret), c.places)
        << "at " << c.offset << (c.left == Left::held ? ", held" : c.left == Left::freed ? ", freed" : ", cleared");
    if (c.left == Left::held) platform::freeCleared(block);
  }
}

}  // namespace
