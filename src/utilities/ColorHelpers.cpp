/*
 * Converts between hex text and colours, and builds the application's header gradient and alert
 * styling. applyStyle takes its message colour from colorFromHex.
 */
#include "utilities/ColorHelpers.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/Bytes.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Screen.hpp"

using namespace platform::ui;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int component255(double value) {
  // Truncated toward zero; kept within a byte so that the text stays "#rrggbb".
  return std::clamp(static_cast<int>(value * 255), 0, 255);
}

}  // namespace

Color colorFromHex(std::string_view hex) {
  while (!hex.empty() && isBlank(hex.front())) hex.remove_prefix(1);
  while (!hex.empty() && isBlank(hex.back())) hex.remove_suffix(1);
  std::string code(hex);
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  if (!code.empty() && code.front() == '#') code.erase(0, 1);
  // After trimming, upper-casing and dropping "#", " #4a4a4a\n" becomes "4A4A4A" and is read.
  // "#fff" leaves three characters and gives grey.
  if (code.size() != 6) return Color::gray();
  uint32_t v = 0;
  for (char c : code) {
    const int digit = platform::hexDigitValue(c);
    // A non-hex character stops reading and keeps the digits read so far. "12G456" gives v = 0x12,
    // so red 0, green 0 and blue 0x12/255.
    if (digit < 0) break;
    v = (v << 4) | static_cast<uint32_t>(digit);
  }
  // Each byte over 255 gives a component between 0 and 1. For example, 0x4A gives 74/255, about
  // 0.29.
  return Color(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1.0);
}

std::string hexString(const Color& color) {
  // For example, red 1.0, green 0.5 and blue 0 give 255, 127 and 0, which is 0xff7f00 and the text
  // "#ff7f00".
  const int rgb = (component255(color.redComponent()) << 16) | (component255(color.greenComponent()) << 8) | component255(color.blueComponent());
  char text[8];
  // Eight bytes hold "#", six digits and the terminator. Clamping each component to a byte keeps
  // rgb within six hex digits.
  std::snprintf(text, sizeof text, "#%06x", rgb);
  return text;
}

std::shared_ptr<GradientLayer> navigationBarGradient() {
  auto gradient = std::make_shared<GradientLayer>();
  // The width is read once, when the layer is made.
  gradient->frame = Rect(0, 0, Screen::main().bounds().width(), 64);
  gradient->colors = {Color::rgb255(120, 173, 255), Color::rgb255(26, 56, 209)};
  // The start and end points sit at mid-height on the left and right edges, which makes the
  // gradient run horizontally.
  gradient->startPoint = {0, 0.5};
  gradient->endPoint = {1, 0.5};
  return gradient;
}

void applyStyle(AlertController& alert) {
  if (alert.message && !alert.message->empty()) {
    TextAttributes attributes;
    attributes.font = Font::systemFont(14);
    attributes.foregroundColor = colorFromHex("#4a4a4a");
    alert.attributedMessage = AttributedString(*alert.message, attributes);
  }
  auto view = alert.view();
  // Each level is checked before front(), so an alert whose view tree is shallower keeps its look
  // instead of reading from an empty list.
  if (view->subviews().empty()) return;
  const auto& first = view->subviews().front();
  if (first->subviews().empty()) return;
  const auto& second = first->subviews().front();
  if (second->subviews().empty()) return;
  second->subviews().front()->backgroundColor = Color::whiteColor();
}
