#pragma once
// How the memory tests of the application count its secrets: each secret
// with a name, the places it stands in printed (whole and by its second half
// too, for the closing notes), and the expectation that none is left.
#include <gtest/gtest.h>

#include <cstdio>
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

// Prints the places each of `secrets` stands in, with the figures for the
// whole secret and for its second half; the places, in the same order.
inline std::vector<size_t> printCounts(const std::vector<Named>& secrets, const std::string& moment) {
  std::vector<size_t> places;
  std::string counts;
  for (const Named& named : secrets) {
    places.push_back(razad_test::countInProcessMemory(*named.secret));
    const size_t whole = razad_test::countWholeInProcessMemory(*named.secret);
    const size_t secondHalf = razad_test::countInProcessMemory(named.secret->part(named.secret->size() / 2));
    counts += (counts.empty() ? "" : ", ") + named.name + " " + std::to_string(places.back()) + " (whole " +
              std::to_string(whole) + ", second half " + std::to_string(secondHalf) + ")";
  }
  std::printf("%s: %s\n", moment.c_str(), counts.c_str());
  return places;
}

// None of `secrets` is left anywhere.
inline void expectNoneLeft(const std::vector<Named>& secrets, const std::string& moment) {
  const std::vector<size_t> places = printCounts(secrets, moment);
  for (size_t i = 0; i < secrets.size(); ++i) EXPECT_EQ(places[i], 0u) << secrets[i].name << " " << moment;
}

}  // namespace app_test
