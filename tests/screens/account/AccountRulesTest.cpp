/*
 * Checks the account rules as tables of input and expected result; each failing row prints its
 * input, so a broken row names itself.
 */
#include <gtest/gtest.h>

#include "screens/account/AccountRules.hpp"

namespace {

TEST(AccountRules, MobileNumbers) {
  // Only ten-digit strings above 5000000000 pass. That value itself fails, as do 4999999999, a
  // leading zero, nine or eleven digits, the empty string and any blank inside or before the
  // number.
  const std::pair<const char*, bool> cases[] = {
      {"5000000000", false}, {"5000000001", true}, {"9999999999", true}, {"0999999999", false},
      {"4999999999", false}, {"987654321", false},  {"98765432101", false}, {"", false},
      {" 987654321", false}, {"98765 4321", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidMobileNumber(text), valid) << text;
}

TEST(AccountRules, PasswordRule) {
  // Eight or more characters with a digit pass, whether the rest are letters or symbols. Letters
  // alone, digits alone, seven characters and the empty string fail.
  const std::pair<const char*, bool> cases[] = {
      {"abcdefg1", true},       {"1234567a", true},  {"abcdefgh", false}, {"abc1234", false},
      {"abcdefg]1", true},      {"ab!@#$%^1", true}, {"", false},         {"12345678", false},
      {"Passw0rd with blank", true},  // the rule alone; the typing filter keeps the blank out
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(matchesPasswordRule(text), valid) << text;
}

TEST(AccountRules, EmailAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"asha@example.com", true}, {"a.b+c@mail.example.in", true}, {"asha@example.c", false},
      {"asha@example.c0m", false}, {"asha@example", false},          {"@example.com", false},
      {"asha example@x.com", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidEmail(text), valid) << text;
}

TEST(AccountRules, MaskEmail) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {"abcdefghi@gmail.com", "abcd**********.com"},
      {"a@mail.in", "a****.in"},
      {"ab@mail.in", "a*****.in"},
      {"abc@mail.in", "ab*****.in"},
      {"abcd@mail.in", "abc*****.in"},
      {"abcde@mail.in", "abcd*****.in"},
      {"@mail.in", "****.in"},
      {"abcde@mail", "abcd*****"},
      {"abcde@mail.", "abcd*****"},
      {"abcde@mail.co.uk", "abcd*****.co"},
      // No "@", or no address at all: an empty mask, never a failure.
      {"no-at-sign.example.com", ""},
      {"", ""},
      {std::nullopt, ""},
  };
  for (const auto& [email, masked] : cases) EXPECT_EQ(maskEmail(email), masked) << email.value_or("(absent)");
}

}  // namespace
