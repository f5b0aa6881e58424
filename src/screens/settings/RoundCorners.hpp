#pragma once
// Rounds some corners of a view by masking its layer. Main thread.
#include "platform/ui/BezierPath.hpp"
#include "platform/ui/View.hpp"

// A shape-layer mask the size of the view, centred on it, whose path is the
// view's bounds with `corners` (a RectCorner set) rounded by `radius` in
// both directions. Replaces any mask the view had.
void roundCorners(unsigned corners, platform::ui::View& view, double radius);
