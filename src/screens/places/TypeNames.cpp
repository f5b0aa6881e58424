/*
 * Lower-cases each byte and drops only plain blanks: "Pooja Room" gives "poojaroom".
 */
#include "screens/places/TypeNames.hpp"

#include <cctype>

std::string normalisedType(std::string_view type) {
  std::string out;
  for (unsigned char c : type)
    if (c != ' ') out += static_cast<char>(std::tolower(c));
  return out;
}
