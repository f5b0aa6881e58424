/*
 * Estimates text width as the number of code points times a fixed fraction of the point size.
 */
#include "platform/ui/Font.hpp"

namespace platform::ui {

double Font::widthOf(const std::string& text) const {
  size_t codePoints = 0;
  for (unsigned char c : text) {
    // Skips UTF-8 continuation bytes, so "é" counts once: 0.6 × 10 = 6 points wide at size 10.
    if ((c & 0xC0) != 0x80) ++codePoints;
  }
  const double perChar = weight >= FontWeight::Semibold ? 0.65 : 0.6;
  return static_cast<double>(codePoints) * perChar * pointSize;
}

}  // namespace platform::ui
