/*
 * Builds colour values: factories that scale 0 to 255 components into the 0 to 1 range, a grey
 * from one level, and fixed colours that carry their name. withAlphaComponent keeps the name along
 * with the new alpha, though equality ignores names. hexDescription formats the components for the
 * renderer.
 */
#include "platform/ui/Color.hpp"

#include <cmath>
#include <cstdio>

namespace platform::ui {

Color Color::rgb255(int red, int green, int blue, double alpha) {
  // Each component is divided by 255.0 and is not clamped, so rgb255(255, 128, 0) gives 1, about
  // 0.502 and 0.
  return Color(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

Color Color::white(double white, double alpha) { return Color(white, white, white, alpha); }

Color Color::black() { return Color(0, 0, 0, 1, "black"); }
Color Color::whiteColor() { return Color(1, 1, 1, 1, "white"); }
Color Color::clear() { return Color(0, 0, 0, 0, "clear"); }
Color Color::gray() { return Color(0.5, 0.5, 0.5, 1, "gray"); }
// Thirds of full intensity: hexDescription turns 2/3 into 170 (aa) and 1/3 into 85 (55).
Color Color::lightGray() { return Color(2.0 / 3, 2.0 / 3, 2.0 / 3, 1, "lightGray"); }
Color Color::darkGray() { return Color(1.0 / 3, 1.0 / 3, 1.0 / 3, 1, "darkGray"); }
Color Color::red() { return Color(1, 0, 0, 1, "red"); }
Color Color::green() { return Color(0, 1, 0, 1, "green"); }
Color Color::blue() { return Color(0, 0, 1, 1, "blue"); }
Color Color::orange() { return Color(1, 0.5, 0, 1, "orange"); }
Color Color::systemBlue() { return Color(0, 122 / 255.0, 1, 1, "systemBlue"); }
Color Color::systemOrange() { return Color(1, 149 / 255.0, 0, 1, "systemOrange"); }
Color Color::systemRed() { return Color(1, 59 / 255.0, 48 / 255.0, 1, "systemRed"); }
Color Color::systemGreen() { return Color(52 / 255.0, 199 / 255.0, 89 / 255.0, 1, "systemGreen"); }
Color Color::systemGray() { return Color(142 / 255.0, 142 / 255.0, 147 / 255.0, 1, "systemGray"); }
Color Color::systemGroupedBackground() {
  return Color(242 / 255.0, 242 / 255.0, 247 / 255.0, 1, "systemGroupedBackground");
}
Color Color::label() { return Color(0, 0, 0, 1, "label"); }

Color Color::withAlphaComponent(double alpha) const { return Color(r_, g_, b_, alpha, name_); }

std::string Color::hexDescription() const {
  // Clamps a component to 0..1 and rounds it to the nearest of 0..255, so 0.5 gives lround(127.5)
  // = 128 (hex 80) and -0.2 gives 0.
  auto byte = [](double v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<int>(std::lround(v * 255));
  };
  // 16 bytes hold the longest output, '#' plus eight hex digits and the terminator, because every
  // byte is clamped to two digits.
  char buf[16];
  // Only an alpha of exactly 1.0 drops the alpha byte, so an alpha of 0.999 still gives eight
  // digits, and clear() gives #00000000.
  if (a_ == 1.0) {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(r_), byte(g_), byte(b_));
  } else {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r_), byte(g_), byte(b_), byte(a_));
  }
  return buf;
}

}  // namespace platform::ui
