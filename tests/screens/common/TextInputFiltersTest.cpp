#include <gtest/gtest.h>

#include "screens/common/TextInputFilters.hpp"

namespace {

struct FilterCase {
  const char* text;
  bool password;
  bool name;
};

TEST(TextInputFilters, PasswordAndNameSets) {
  const FilterCase cases[] = {
      {"", true, true},
      {"abc123", true, true},
      {"abc 123", false, true},     // the blank is a name character only
      {"abc]123", true, false},     // "]" is a password character only
      {"!@#$%^&*,_-", true, false},
      {"abc.123", false, false},    // a full stop passes neither
      {"(", false, false},
      {"caf\xC3\xA9", false, false},          // accented letter
      {"\xF0\x9F\x98\x80", false, false},     // emoji
      {"\xD0\x96", false, false},             // another script
      {"ab\xFF", false, false},               // not UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isAllowedPasswordInput(c.text), c.password) << c.text;
    EXPECT_EQ(isAllowedNameInput(c.text), c.name) << c.text;
  }
}

TEST(TextInputFilters, CustomSetsCompareScalarsNotBytes) {
  // "é" and "è" share their first UTF-8 byte; only whole scalars count.
  EXPECT_TRUE(isAllowedInput("\xC3\xA9\xC3\xA9", "\xC3\xA9"));
  EXPECT_FALSE(isAllowedInput("\xC3\xA8", "\xC3\xA9"));
  EXPECT_TRUE(isAllowedInput("", ""));
}

}  // namespace
