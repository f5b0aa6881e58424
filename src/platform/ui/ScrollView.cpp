/*
 * Moves the content offset, either in code or as a person's drag, and tells the scroll delegate in
 * the order a real scroll would.
 */
#include "platform/ui/ScrollView.hpp"

#include "platform/RunLoop.hpp"

namespace platform::ui {

void ScrollView::setContentOffset(Point offset, bool animated) {
  contentOffset_ = offset;
  if (auto d = scrollDelegate()) d->scrollViewDidScroll(*this);
  if (!animated) return;
  // The weak reference lets the view be destroyed during the 0.3-second delay, and the callback
  // then does nothing.
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().postAfter(0.3, [weak] {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self) return;
    if (auto d = self->scrollDelegate()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

bool ScrollView::scroll(Point offset) {
  if (!isScrollEnabled || !isInteractable()) return false;
  // Holds a strong reference so that delegate callbacks which drop the last other owner cannot
  // destroy the view mid-call.
  auto keep = weak_from_this().lock();
  auto d = scrollDelegate();
  if (d) d->scrollViewWillBeginDragging(*this);
  contentOffset_ = offset;
  if (d) {
    d->scrollViewDidScroll(*this);
    d->scrollViewDidEndDragging(*this, true);
    d->scrollViewDidEndDecelerating(*this);
  }
  return true;
}

}  // namespace platform::ui
