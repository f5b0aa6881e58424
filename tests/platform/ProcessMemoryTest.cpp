// The scan the memory tests rest on: a secret is found as a block of the heap
// holds it, live or freed without being cleared, wherever it stood in the
// block (the allocator overwrites the start of a freed block), once for each
// place, and in each form a program keeps text in; a block let go through
// freeCleared holds nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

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

// A secret shorter than kShortestPattern (a one-time code, a Wi-Fi password
// of an open or old network, a salt) is counted with the bytes that always
// stand beside it where it is held: its JSON key and closing quote in a
// request's body, the length word and the closing 0 of the string object it
// stands inside (a field's text; a string object that is a block of its own
// loses its length word to the allocator once freed). Each such pattern is found
// freed uncleared past the allocator's words, in a block of a small text's
// size and of a body's, and not once cleared; and the chance that it stands
// by chance (chanceOfAFalseFind: the places where any text of its kind
// stands so, over the number of such texts) is at most one in a million.
// Measured here, a code or a password after its JSON key stood nowhere by
// chance (a chance of 0); a text inside its string object, of 5 characters
// once in 150 million runs, of 6 and 7 never (of 4, once in 3.7 million and
// once in 1.2 million under the sanitizer, too near the bound: a 4-character
// secret is watched by its JSON form). A bare text of 4 letters and digits
// stands somewhere about once in 300 runs (once in 24 under the sanitizer),
// of 5 once in 25,000 (once in 1,600): why a short secret is never counted
// bare.
TEST(ProcessMemoryTest, AShortSecretIsCountedWithTheBytesBesideIt) {
  constexpr double kMostChance = 1e-6;
  constexpr std::string_view kDigits = "0123456789";
  constexpr std::string_view kPasswordCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t length = 4; length < razad_test::kShortestPattern; ++length) {
    const struct {
      const char* name;
      std::string before, after;
      std::string_view alphabet;
      size_t shortest = 4;
    } forms[] = {
        {"a code after its JSON key", "\"otp\":\"", "\"", kDigits},
        {"a password after its JSON key", "\"password\":\"", "\"", kPasswordCharacters},
        {"a salt after its JSON key", "\"passphraseSalt\":\"", "\"", kPasswordCharacters},
        {"a text inside its string object", razad_test::lengthWordOf(length), std::string(1, '\0'),
         kPasswordCharacters, 5},
    };
    for (const auto& form : forms) {
      if (length < form.shortest) continue;
      const std::string where = std::to_string(length) + " characters, " + form.name;
      const double chance = razad_test::chanceOfAFalseFind(form.before, length, form.alphabet, form.after);
      std::printf("%s: chance of a false find %g\n", where.c_str(), chance);
      EXPECT_LE(chance, kMostChance) << where;
      for (size_t block : {48, 128}) {
        for (Left left : {Left::freed, Left::freedCleared}) {
          const MaskedSecret secret =
              razad_test::randomSecret(length, form.alphabet).beside(form.before, form.after);
          void* planted = razad_test::plantInHeapBlock(secret, block, razad_test::kOverwritten);
          if (left == Left::freed) std::free(planted);
          else platform::freeCleared(planted);
          EXPECT_EQ(countInProcessMemory(secret), left == Left::freed ? 1u : 0u)
              << where << (left == Left::freed ? ", freed" : ", cleared") << " in a block of " << block;
        }
      }
    }
  }
}

}  // namespace
