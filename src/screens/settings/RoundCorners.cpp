#include "screens/settings/RoundCorners.hpp"

#include <memory>

#include "platform/ui/Layer.hpp"

using namespace platform::ui;

void roundCorners(unsigned corners, View& view, double radius) {
  auto mask = std::make_shared<ShapeLayer>();
  mask->frame = view.frame();  // the view's size, centred where the view is
  mask->path = BezierPath::roundedRect(view.bounds(), corners, Size{radius, radius});
  view.layer().mask = mask;
}
