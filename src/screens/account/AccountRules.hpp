#pragma once
// The rules of the account forms: the mobile number that is the user name,
// the password rule, the e-mail address, and the masking of an e-mail address
// on the one-time-password screen. Pure functions.
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kPasswordRuleText =
    "Password must have 1 numeric, 1 alphabet and may 1 special character & at least 8 characters long";

// Exactly 10 characters that read as a decimal number (nothing left over)
// between 5000000001 and 9999999999.
bool isValidMobileNumber(std::string_view text);
// At least 8 characters, a digit and an ASCII letter among them.
bool matchesPasswordRule(std::string_view text);
// The whole text is an e-mail address whose last label has 2 to 64 letters.
bool isValidEmail(std::string_view text);
// Only the digits 0 to 9 (the empty text too).
bool isDigitsOnly(std::string_view text);

// The first `kept` characters, then one "*" for each further one.
std::string maskText(std::string_view text, size_t kept);
// The local part partly kept, the first domain label starred, "." and the
// second label: "abcdefghi@gmail.com" gives "abcd**********.com". An absent
// address, or one without "@", gives the empty text.
std::string maskEmail(const std::optional<std::string>& email);
