/*
 * Checks and masks the text of the account forms. Lengths and masks count user-visible characters
 * through the TextRange helpers, not bytes. The password and e-mail checks match the whole text
 * against a fixed regular expression.
 */
#include "screens/account/AccountRules.hpp"

#include <cstdlib>
#include <regex>
#include <vector>

#include "platform/ui/TextRange.hpp"

bool isValidMobileNumber(std::string_view text) {
  // strtod must use every character: "98765 4321" stops at the space and fails, and "1234567890"
  // reads fully but lies below 5000000001.
  if (platform::ui::characterCount(text) != 10 || text.empty() || text.front() == ' ') return false;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  return value >= 5000000001.0 && value <= 9999999999.0;
}

bool matchesPasswordRule(std::string_view text) {
  static const std::regex rule(R"(^(?=.*\d)(?=.*[a-zA-Z])(?:[!@#$%^&*,_-]*)?.{8,})");
  return std::regex_match(text.begin(), text.end(), rule);
}

bool isValidEmail(std::string_view text) {
  static const std::regex rule(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64})");
  return std::regex_match(text.begin(), text.end(), rule);
}

bool isDigitsOnly(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string maskText(std::string_view text, size_t kept) {
  std::string masked;
  size_t index = 0;
  for (const std::string& character : platform::ui::splitCharacters(text)) masked += index++ < kept ? character : "*";
  return masked;
}

namespace {

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::string maskEmail(const std::optional<std::string>& email) {
  if (!email) return "";
  const auto parts = splitAt(*email, '@');
  if (parts.size() < 2) return "";
  const std::string& local = parts[0];
  const size_t length = platform::ui::characterCount(local);
  // How much of the local part is kept: length 1 keeps 1, lengths 2 to 4 keep all but one ("abc"
  // gives "ab*"), and 0 or more than 4 keep 4.
  const size_t kept = length >= 1 && length <= 4 ? (length == 1 ? 1 : length - 1) : 4;
  const auto labels = splitAt(parts[1], '.');
  std::string masked = maskText(local, kept) + maskText(labels[0], 0);
  if (labels.size() >= 2 && !labels[1].empty()) masked += "." + labels[1];
  return masked;
}
