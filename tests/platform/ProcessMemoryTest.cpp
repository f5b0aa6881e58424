// The scan the memory tests rest on: a secret is found as a block of the heap
// holds it, live or freed without being cleared, wherever it stood in the
// block (the allocator overwrites the start of a freed block), once for each
// place, and in each form a program keeps text in; a block let go through
// freeCleared holds nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/SecureClear.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using razad_test::countInProcessMemory;
using razad_test::MaskedSecret;

enum class Left { held, freed, freedCleared };

TEST(ProcessMemoryTest, ASecretIsCountedWhileHeldAndNotOnceFreedCleared) {
  constexpr size_t kBlock = 256;  // a small block, as a token's text takes
  struct Case {
    size_t offset;
    Left left;
    size_t places;
  };
  const Case cases[] = {
      {0, Left::held, 1}, {200, Left::held, 1}, {0, Left::freedCleared, 0}, {200, Left::freedCleared, 0},
  };
  // 48 characters, as a token's, and 30, as the longest password.
  for (size_t bytes : {24, 15}) {
    for (const Case& c : cases) {
      const MaskedSecret secret = razad_test::randomHexSecret(bytes);
      void* block = razad_test::plantInHeapBlock(secret, kBlock, c.offset);
      if (c.left == Left::freedCleared) platform::freeCleared(block);
      EXPECT_EQ(countInProcessMemory(secret), c.places)
          << 2 * bytes << " characters at " << c.offset << (c.left == Left::held ? ", held" : ", cleared");
      if (c.left == Left::held) platform::freeCleared(block);
    }
  }
}

// A copy freed uncleared is found in a block of any size, wherever it stood
// in it. The allocator overwrites the start of a freed block: 16 bytes of a
// small one (it may lose more than half of a 30-character password), 32 of
// a large one once sorted among the large free blocks by size, where a copy
// is found from offset 16 on. The block freed last of its size is the next
// one the heap hands out of that size, so the count itself takes nothing
// from the heap: the forms it looks for are of the secret's size and twice
// it, and would land on such a block first.
TEST(ProcessMemoryTest, ACopyFreedUnclearedIsCountedInABlockOfAnySizeAtAnyOffset) {
  const struct {
    size_t size, firstOffset;
  } blocks[] = {{32, 0}, {48, 0}, {64, 0}, {96, 0}, {128, 0}, {256, 0}, {512, 0}, {4096, 16}};
  // 48 characters, as a token's, and 30, as the longest password.
  for (size_t bytes : {24, 15}) {
    const size_t characters = 2 * bytes;
    for (const auto& block : blocks) {
      if (block.size < characters) continue;
      for (size_t offset : std::set<size_t>{0, 7, 16, 32, block.size - characters}) {
        if (offset < block.firstOffset || offset + characters > block.size) continue;
        const MaskedSecret secret = razad_test::randomHexSecret(bytes);
        std::free(razad_test::plantInHeapBlock(secret, block.size, offset));
        EXPECT_EQ(countInProcessMemory(secret), 1u)
            << characters << " characters at " << offset << " of a freed block of " << block.size;
      }
    }
  }
}

// A text is also kept as UTF-16 and as an array of one-character texts (as
// the platform's text helpers convert and split it): each form counts once,
// held or freed, and nothing once the block is cleared. Text of 18
// characters, as a password: its UTF-16 form is found by its tail.
TEST(ProcessMemoryTest, ATextIsCountedAsUtf16AndAsOneCharacterToAText) {
  for (Left left : {Left::held, Left::freed, Left::freedCleared}) {
    const MaskedSecret secret = razad_test::randomHexSecret(9);
    void* block = razad_test::plantOtherFormsInHeapBlock(secret, 0);
    if (left == Left::freed) std::free(block);
    if (left == Left::freedCleared) platform::freeCleared(block);
    const size_t places = left == Left::freedCleared ? 0 : 2;
    EXPECT_EQ(countInProcessMemory(secret), places) << (left == Left::held ? "held" : "freed");
    if (left == Left::held) {
      EXPECT_EQ(razad_test::countWholeInProcessMemory(secret), 2u);
      platform::freeCleared(block);
    }
  }
}

// A text of 15 characters or fewer stands inside its string object, and a
// move leaves it there but for its first character: that place counts too,
// until the text moved from is cleared.
TEST(ProcessMemoryTest, AShortTextMovedFromCountsWhereItWasLeft) {
  const MaskedSecret secret = razad_test::randomHexSecret(7);
  auto from = std::make_unique<std::string>();
  for (char c : secret.masked()) from->push_back(static_cast<char>(static_cast<unsigned char>(c) ^ MaskedSecret::kMask));
  auto to = std::make_unique<std::string>(std::move(*from));
  EXPECT_EQ(countInProcessMemory(secret), 2u) << "the text, and what the move left";
  EXPECT_EQ(razad_test::countWholeInProcessMemory(secret), 1u);
  platform::clearText(*from);
  EXPECT_EQ(countInProcessMemory(secret), 1u) << "the text moved from, cleared";
  platform::clearText(*to);
  EXPECT_EQ(countInProcessMemory(secret), 0u);
}

}  // namespace
