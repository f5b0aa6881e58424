/*
 * Plain value types for points, sizes, rectangles, insets and affine transforms, each compared
 * field by field with defaulted equality. Rect reads its edges with fmin and fmax, so a negative
 * size still gives ordered bounds.
 */
#pragma once
// Points, sizes, rectangles, insets and affine transforms, in points. No
// layout is computed from them: screens set and read them as data.
#include <cmath>

namespace platform::ui {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  // With a negative width, origin.x + width is the smaller edge: Rect(10, 0, -4, 1) spans minX 6
  // to maxX 10.
  double minX() const { return std::fmin(origin.x, origin.x + size.width); }
  double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  double minY() const { return std::fmin(origin.y, origin.y + size.height); }
  double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
  // Uses the signed width, so the result is still the centre either way: for Rect(10, 0, -4, 1) it
  // is 8.
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  // Half-open: the min edges are inside and the max edges outside, so Rect(0, 0, 10, 10) contains
  // (0, 0) but not (10, 5), and a zero-sized rect contains nothing.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // Only a zero side counts as empty; a negative size does not.
  bool isEmpty() const { return size.width == 0 || size.height == 0; }
  bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// The affine transform [a b 0; c d 0; tx ty 1], as the platform writes it.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // cos and sin of multiples of pi are not exact in double, and isIdentity compares exactly, so
  // rotation(2 * pi) need not test as identity.
  static AffineTransform rotation(double radians) {
    return {std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
  }
  bool isIdentity() const { return *this == AffineTransform{}; }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::ui
