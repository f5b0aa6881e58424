#pragma once
// A path as the list of its drawing steps, for shape layers, masks and
// shadow paths. Nothing is drawn: tests read the steps and the bounds.
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

// Corners of a rectangle, as a bit set.
enum RectCorner : unsigned {
  TopLeft = 1,
  TopRight = 2,
  BottomLeft = 4,
  BottomRight = 8,
  AllCorners = 15,
};

class BezierPath {
 public:
  enum class Step { MoveTo, LineTo, QuadCurveTo, CurveTo, Arc, Close, Rect, RoundedRect, Oval };
  struct Element {
    Step step;
    std::vector<Point> points;   // end point first, then control points
    ui::Rect rect;               // Rect, RoundedRect, Oval
    Size cornerRadii;            // RoundedRect
    unsigned corners = AllCorners;
    double radius = 0, startAngle = 0, endAngle = 0;  // Arc (radians)
    bool clockwise = true;
  };

  BezierPath() = default;
  static BezierPath rect(const ui::Rect& r);
  static BezierPath roundedRect(const ui::Rect& r, double cornerRadius);
  static BezierPath roundedRect(const ui::Rect& r, unsigned corners, Size radii);
  static BezierPath oval(const ui::Rect& r);
  static BezierPath arc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

  void moveTo(Point p);
  void addLineTo(Point p);
  void addQuadCurveTo(Point p, Point control);
  void addCurveTo(Point p, Point control1, Point control2);
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void close();
  void append(const BezierPath& other);

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The smallest rectangle holding every point and shape of the path
  // (control points included, arcs as their full circle).
  ui::Rect bounds() const;

 private:
  std::vector<Element> elements_;
};

}  // namespace platform::ui
