/*
 * Computes HMAC-SHA256 and walks the digest backwards from its end, so the last n bytes come out
 * in reverse order.
 */
#include "mesh/core/ReversedHmacTail.hpp"

#include <algorithm>

#include "platform/Crypto.hpp"

platform::Bytes reversedHmacTail(platform::ByteView key, platform::ByteView data, size_t n) {
  const platform::Bytes digest = platform::crypto::hmacSha256(key, data);
  n = std::min(n, digest.size());
  return platform::Bytes(digest.rbegin(), digest.rbegin() + static_cast<std::ptrdiff_t>(n));
}
