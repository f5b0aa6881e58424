#pragma once
// A pulse: rings that grow from a point and fade, repeated, as a layer to add
// under a view's layer. start() adds the animation (under the key "pulse")
// to each ring; stop() removes them.
#include <limits>
#include <optional>

#include "platform/ui/Layer.hpp"

namespace platform::ui {

class PulseAnimation : public Layer {
 public:
  PulseAnimation() = default;
  const char* kind() const override { return "PulseAnimation"; }

  int numPulse = 1;
  double radius = 60;
  double animationDuration = 3;
  double pulseInterval = 0;
  double repeatCount = std::numeric_limits<double>::infinity();
  double keyTimeForHalfOpacity = 0.2;
  double fromValueForRadius = 0;
  std::optional<Color> pulseColor;

  void start();
  void stop();
  bool isPulsating() const { return pulsating_; }

 private:
  bool pulsating_ = false;
};

}  // namespace platform::ui
