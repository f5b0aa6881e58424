#include "cache/Cryptogrpahy.hpp"

#include <charconv>

#include "platform/Crypto.hpp"

namespace {
constexpr size_t kBlock = 16;
}  // namespace

Cryptogrpahy::Cryptogrpahy(std::string_view keyText, platform::Bytes iv) : iv_(std::move(iv)) {
  for (char c : keyText) {
    if (c != '-') key_.push_back(static_cast<uint8_t>(c));
  }
  if (iv_.size() > kBlock) iv_.resize(kBlock);
}

bool Cryptogrpahy::isUsable() const {
  return (key_.size() == 16 || key_.size() == 24 || key_.size() == 32) && iv_.size() == kBlock;
}

std::optional<platform::Bytes> Cryptogrpahy::encrypt(std::string_view text) const {
  if (text.empty() || !isUsable()) return std::nullopt;
  return platform::crypto::aesCbcEncrypt(key_, iv_, platform::bytesOf(text));
}

std::optional<std::string> Cryptogrpahy::decrypt(const std::optional<platform::Bytes>& stored) const {
  if (!stored || !isUsable()) return std::nullopt;
  auto plain = platform::crypto::aesCbcDecrypt(key_, iv_, *stored);
  if (!plain) return std::nullopt;
  return platform::stringOf(*plain);
}

std::optional<int64_t> Cryptogrpahy::decryptInt(const std::optional<platform::Bytes>& stored) const {
  auto text = decrypt(stored);
  if (!text || text->empty()) return std::nullopt;
  return integerFromText(*text);
}

std::optional<int64_t> Cryptogrpahy::integerFromText(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Read with the sign so that the most negative value fits.
  std::string digits = (negative ? "-" : "") + std::string(text);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}
