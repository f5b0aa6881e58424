#include "cache/CacheValueText.hpp"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

// The C locale, made once, so that a process locale with a decimal comma
// never changes how a stored real reads.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::string CacheValueText::fromInteger(int64_t value) { return std::to_string(value); }

std::optional<std::string> CacheValueText::fromOptionalInteger(std::optional<int64_t> value) {
  return value ? std::optional(fromInteger(*value)) : std::nullopt;
}

std::string CacheValueText::fromReal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // A whole value keeps one zero after the point, unless the text is already
  // in exponent form or not a number at all ("inf", "nan").
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string CacheValueText::fromFlag(bool value) { return value ? "true" : "false"; }

std::optional<int64_t> CacheValueText::integerFromText(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // Read with the sign so that the most negative value fits.
  const std::string signedDigits = (text.front() == '-' ? "-" : "") + std::string(digits);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
  if (ec != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
  return value;
}

std::optional<double> CacheValueText::realFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  switch (text.front()) {
    case '\0': case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
      return std::nullopt;
    default:
      break;
  }
  const std::string copy(text);  // strtod needs the terminating NUL
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, cLocale());
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<bool> boolFromCacheString(std::string_view text) {
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  return std::nullopt;
}
