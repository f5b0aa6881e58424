/*
 * Copies text byte by byte, turning C0 controls other than line feed, DEL, and UTF-8 encoded C1
 * characters into visible escapes; all other bytes pass unchanged.
 */
#include "apps/razad/PrintableText.hpp"

namespace razad {
namespace {

void appendHex(std::string& out, unsigned char c) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  out += kDigits[c >> 4];
  out += kDigits[c & 0xF];
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : '\0');
    if ((c < 0x20 && c != '\n') || c == 0x7F) {
      out += "\\x";
      appendHex(out, c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F as UTF-8
      out += "\\u00";
      appendHex(out, next);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace razad
