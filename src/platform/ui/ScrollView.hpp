#pragma once
// A scroll view: content size, offset and insets, paging and scrolling
// switches, and its delegate. `scroll(to)` is a person's drag that comes to
// rest: the delegate hears the drag begin, the scroll, the drag end and the
// deceleration end.
#include <memory>

#include "platform/ui/View.hpp"

namespace platform::ui {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
 public:
  using View::View;
  const char* kind() const override { return "ScrollView"; }

  Point contentOffset() const { return contentOffset_; }
  // Sets the offset; the delegate hears scrollViewDidScroll, and when
  // animated, scrollViewDidEndScrollingAnimation on the main run loop.
  void setContentOffset(Point offset, bool animated = false);
  Size contentSize;
  EdgeInsets contentInset;
  bool isScrollEnabled = true;
  bool isPagingEnabled = false;
  bool bounces = true;
  bool showsHorizontalScrollIndicator = true;
  bool showsVerticalScrollIndicator = true;

  void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }

  // A person's drag to `offset`; false when scrolling is off or the view
  // cannot be reached.
  bool scroll(Point offset);

 private:
  Point contentOffset_;
  std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
};

}  // namespace platform::ui
