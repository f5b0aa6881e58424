/*
 * Swaps the pages held as children, sending appearance callbacks for the first page while visible.
 * It turns pages by asking the data source for the neighbour of the first child and reports to the
 * delegate around the swap.
 */
#include "platform/ui/PageViewController.hpp"

#include "platform/RunLoop.hpp"

namespace platform::ui {

PageViewController::PageViewController(PageTransitionStyle style, PageNavigationOrientation orientation)
    : style_(style), orientation_(orientation) {}

void PageViewController::setViewControllers(std::vector<ViewControllerPtr> pages, PageDirection direction,
                                            bool animated, std::function<void(bool)> completion) {
  auto keep = weak_from_this().lock();
  lastDirection_ = direction;
  // Copied, since removing children below changes children().
  const std::vector<ViewControllerPtr> old = children();
  ViewController* oldPage = old.empty() ? nullptr : old.front().get();
  ViewController* newPage = nullptr;
  for (auto& p : pages) {
    if (p) {
      newPage = p.get();
      break;
    }
  }
  const bool visible = isVisible();
  if (visible && newPage) newPage->loadViewIfNeeded();
  // Callbacks go only to the first old page and the first non-null new page, and only when those
  // differ; begin comes before reparenting and end after it.
  if (visible && oldPage != newPage) {
    if (oldPage) oldPage->beginAppearanceTransition(false, animated);
    if (newPage) newPage->beginAppearanceTransition(true, animated);
  }
  for (auto& c : old) {
    bool stays = false;
    for (auto& p : pages) stays = stays || p == c;
    if (stays) continue;
    if (auto v = c->viewIfLoaded(); v && isViewLoaded() && v->superview() == viewIfLoaded().get()) v->removeFromSuperview();
    c->removeFromParent();
  }
  for (auto& p : pages) {
    // Pages already here keep their place and view; null entries are skipped.
    if (!p || p->parent() == this) continue;
    addChild(p);
    if (isViewLoaded()) installChildView(*p);
    p->didMove(this);
  }
  if (visible && oldPage != newPage) {
    if (oldPage) oldPage->endAppearanceTransition();
    if (newPage) newPage->endAppearanceTransition();
  }
  if (completion) {
    // Completion always receives true, after kTransitionDuration when animated, or posted with no
    // delay otherwise.
    RunLoop::main().postAfter(animated ? kTransitionDuration : 0, [completion = std::move(completion)] { completion(true); });
  }
}

bool PageViewController::swipeForward() { return turn(true); }
bool PageViewController::swipeBackward() { return turn(false); }

bool PageViewController::turn(bool forward) {
  auto ds = dataSource();
  if (!ds || children().empty() || !view()->isInteractable()) return false;
  auto keep = weak_from_this().lock();
  ViewControllerPtr current = children().front();
  ViewControllerPtr next = forward ? ds->viewControllerAfter(*this, *current) : ds->viewControllerBefore(*this, *current);
  if (!next) return false;
  auto d = delegate();
  if (d) d->willTransitionTo(*this, {next});
  // Captured before the swap, so the delegate gets the pages that were showing.
  std::vector<ViewControllerPtr> previous = children();
  setViewControllers({next}, forward ? PageDirection::Forward : PageDirection::Reverse, true);
  if (d) d->didFinishAnimating(*this, true, previous, true);
  return true;
}

}  // namespace platform::ui
