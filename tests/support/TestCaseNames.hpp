#pragma once
// A parameterised case's name made of words a test name may hold: every
// other character (a blank, a hyphen, a dot) becomes '_'.
//
//   return razad_test::testCaseName(std::string(nameOf(store)) + "_" + nameOf(road));
#include <cctype>
#include <string>

namespace razad_test {

inline std::string testCaseName(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

}  // namespace razad_test
