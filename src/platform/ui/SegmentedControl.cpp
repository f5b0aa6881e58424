/*
 * Keeps the segments in a vector and the selection as an index that insertions and removals shift,
 * so that it keeps naming the same segment. Per-segment setters ignore out-of-range indices and
 * getters answer empty or false for them. selectSegment() is the only path here that sends
 * ValueChanged.
 */
#include "platform/ui/SegmentedControl.hpp"

#include <algorithm>

namespace platform::ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) {
  for (const auto& t : titles) segments_.push_back({t, nullptr, true});
}

void SegmentedControl::insertSegment(const std::string& title, size_t index, bool) {
  // An index past the end appends, so with 3 segments an index of 9 becomes 3.
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{title, nullptr, true});
  // A selection at or after the insertion point moves one to the right: with segment 1 selected,
  // inserting at 1 gives 2. kNoSegment (-1) never moves, because index is never negative.
  if (selected_ >= static_cast<int>(index)) ++selected_;
}

void SegmentedControl::insertSegment(ImagePtr image, size_t index, bool) {
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{std::nullopt, std::move(image), true});
  if (selected_ >= static_cast<int>(index)) ++selected_;
}

void SegmentedControl::removeSegment(size_t index, bool) {
  if (index >= segments_.size()) return;
  segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing the selected segment clears the selection, and removing one before it shifts it left:
  // with 2 selected, removing 0 gives 1.
  if (selected_ == static_cast<int>(index)) {
    selected_ = kNoSegment;
  } else if (selected_ > static_cast<int>(index)) {
    --selected_;
  }
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
}

void SegmentedControl::setTitle(std::optional<std::string> title, size_t segment) {
  if (segment < segments_.size()) segments_[segment].title = std::move(title);
}

std::optional<std::string> SegmentedControl::titleForSegment(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].title : std::nullopt;
}

void SegmentedControl::setImage(ImagePtr image, size_t segment) {
  if (segment < segments_.size()) segments_[segment].image = std::move(image);
}

ImagePtr SegmentedControl::imageForSegment(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].image : nullptr;
}

void SegmentedControl::setEnabled(bool enabled, size_t segment) {
  if (segment < segments_.size()) segments_[segment].enabled = enabled;
}

bool SegmentedControl::isEnabledForSegment(size_t segment) const {
  return segment < segments_.size() && segments_[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  // Any out-of-range index, negative included, clears the selection instead of being clamped.
  selected_ = index >= 0 && index < static_cast<int>(segments_.size()) ? index : kNoSegment;
}

std::optional<TextAttributes> SegmentedControl::titleTextAttributes(ControlState state) const {
  auto it = titleAttributes_.find(state);
  return it == titleAttributes_.end() ? std::nullopt : std::optional<TextAttributes>(it->second);
}

bool SegmentedControl::selectSegment(size_t index) {
  if (!isInteractable() || !isEnabledForSegment(index)) return false;
  // Keeps the control alive while action handlers run.
  auto keep = weak_from_this().lock();
  // `changed` is taken before selected_ is overwritten. A momentary control drops back to no
  // selection at once and sends ValueChanged on every tap. Otherwise, tapping the segment that is
  // already selected sends nothing.
  const bool changed = selected_ != static_cast<int>(index);
  selected_ = isMomentary ? kNoSegment : static_cast<int>(index);
  if (changed || isMomentary) sendActions(ValueChanged);
  return true;
}

}  // namespace platform::ui
