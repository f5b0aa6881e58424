/*
 * Keeps view animation records in one shared log. record returns the index that markFinished
 * takes, and indexes past the end are ignored.
 */
#include "platform/ui/AnimationLog.hpp"

#include "platform/Singletons.hpp"

namespace platform::ui {

AnimationLog& AnimationLog::shared() { return ResettableSingleton<AnimationLog>::get(); }

size_t AnimationLog::record(ViewAnimationRecord record) {
  records_.push_back(record);
  return records_.size() - 1;
}

void AnimationLog::markFinished(size_t index) {
  if (index < records_.size()) records_[index].finished = true;
}

}  // namespace platform::ui
