/*
 * Computes an animation's full span and deep-copies groups.
 */
#include "platform/ui/Animation.hpp"

namespace platform::ui {

double Animation::totalTime() const {
  const double once = duration > 0 ? duration : kDefaultDuration;
  const double repeats = repeatCount > 0 ? repeatCount : 1;
  // Example: beginTime 1, duration 0, repeatCount 2, autoreverses gives 1 + 0.25·2·2 = 2.
  return beginTime + once * repeats * (autoreverses ? 2 : 1);
}

std::shared_ptr<Animation> AnimationGroup::clone() const {
  auto copy = std::make_shared<AnimationGroup>(*this);
  for (auto& a : copy->animations) a = a ? a->clone() : nullptr;
  return copy;
}

}  // namespace platform::ui
