/*
 * Builds the pulse as round sublayers. start() first stops and removes any old rings. It then adds
 * max(1, numPulse) new ones, each running a grouped scale and opacity animation under the key
 * "pulse". stop() only removes those animations, so the rings stay as sublayers until the next
 * start().
 */
#include "platform/ui/PulseAnimation.hpp"

#include <algorithm>

namespace platform::ui {

void PulseAnimation::start() {
  stop();
  // Iterates a copy of the sublayer list, because each removal changes the live list.
  for (auto& ring : std::vector<std::shared_ptr<Layer>>(sublayers())) ring->removeFromSuperlayer();
  const int rings = std::max(1, numPulse);
  for (int i = 0; i < rings; ++i) {
    auto ring = std::make_shared<Layer>();
    ring->frame = {0, 0, radius * 2, radius * 2};
    ring->cornerRadius = radius;
    ring->backgroundColor = pulseColor;
    ring->opacity = 0;
    addSublayer(ring);

    auto scale = std::make_shared<BasicAnimation>("transform.scale.xy");
    scale->fromValue = fromValueForRadius;
    scale->toValue = 1.0;
    scale->duration = animationDuration;

    auto opacity = std::make_shared<KeyframeAnimation>("opacity");
    opacity->duration = animationDuration;
    opacity->values = {0.45, 0.45 * 0.5, 0.0};
    opacity->keyTimes = {0, keyTimeForHalfOpacity, 1};

    AnimationGroup group;
    group.animations = {scale, opacity};
    group.duration = animationDuration + pulseInterval;
    group.repeatCount = repeatCount;
    // Ring i begins i/rings of one animation later, so the rings are spread evenly: 3 rings over 3
    // s begin at 0, 1 and 2 s.
    group.beginTime = animationDuration / rings * i;
    ring->add(group, "pulse");
  }
  pulsating_ = true;
}

void PulseAnimation::stop() {
  for (auto& ring : sublayers()) ring->removeAnimation("pulse");
  pulsating_ = false;
}

}  // namespace platform::ui
