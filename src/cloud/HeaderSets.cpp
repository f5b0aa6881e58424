/*
 * Builds the header maps for cloud requests and encodes Basic credentials. Every set starts from
 * plain(); defaults() adds the tenant header, and bearer(), picture() and basic() add an
 * Authorization value on top of one of those two. Text holding a token or a password is sized once
 * with reserve() and cleared with platform::clearText once it has been copied into the header.
 */
#include "cloud/HeaderSets.hpp"

#include "app/model/DeviceOpHistory.hpp"

namespace header_sets {

platform::Headers plain() {
  return {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
}

// plain() plus "tenantUid", whose value comes from cloudTenantUid().
platform::Headers defaults() {
  auto headers = plain();
  headers["tenantUid"] = cloudTenantUid();
  return headers;
}

namespace {

// "Bearer <token>", built in one buffer of its final size.
std::string bearerValue(const std::optional<platform::SecretText>& token) {
  static constexpr std::string_view kScheme = "Bearer ";
  std::string value;
  // Reserving the final size lets the appends run without reallocating, so no partly filled buffer
  // holding the token is left behind.
  value.reserve(kScheme.size() + (token ? token->size() : 0));
  value.append(kScheme);
  if (token) value.append(token->text());
  return value;
}

}  // namespace

platform::Headers bearer(const std::optional<platform::SecretText>& token) {
  auto headers = defaults();
  headers["Authorization"] = bearerValue(token);
  return headers;
}

platform::Headers picture(const std::optional<platform::SecretText>& token) {
  auto headers = plain();
  headers["Authorization"] = bearerValue(token);
  return headers;
}

// Either part absent gives "Basic " with nothing after it. With both present, the header is built
// in three buffers ("user:password", its base64 text, then the header value), and each is cleared
// once the next one holds its content.
platform::Headers basic(const std::optional<std::string>& userName, const std::optional<std::string>& password) {
  auto headers = defaults();
  if (!userName || !password) {
    headers["Authorization"] = "Basic ";
    return headers;
  }
  std::string credentials;
  credentials.reserve(userName->size() + 1 + password->size());
  credentials.append(*userName).append(":").append(*password);
  std::string encoded = base64(credentials);
  platform::clearText(credentials);
  std::string value;
  // 6 is the length of "Basic ".
  value.reserve(6 + encoded.size());
  value.append("Basic ").append(encoded);
  platform::clearText(encoded);
  headers["Authorization"] = std::move(value);
  return headers;
}

std::string base64(const std::string& text) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters per started group of three bytes. For example, "ab" gives (2 + 2) / 3 * 4 = 4,
  // which is "YWI=".
  out.reserve((text.size() + 2) / 3 * 4);
  size_t i = 0;
  // The test `i + 2 < size` rather than `i < size - 2` keeps the unsigned subtraction from
  // wrapping when the text is shorter than two bytes.
  for (; i + 2 < text.size(); i += 3) {
    uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes are left over. Their 24-bit group is zero-filled, and "=" pads the output to
  // four characters. For "ab", n = 0x616200 gives the indices 24, 22 and 8, which are "YWI", and
  // then "=".
  if (size_t rest = text.size() - i; rest > 0) {
    uint32_t n = uint8_t(text[i]) << 16;
    if (rest == 2) n |= uint8_t(text[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace header_sets
