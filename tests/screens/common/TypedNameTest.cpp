// What the one helper for names makes of a typed text: control characters
// dropped (those of white space turned into a blank), white space at either
// end trimmed, and a text with nothing visible in it a blank name.
#include <gtest/gtest.h>

#include <string>

#include "screens/common/TypedName.hpp"

namespace {

struct NameCase {
  const char* typed;
  const char* name;     // typedName
  const char* trimmed;  // trimmedTypedName
  bool blank;
};

TEST(TypedName, ControlCharactersGoAndNothingVisibleIsABlankName) {
  const NameCase cases[] = {
      {"Lamp \xF0\x9F\x99\x82", "Lamp \xF0\x9F\x99\x82", "Lamp \xF0\x9F\x99\x82", false},  // an emoji stays
      {"Zoe\xCC\x88 ", "Zoe\xCC\x88 ", "Zoe\xCC\x88", false},                              // a combining mark
      {" Asha ", " Asha ", "Asha", false},
      {"\x1B[2JAsha\x07\x7F", "[2JAsha", "[2JAsha", false},  // escape, bell, delete
      {"Bed\troom\r\nFan", "Bed room  Fan", "Bed room  Fan", false},
      {"\xC2\x9B" "2J\xC2\x85Hall", "2J Hall", "2J Hall", false},  // C1: CSI dropped, NEL a blank
      {"\xE2\x80\x8B\xE2\x80\x8B", "\xE2\x80\x8B\xE2\x80\x8B", "\xE2\x80\x8B\xE2\x80\x8B", true},  // zero-width spaces
      {" \xE2\x80\x8C\xE2\x80\x8D\t", " \xE2\x80\x8C\xE2\x80\x8D ", "\xE2\x80\x8C\xE2\x80\x8D", true},
      {"\xE2\x81\xA0\xEF\xBB\xBF\xC2\xA0", "\xE2\x81\xA0\xEF\xBB\xBF\xC2\xA0", "\xE2\x81\xA0\xEF\xBB\xBF", true},
      {"\x1B\x07", "", "", true},
      {"", "", "", true},
      {"\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A", false},  // something shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(typedName(c.typed), std::string(c.name));
    EXPECT_EQ(trimmedTypedName(c.typed), std::string(c.trimmed));
    EXPECT_EQ(isBlankName(c.typed), c.blank);
  }
}

}  // namespace
