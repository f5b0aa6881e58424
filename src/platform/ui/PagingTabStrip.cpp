/*
 * Hosts the subclass's pages as children in a paging scroll container, with the current index in
 * current_. Only the current page's view sits in the container, and only it gets appearance
 * callbacks. installPages rebuilds children, segments and content size from the page-list hook;
 * showPage moves between pages and reports through updateIndicator. Segment changes, taps and
 * swipes all end in moveToViewController, which only records the index before the view loads.
 */
#include "platform/ui/PagingTabStrip.hpp"

#include <algorithm>

#include "platform/ui/Screen.hpp"

namespace platform::ui {

PagingTabStrip::PagingTabStrip(Style style)
    : style_(style),
      container_(std::make_shared<ScrollView>()),
      buttonBar_(std::make_shared<View>()),
      segmented_(std::make_shared<SegmentedControl>()) {
  container_->isPagingEnabled = true;
}

void PagingTabStrip::loadView() {
  const Rect screen = Screen::main().bounds();
  setView(std::make_shared<View>(screen));
  // For a 375 by 667 screen the bar takes y 0 to 50 and the container the 617 points below; the
  // segmented style puts its control in the navigation item and lets the container cover the
  // screen.
  if (style_ == Style::ButtonBar) {
    buttonBar_->setFrame({0, 0, screen.width(), 50});
    viewIfLoaded()->addSubview(buttonBar_);
    container_->setFrame({0, 50, screen.width(), screen.height() - 50});
  } else {
    navigationItem().titleView = segmented_;
    container_->setFrame(screen);
  }
  viewIfLoaded()->addSubview(container_);
}

void PagingTabStrip::viewDidLoad() {
  container_->setScrollDelegate(weakAs<ScrollViewDelegate>());
  if (settings.segmentedControlColor) segmented_->tintColor = settings.segmentedControlColor;
  // A tap on a segment moves to its page; the control already shows it.
  segmented_->addTarget(this, [this](Control&) {
    const int index = segmented_->selectedSegmentIndex();
    // Cleared during the move so updateIndicator does not set the index the control already shows.
    shouldUpdateSegmentedControl = false;
    moveToViewController(index, true);
    shouldUpdateSegmentedControl = true;
  }, ValueChanged);
  installPages(viewControllersForPagerTabStrip());
}

std::vector<ViewController*> PagingTabStrip::appearanceChildren() const {
  // When the index is out of range, as with no pages, no child gets appearance callbacks.
  if (current_ >= 0 && current_ < static_cast<int>(children().size())) return {children()[static_cast<size_t>(current_)].get()};
  return {};
}

void PagingTabStrip::reloadPagerTabStripView() {
  if (!isViewLoaded()) return;
  installPages(viewControllersForPagerTabStrip());
}

void PagingTabStrip::installPages(std::vector<ViewControllerPtr> pages) {
  auto keep = weak_from_this().lock();
  std::erase(pages, nullptr);
  // The page showing before the reload; it is nulled below if removed, so no transition starts
  // from it.
  ViewController* oldPage = appearanceChildren().empty() ? nullptr : appearanceChildren().front();
  const bool visible = isVisible();
  for (auto& old : std::vector<ViewControllerPtr>(children())) {
    if (std::find(pages.begin(), pages.end(), old) != pages.end()) continue;
    if (old.get() == oldPage && visible) old->beginAppearanceTransition(false, false);
    if (auto v = old->viewIfLoaded(); v && v->superview() == container_.get()) v->removeFromSuperview();
    old->removeFromParent();
    if (old.get() == oldPage && visible) old->endAppearanceTransition();
    if (old.get() == oldPage) oldPage = nullptr;
  }
  for (auto& p : pages) {
    if (p->parent()) continue;  // already here, or shown by another container
    addChild(p);
    p->didMove(this);
  }
  // Children in the order given (pages held by another container were skipped).
  std::vector<ViewControllerPtr> ordered;
  for (auto& p : pages) {
    if (p->parent() == this && std::find(ordered.begin(), ordered.end(), p) == ordered.end()) ordered.push_back(p);
  }
  setChildOrder(ordered);
  segmented_->removeAllSegments();
  for (size_t i = 0; i < children().size(); ++i) segmented_->insertSegment(indicatorInfo(i).title, i);
  const int count = static_cast<int>(children().size());
  // The index survives a reload when still in range: index 4 with three pages becomes 2, and no
  // pages gives 0.
  current_ = count == 0 ? 0 : std::min(current_, count - 1);
  if (count > 0) segmented_->setSelectedSegmentIndex(current_);
  // A 375-wide container with three pages gets content 1125 wide.
  container_->contentSize = {container_->frame().width() * count, container_->frame().height()};
  if (count == 0) return;
  ViewController* newPage = children()[static_cast<size_t>(current_)].get();
  if (auto v = newPage->view(); v->superview() != container_.get()) container_->addSubview(v);
  // Reloading with the same current page keeps its view and sends no callbacks.
  if (newPage == oldPage) return;
  if (visible) transition(oldPage, newPage, false);
  if (oldPage) {
    if (auto v = oldPage->viewIfLoaded(); v && v->superview() == container_.get()) v->removeFromSuperview();
  }
}

IndicatorInfo PagingTabStrip::indicatorInfo(size_t index) {
  if (index >= children().size()) return {};
  if (auto provider = std::dynamic_pointer_cast<IndicatorInfoProvider>(children()[index])) {
    return provider->indicatorInfo(*this);
  }
  return {};
}

void PagingTabStrip::updateIndicator(int, int toIndex) {
  if (style_ == Style::Segmented && shouldUpdateSegmentedControl) segmented_->setSelectedSegmentIndex(toIndex);
}

void PagingTabStrip::moveToViewController(int index, bool animated) {
  if (index < 0 || index >= static_cast<int>(children().size())) return;
  // Before the view loads only the index is kept; installPages clamps it when the pages arrive.
  if (!isViewLoaded()) {
    current_ = index;
    return;
  }
  showPage(index, animated);
}

void PagingTabStrip::showPage(int index, bool animated) {
  const int from = current_;
  if (index == from) return;
  auto keep = weak_from_this().lock();
  ViewController* oldPage = children()[static_cast<size_t>(from)].get();
  ViewController* newPage = children()[static_cast<size_t>(index)].get();
  current_ = index;
  if (auto v = newPage->view(); v->superview() != container_.get()) container_->addSubview(v);
  // Appearance callbacks are sent only while visible, but the old view leaves the container either
  // way.
  if (isVisible()) transition(oldPage, newPage, animated);
  if (auto v = oldPage->viewIfLoaded(); v && v->superview() == container_.get()) v->removeFromSuperview();
  // Jumps without animation to width times index, so page 2 of a 375-wide container lands at 750.
  container_->setContentOffset({container_->frame().width() * index, 0}, false);
  updateIndicator(from, index);
}

bool PagingTabStrip::tapTab(int index) {
  if (index < 0 || index >= static_cast<int>(children().size())) return false;
  // The segmented style hands the tap to its control and returns that control's answer; the button
  // bar only checks that it accepts touches.
  if (style_ == Style::Segmented) return segmented_->selectSegment(static_cast<size_t>(index));
  if (!buttonBar_->isInteractable()) return false;
  moveToViewController(index, true);
  return true;
}

bool PagingTabStrip::swipe(bool forward) {
  const int target = current_ + (forward ? 1 : -1);
  if (!container_->isScrollEnabled || !container_->isInteractable()) return false;
  if (target < 0 || target >= static_cast<int>(children().size())) return false;
  auto keep = weak_from_this().lock();
  // Plays the container's delegate calls around the move in a drag's order, so overrides of them
  // see a swipe as they would a real one.
  scrollViewWillBeginDragging(*container_);
  moveToViewController(target, true);
  scrollViewDidEndDragging(*container_, true);
  scrollViewDidEndDecelerating(*container_);
  return true;
}

}  // namespace platform::ui
