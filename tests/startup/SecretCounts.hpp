#pragma once
// How the memory tests of the application count its secrets: each secret
// with a name, the places it stands in printed (whole and by its second half
// too, so that a run's figures show where a copy stood), and the expectation
// that none is left, nor the second half of one. A second half shorter than
// razad_test::kShortestPattern is not counted: chance would match it (a
// given text of 4 letters and digits, measured in a test program's memory,
// stands there about once in 300 runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ProcessMemory.hpp"

namespace app_test {

// A secret with the name its figures are printed under.
struct Named {
  std::string name;
  const razad_test::MaskedSecret* secret;
};

// The two halves of a secret, each looked for on its own: a freed copy of a
// 32-byte key whose first 16 bytes the allocator overwrote still holds the
// second.
inline std::pair<razad_test::MaskedSecret, razad_test::MaskedSecret> halves(const razad_test::MaskedSecret& secret) {
  return {secret.part(0, secret.size() / 2), secret.part(secret.size() / 2)};
}

// The figures of one secret: the places it stands in, those where it stands
// whole, and those of its second half (none when that is too short to count).
struct Figures {
  size_t places, whole;
  std::optional<size_t> secondHalf;
};

// The figures of each of `secrets`, printed, in the same order. Every figure
// is taken before anything is allocated here: an allocation is handed the
// block of its size freed last, where a copy of a secret may lie.
inline std::vector<Figures> countAndPrint(const std::vector<Named>& secrets, const std::string& moment) {
  constexpr size_t kMost = 32;
  Figures figures[kMost];
  const size_t counted = std::min(secrets.size(), kMost);
  for (size_t i = 0; i < counted; ++i) {
    const razad_test::MaskedSecret& secret = *secrets[i].secret;
    const razad_test::MaskedSecret secondHalf = secret.part(secret.size() / 2);
    figures[i] = {razad_test::countInProcessMemory(secret), razad_test::countWholeInProcessMemory(secret),
                  std::nullopt};
    // A short secret counted with the bytes beside it has no halves of its
    // own: half of that pattern is half the bytes beside it.
    if (!secret.lookedForWhole() && secondHalf.size() >= razad_test::kShortestPattern)
      figures[i].secondHalf = razad_test::countInProcessMemory(secondHalf);
  }
  EXPECT_LE(secrets.size(), kMost) << "secrets counted at once";
  std::string counts;
  for (size_t i = 0; i < counted; ++i)
    counts += (counts.empty() ? "" : ", ") + secrets[i].name + " " + std::to_string(figures[i].places) + " (whole " +
              std::to_string(figures[i].whole) + ", second half " +
              (figures[i].secondHalf ? std::to_string(*figures[i].secondHalf) : std::string("not counted")) + ")";
  std::printf("%s: %s\n", moment.c_str(), counts.c_str());
  return std::vector<Figures>(figures, figures + counted);
}

// Prints the places each of `secrets` stands in, with the figures for the
// whole secret and for its second half; the places, in the same order.
inline std::vector<size_t> printCounts(const std::vector<Named>& secrets, const std::string& moment) {
  std::vector<size_t> places;
  for (const Figures& figures : countAndPrint(secrets, moment)) places.push_back(figures.places);
  return places;
}

// None of `secrets` is left anywhere, nor the second half of one: a part of
// a copy is a copy too (a stack may keep a token's last bytes alone).
inline void expectNoneLeft(const std::vector<Named>& secrets, const std::string& moment) {
  const std::vector<Figures> figures = countAndPrint(secrets, moment);
  for (size_t i = 0; i < figures.size(); ++i) {
    EXPECT_EQ(figures[i].places, 0u) << secrets[i].name << " " << moment;
    EXPECT_EQ(figures[i].secondHalf.value_or(0), 0u) << secrets[i].name << "'s second half " << moment;
  }
}

}  // namespace app_test
