#include "cache/Cryptogrpahy.hpp"

#include "cache/CacheValueText.hpp"
#include "platform/Crypto.hpp"

namespace {
constexpr size_t kAesBlockBytes = 16;
}  // namespace

Cryptogrpahy::Cryptogrpahy(platform::Bytes key, platform::Bytes iv) : key_(std::move(key)), iv_(std::move(iv)) {
  if (iv_.size() > kAesBlockBytes) iv_.resize(kAesBlockBytes);
}

bool Cryptogrpahy::isUsable() const {
  return (key_.size() == 16 || key_.size() == 24 || key_.size() == 32) && iv_.size() == kAesBlockBytes;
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
  if (!text) return std::nullopt;
  return CacheValueText::integerFromText(*text);
}
