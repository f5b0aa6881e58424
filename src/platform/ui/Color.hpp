#pragma once
// A colour as a value: red, green, blue and alpha from 0 to 1, with the
// platform's name when it is one of the named system colours. Two colours
// are equal when their components are; the name is for reading only.
#include <string>

namespace platform::ui {

class Color {
 public:
  Color() = default;
  Color(double red, double green, double blue, double alpha = 1.0, std::string name = {})
      : r_(red), g_(green), b_(blue), a_(alpha), name_(std::move(name)) {}

  // Components given as 0 to 255.
  static Color rgb255(int red, int green, int blue, double alpha = 1.0);
  static Color white(double white, double alpha = 1.0);

  static Color black();
  static Color whiteColor();
  static Color clear();
  static Color gray();
  static Color lightGray();
  static Color darkGray();
  static Color red();
  static Color green();
  static Color blue();
  static Color orange();
  static Color systemBlue();
  static Color systemOrange();
  static Color systemRed();
  static Color systemGreen();
  static Color systemGray();
  static Color systemGroupedBackground();
  static Color label();

  double redComponent() const { return r_; }
  double greenComponent() const { return g_; }
  double blueComponent() const { return b_; }
  double alphaComponent() const { return a_; }
  const std::string& name() const { return name_; }

  Color withAlphaComponent(double alpha) const;
  // "#rrggbb" (alpha left out when 1, else "#rrggbbaa"); for the renderer and tests.
  std::string hexDescription() const;

  bool operator==(const Color& o) const { return r_ == o.r_ && g_ == o.g_ && b_ == o.b_ && a_ == o.a_; }

 private:
  double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
  std::string name_;
};

}  // namespace platform::ui
