/*
 * Converts between bytes and hex text. It also checks UTF-8 by decoding each sequence and
 * rejecting any that is malformed, overlong, a surrogate or beyond U+10FFFF.
 */
#include "platform/Bytes.hpp"

namespace platform {
namespace {

std::string hexWith(ByteView bytes, const char* digits) {
  std::string out;
  out.resize(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // High nibble first: 0xA5 gives "a5" or "A5".
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

std::string toHex(ByteView bytes) { return hexWith(bytes, "0123456789abcdef"); }
std::string toHexUpper(ByteView bytes) { return hexWith(bytes, "0123456789ABCDEF"); }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool fromHex(std::string_view hex, Bytes& out) {
  // out is cleared up front and is only assigned after a full parse, so any failure leaves it
  // empty.
  out.clear();
  if (hex.size() % 2 != 0) return false;
  Bytes result;
  result.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = hexDigitValue(hex[i]);
    int lo = hexDigitValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    result.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  out = std::move(result);
  return true;
}

bool isValidUtf8(std::string_view text) {
  static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<uint8_t>(text[i]);
    size_t extra;
    if (c < 0x80) extra = 0;
    else if ((c >> 5) == 0x6) extra = 1;
    else if ((c >> 4) == 0xE) extra = 2;
    else if ((c >> 3) == 0x1E) extra = 3;
    else return false;
    // Compared against the bytes left after the lead, so no continuation byte is read past the
    // end; i < size keeps the subtraction from wrapping.
    if (extra > text.size() - 1 - i) return false;
    // The lead byte keeps 5, 4 or 3 payload bits (masks 0x1F, 0x0F, 0x07). For example, E2 82 AC
    // builds 0x2, then 0x82, then 0x20AC.
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // kMinimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, the least value a
    // two-byte sequence may carry.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace platform
