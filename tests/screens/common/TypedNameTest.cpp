// What the one helper for names makes of a typed text: control characters
// dropped, tabs and line breaks one blank each, white space at either end
// trimmed, and a text in which nothing shows a blank name.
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

TEST(TypedName, ControlCharactersGoLineBreaksAreBlanksAndNothingVisibleIsABlankName) {
  const NameCase cases[] = {
      {"Lamp \xF0\x9F\x99\x82", "Lamp \xF0\x9F\x99\x82", "Lamp \xF0\x9F\x99\x82", false},  // an emoji stays
      {"Zoe\xCC\x88 ", "Zoe\xCC\x88 ", "Zoe\xCC\x88", false},                              // a combining mark
      {" Asha ", " Asha ", "Asha", false},
      {"\x1B[2JAsha\x07\x7F", "[2JAsha", "[2JAsha", false},  // escape, bell, delete
      {"\xC2\x9B" "2J\xC2\x85Hall", "2J Hall", "2J Hall", false},  // C1: CSI dropped, NEL a blank
      // Each tab or line break one blank; CR LF is one line break.
      {"Desk\tLamp", "Desk Lamp", "Desk Lamp", false},
      {"Bed\troom\r\nFan", "Bed room Fan", "Bed room Fan", false},
      {"Bed\rroom\nFan\x0B\x0C" "End", "Bed room Fan  End", "Bed room Fan  End", false},
      {"Asha\xE2\x80\xA8Rao\xE2\x80\xA9", "Asha Rao ", "Asha Rao", false},  // U+2028, U+2029
      {"\t\xE3\x80\x80Hall\xC2\xA0\r\n", " \xE3\x80\x80Hall\xC2\xA0 ", "Hall", false},  // wide blanks trimmed
      {"\xE2\x80\x8B\xE2\x80\x8B", "\xE2\x80\x8B\xE2\x80\x8B", "\xE2\x80\x8B\xE2\x80\x8B", true},  // zero-width spaces
      {" \xE2\x80\x8C\xE2\x80\x8D\t", " \xE2\x80\x8C\xE2\x80\x8D ", "\xE2\x80\x8C\xE2\x80\x8D", true},
      {"\xE2\x81\xA0\xEF\xBB\xBF\xC2\xA0", "\xE2\x81\xA0\xEF\xBB\xBF\xC2\xA0", "\xE2\x81\xA0\xEF\xBB\xBF", true},
      {"\x1B\x07", "", "", true},
      {"", "", "", true},
      {"\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A", false},  // something shows
      {"Hall\xFF", "Hall\xFF", "Hall\xFF", false},                          // an ill-formed byte stays, and shows
      {"\xE2\x80", "\xE2\x80", "\xE2\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(typedName(c.typed), std::string(c.name));
    EXPECT_EQ(trimmedTypedName(c.typed), std::string(c.trimmed));
    EXPECT_EQ(isBlankName(c.typed), c.blank);
  }
}

// Unicode's characters that show nothing (Default_Ignorable_Code_Point), at
// the edges of their ranges, with the visible characters beside them.
TEST(TypedName, EveryCharacterThatShowsNothingIsBlankAndItsNeighboursAreNot) {
  const char* nothing[] = {
      "\u00AD",                                  // soft hyphen
      "\u034F",                                  // combining grapheme joiner
      "\u061C",                                  // Arabic letter mark
      "\u115F", "\u1160",                        // Hangul choseong and jungseong fillers
      "\u17B4", "\u17B5",                        // Khmer inherent vowels
      "\u180B", "\u180E", "\u180F",              // Mongolian selectors and vowel separator
      "\u200B", "\u200E", "\u200F",              // zero-width space, direction marks
      "\u202A", "\u202E",                        // embeddings and overrides
      "\u2060", "\u2062", "\u2066", "\u206F",    // word joiner, invisible times, isolates, nominal digit shapes
      "\u3164", "\uFFA0",                        // Hangul fillers
      "\uFE00", "\uFE0F", "\uFEFF",              // variation selectors, byte-order mark
      "\uFFF0", "\uFFF8",                        // unassigned, ignorable by default
      "\U0001BCA0", "\U0001BCA3",                // shorthand format controls
      "\U0001D173", "\U0001D17A",                // musical symbol format controls
      "\U000E0000", "\U000E0001", "\U000E007F",  // tags
      "\U000E0100", "\U000E0FFF",                // variation selectors supplement and its block's end
      "\u2800",                                  // blank braille pattern
      "\u1680", "\u2000", "\u200A", "\u202F", "\u205F", "\u3000", "\u00A0", "\u0085",  // white space
  };
  for (const char* c : nothing) {
    SCOPED_TRACE(testing::PrintToString(std::string(c)));
    EXPECT_TRUE(isBlankName(c));
    EXPECT_TRUE(isBlankName(std::string(" ") + c + c + "\t"));
    EXPECT_FALSE(isBlankName(std::string(c) + "A" + c));
  }
  const char* shown[] = {
      "\u00AC", "\u00AE", "\u0350", "\u061B", "\u1161", "\u17B6", "\u1810", "\u2010", "\u2030", "\u2070",
      "\u3165", "\uFFA1", "\uFE10", "\u2801", "\U0001D172", "\U000E1000", "\uFFFD", "-", "_", ".",
  };
  for (const char* c : shown) {
    SCOPED_TRACE(testing::PrintToString(std::string(c)));
    EXPECT_FALSE(isBlankName(c));
    EXPECT_FALSE(isBlankName(std::string("\u200F") + c + "\u3164"));
  }
}

}  // namespace
