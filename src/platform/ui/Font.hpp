#pragma once
// A font as a value: a family name (empty for the system font), a point size
// and a weight. Text width is measured with a fixed width per character so
// that layout rules that depend on it stay deterministic.
#include <string>

namespace platform::ui {

enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

struct Font {
  std::string name;  // empty: the system font
  double pointSize = 17;
  FontWeight weight = FontWeight::Regular;

  static Font systemFont(double size, FontWeight weight = FontWeight::Regular) { return {"", size, weight}; }
  static Font boldSystemFont(double size) { return {"", size, FontWeight::Bold}; }
  static Font named(std::string name, double size) { return {std::move(name), size, FontWeight::Regular}; }

  bool isSystemFont() const { return name.empty(); }
  // Width of `text` in points: 0.6 of the point size per character (UTF-8
  // code point), bold and heavier weights 0.65.
  double widthOf(const std::string& text) const;

  bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
