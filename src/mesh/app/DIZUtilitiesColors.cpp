// The toolbox's colours: packed RGB numbers, hexadecimal colour texts, the
// named colours, the colour-wheel pick and the two image makers.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "mesh/app/DIZNamedColors.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/Log.hpp"

using platform::ui::Color;

namespace {

constexpr float kComponentMax = 255.0f;

struct Rgb {
  int red, green, blue;
};

// Bits 16–23 are red, 8–15 green and 0–7 blue. Anything above bit 23, such as an alpha byte, is
// dropped, so 0x80FF8000 gives 255, 128, 0.
Rgb unpack(int64_t rgb) {
  return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
}

// A component (0 to 1) as 0 to 255, halves away from zero, in single precision.
int componentByte(double component) {
  // The value is clamped after rounding: 1.2 gives 306, stored as 255, and -0.1 gives 0.
  const long value = std::lround(static_cast<float>(component) * kComponentMax);
  return static_cast<int>(std::clamp(value, 0L, 255L));
}

// Hue, saturation and brightness (each 0 to 1; saturation above 1 counts as 1)
// as a colour.
Color colorFromHsb(float hue, float saturation, float brightness) {
  const float s = std::clamp(saturation, 0.0f, 1.0f);
  // Hue 1 gives sector 6, which % 6 turns back to sector 0, so both ends of the hue range give
  // red.
  const float sector = hue * 6.0f;
  const int i = static_cast<int>(std::floor(sector)) % 6;
  const float f = sector - std::floor(sector);
  // Hue 0.25 at full saturation and brightness gives sector 1.5, i 1, f 0.5, q 0.5 and p 0, so
  // case 1 returns (0.5, 1, 0).
  const float p = brightness * (1 - s), q = brightness * (1 - s * f), t = brightness * (1 - s * (1 - f));
  const float v = brightness;
  switch (i) {
    case 0: return Color(v, t, p);
    case 1: return Color(q, v, p);
    case 2: return Color(p, v, t);
    case 3: return Color(p, q, v);
    case 4: return Color(t, p, v);
    default: return Color(v, p, q);
  }
}

}  // namespace

Color DIZUtilities::colorFromRGB(int64_t rgb) {
  const Rgb c = unpack(rgb);
  return Color(c.red / kComponentMax, c.green / kComponentMax, c.blue / kComponentMax, 1.0);
}

Color DIZUtilities::colorFromHex(std::string_view text) {
  constexpr size_t kCharactersRead = 9;
  constexpr int kDigits = 6;
  int64_t value = 0;
  int digits = 0;
  // Reads at most nine characters, skipping non-hex ones such as '#', and stops at six digits.
  // Fewer digits stay right-aligned, so "#F80" gives green 15 and blue 128, and empty text gives
  // opaque black.
  for (size_t i = 0; i < text.size() && i < kCharactersRead && digits < kDigits; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) continue;
    value = value * 16 + digit;
    ++digits;
  }
  const Rgb c = unpack(value);
  return Color(static_cast<float>(c.red / 255.0), static_cast<float>(c.green / 255.0),
               static_cast<float>(c.blue / 255.0), 1.0);
}

Color DIZUtilities::colorFromActualRed(float red, float green, float blue, float alpha) {
  return Color(red / kComponentMax, green / kComponentMax, blue / kComponentMax, alpha);
}

std::string DIZUtilities::hexFromRGB(int64_t rgb) {
  platform::Log::write("DIZUtilities", "* " + std::to_string(rgb));
  const Rgb c = unpack(rgb);
  char text[8];
  // Uppercase, with each byte in a two-column field; 0xFF8000 gives "FF8000".
  std::snprintf(text, sizeof text, "%2X%2X%2X", c.red, c.green, c.blue);
  return text;
}

int64_t DIZUtilities::rgbFromColor(const std::optional<Color>& color) {
  if (!color) return 0;
  // Alpha takes the top byte, so opaque red packs as 0xFFFF0000, which is negative after the
  // int32_t cast. unpack drops that byte, so colorFromRGB recovers the same red, green and blue.
  const uint32_t argb = static_cast<uint32_t>(componentByte(color->alphaComponent())) << 24 |
                        static_cast<uint32_t>(componentByte(color->redComponent())) << 16 |
                        static_cast<uint32_t>(componentByte(color->greenComponent())) << 8 |
                        static_cast<uint32_t>(componentByte(color->blueComponent()));
  return static_cast<int32_t>(argb);
}

