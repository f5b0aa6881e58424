/*
 * Builds paths by appending one Element per call, so a path is just its steps in order; each
 * static maker starts a fresh path holding one element. bounds() walks that list and widens a box
 * by each element's rectangle, full circle or stored points.
 */
#include "platform/ui/BezierPath.hpp"

#include <algorithm>
#include <limits>

namespace platform::ui {

BezierPath BezierPath::rect(const ui::Rect& r) {
  BezierPath p;
  // Fields a step does not use stay zero or empty; corners stays AllCorners except when
  // roundedRect is given a mask.
  p.elements_.push_back({Step::Rect, {}, r, {}, AllCorners, 0, 0, 0, true});
  return p;
}

BezierPath BezierPath::roundedRect(const ui::Rect& r, double cornerRadius) {
  return roundedRect(r, AllCorners, {cornerRadius, cornerRadius});
}

BezierPath BezierPath::roundedRect(const ui::Rect& r, unsigned corners, Size radii) {
  BezierPath p;
  p.elements_.push_back({Step::RoundedRect, {}, r, radii, corners, 0, 0, 0, true});
  return p;
}

BezierPath BezierPath::oval(const ui::Rect& r) {
  BezierPath p;
  p.elements_.push_back({Step::Oval, {}, r, {}, AllCorners, 0, 0, 0, true});
  return p;
}

BezierPath BezierPath::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  BezierPath p;
  p.addArc(center, radius, startAngle, endAngle, clockwise);
  return p;
}

void BezierPath::moveTo(Point p) { elements_.push_back({Step::MoveTo, {p}, {}, {}, AllCorners, 0, 0, 0, true}); }
void BezierPath::addLineTo(Point p) { elements_.push_back({Step::LineTo, {p}, {}, {}, AllCorners, 0, 0, 0, true}); }
void BezierPath::addQuadCurveTo(Point p, Point c) {
  elements_.push_back({Step::QuadCurveTo, {p, c}, {}, {}, AllCorners, 0, 0, 0, true});
}
void BezierPath::addCurveTo(Point p, Point c1, Point c2) {
  elements_.push_back({Step::CurveTo, {p, c1, c2}, {}, {}, AllCorners, 0, 0, 0, true});
}
void BezierPath::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  elements_.push_back({Step::Arc, {center}, {}, {}, AllCorners, radius, startAngle, endAngle, clockwise});
}
void BezierPath::close() { elements_.push_back({Step::Close, {}, {}, {}, AllCorners, 0, 0, 0, true}); }
// Copies the other path's steps after this path's own, so its moves and closes keep their order.
void BezierPath::append(const BezierPath& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

ui::Rect BezierPath::bounds() const {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Starting at +inf and -inf lets the first point set all four edges; if x0 is still inf
  // afterwards, no element had a point or shape.
  double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
  auto take = [&](double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  for (const Element& e : elements_) {
    switch (e.step) {
      case Step::Rect:
      case Step::RoundedRect:
      case Step::Oval:
        take(e.rect.minX(), e.rect.minY());
        take(e.rect.maxX(), e.rect.maxY());
        break;
      // The angles are ignored and the whole circle counts: centre (10,10) with radius 5 gives x
      // and y from 5 to 15.
      case Step::Arc:
        take(e.points[0].x - e.radius, e.points[0].y - e.radius);
        take(e.points[0].x + e.radius, e.points[0].y + e.radius);
        break;
      // Moves, lines and curves add every stored point, control points included; Close stores none
      // and adds nothing.
      default:
        for (const Point& p : e.points) take(p.x, p.y);
    }
  }
  // An empty path, or one made only of Close steps, gives the default rectangle.
  if (x0 == inf) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform::ui
