/*
 * Encodes bytes as padded standard Base64 with OpenSSL's block encoder, and decodes only after
 * checking character by character that the text is whole Base64. OpenSSL's block decoder counts
 * padding as zero bytes, so the decoder trims those from its result.
 */
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"

#include <openssl/evp.h>

std::string rivozavBase64Encode(platform::ByteView bytes) {
  // Four characters per started group of three bytes: 5 bytes give 4 * ((5 + 2) / 3) = 8
  // characters. Empty input gives an empty string.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (!bytes.empty())
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  return out;
}

std::optional<platform::Bytes> rivozavBase64Decode(std::string_view text) {
  // Only whole groups of four characters are accepted.
  if (text.size() % 4 != 0) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/';
    // Padding only in the last two places, and nothing after it.
    const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
    if (!alphabet && !padding) return std::nullopt;
  }
  // Room for three bytes per group, padding included. It is trimmed below.
  platform::Bytes out(text.size() / 4 * 3);
  if (text.empty()) return out;
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t pad = 0;
  // EVP_DecodeBlock counts each '=' as a decoded zero byte: "QQ==" gives n = 3, pad = 2, so one
  // byte remains.
  if (text.back() == '=') ++pad;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}