std::optional<std::string> DIZUtilities::hexFromColor(const std::optional<Color>& color) {
  if (!color) return std::nullopt;
  char text[8];
  // Lowercase and zero-padded: (1, 0.5, 0) gives "ff8000", as 127.5 rounds to 128.
  std::snprintf(text, sizeof text, "%02x%02x%02x", componentByte(color->redComponent()),
                componentByte(color->greenComponent()), componentByte(color->blueComponent()));
  return text;
}

std::optional<Color> DIZUtilities::multiplyIntensityOfColor(const std::optional<Color>& color, double factor) {
  if (!color) return std::nullopt;
  // Alpha is kept and nothing is clamped here, so a factor above 1 can give components above 1.
  return Color(color->redComponent() * factor, color->greenComponent() * factor, color->blueComponent() * factor,
               color->alphaComponent());
}

std::optional<std::string> DIZUtilities::rgbFromColorName(std::string_view name) {
  for (const auto& entry : DIZNamedColors::table())
    if (entry.colorName == name) return std::string(entry.hexValue);
  return std::nullopt;
}

std::string DIZUtilities::colorNameForRGB(int64_t rgb) {
  const Rgb wanted = unpack(rgb);
  // This starts above the largest possible distance, 65025, so the first entry always replaces it;
  // an empty table gives an empty name.
  int64_t best = INT32_MAX;
  std::string_view bestName;
  for (const auto& entry : DIZNamedColors::table()) {
    const Rgb c = unpack(std::stoll(std::string(entry.hexValue), nullptr, 16));
    const int64_t dr = c.red - wanted.red, dg = c.green - wanted.green, db = c.blue - wanted.blue;
    // Integer mean of the squared differences: 0xFF0000 against an entry 0xFE0000 gives 1 / 3 = 0,
    // the same as an exact match. With strict <, ties keep the earlier entry.
    const int64_t distance = (dr * dr + dg * dg + db * db) / 3;
    if (distance < best) {
      best = distance;
      bestName = entry.colorName;
    }
  }
  return std::string(bestName);
}

Color DIZUtilities::colorFromImageAtPoint(platform::ui::Point& point, double width, double height) {
  constexpr float kPi = 3.14159265358979323846f;
  const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
  const float radius = static_cast<float>(width) / 2;
  const float dx = static_cast<float>(point.x) - cx, dy = static_cast<float>(point.y) - cy;
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  // A point outside the wheel is moved and written back to the caller's point; with width = height
  // = 200, (300, 100) becomes (200, 100) on the edge.
  if (distance > radius) point = {cx + cx / distance * dx, cy + cy / distance * dy};
  // Outside the wheel this exceeds 1, and colorFromHsb clamps it to full saturation.
  const float saturation = radius > 0 ? distance / radius : 0;
  float degrees = angle * 180 / kPi;
  // A point straight right of the centre has angle 0, which becomes 360 degrees, hue 1, and so
  // red.
  if (angle <= 0) degrees += 360;
  return colorFromHsb(degrees / 360, saturation, 1);
}

platform::ui::ImagePtr DIZUtilities::imageWithColor(const Color& color) {
  return platform::ui::Image::make({1, 1}, {}, [color](platform::ui::Point) { return color; });
}

platform::ui::ImagePtr DIZUtilities::imageWithImage(const platform::ui::ImagePtr& image, platform::ui::Size size) {
  if (!image) return platform::ui::Image::make(size);
  const platform::ui::Size from = image->size();
  // Each point of the new image shows the point of the old one at the same place in proportion.
  return platform::ui::Image::make(size, {}, [image, from, size](platform::ui::Point p) {
    // Nearest point, with no blending: shrinking 100 wide to 50, new x 10 reads old x 20. A zero
    // target size reads 0.
    const double x = size.width > 0 ? p.x * from.width / size.width : 0;
    const double y = size.height > 0 ? p.y * from.height / size.height : 0;
    return image->colorAt({x, y}).value_or(Color::clear());
  });
}
