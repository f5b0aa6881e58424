/*
 * Keeps the child controllers as tabs, with selected_ indexing the one whose view sits under the
 * tab bar in the root view. setViewControllers and select both swap the displayed child view, keep
 * the tab bar in front, and send appearance transitions only while this controller is visible.
 * tapTab adds a person's checks and the delegate's veto before calling select.
 */
#include "platform/ui/TabBarController.hpp"

#include "platform/ui/Screen.hpp"

namespace platform::ui {

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

// The selected child's view goes in first, so the tab bar, added after it, lies on top.
void TabBarController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  if (auto selected = selectedViewController()) installChildView(*selected);
  viewIfLoaded()->addSubview(tabBar_);
}

std::vector<ViewController*> TabBarController::appearanceChildren() const {
  if (auto selected = selectedViewController()) return {selected.get()};
  return {};
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool) {
  // Keeps this controller alive to the end of the call even if a callback drops its last other
  // owner.
  auto keep = weak_from_this().lock();
  ViewControllerPtr oldSelected = selectedViewController();
  const bool visible = isVisible();
  std::vector<ViewControllerPtr> old = children();
  for (auto& c : old) {
    // Only detaches a child view that this controller's view still holds.
    if (auto v = c->viewIfLoaded(); v && isViewLoaded() && v->superview() == viewIfLoaded().get()) v->removeFromSuperview();
    c->removeFromParent();
  }
  for (auto& c : controllers) {
    if (!c) continue;
    addChild(c);
    c->didMove(this);
  }
  // Clamps the old index into the new list: index 3 with two controllers becomes 1, and an empty
  // list gives 0.
  selected_ = children().empty() ? 0 : std::min<int>(selected_, static_cast<int>(children().size()) - 1);
  if (selected_ < 0) selected_ = 0;
  ViewControllerPtr newSelected = selectedViewController();
  if (isViewLoaded() && newSelected) {
    installChildView(*newSelected);
    viewIfLoaded()->bringSubviewToFront(tabBar_.get());
  }
  if (visible && oldSelected != newSelected) transition(oldSelected.get(), newSelected.get(), false);
}

ViewControllerPtr TabBarController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(children().size())) return nullptr;
  return children()[static_cast<size_t>(selected_)];
}

void TabBarController::setSelectedIndex(int index) {
  // Out-of-range indices are ignored here; select itself does no bounds check.
  if (index < 0 || index >= static_cast<int>(children().size())) return;
  select(index);
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
  for (size_t i = 0; i < children().size(); ++i) {
    if (children()[i].get() == controller) select(static_cast<int>(i));
  }
}

void TabBarController::select(int index) {
  // Reselecting the current tab does nothing, so no transition is sent.
  if (index == selected_) return;
  auto keep = weak_from_this().lock();
  ViewControllerPtr oldSelected = selectedViewController();
  selected_ = index;
  ViewControllerPtr newSelected = selectedViewController();
  if (isViewLoaded()) {
    if (oldSelected) {
      if (auto v = oldSelected->viewIfLoaded(); v && v->superview() == viewIfLoaded().get()) v->removeFromSuperview();
    }
    if (newSelected) installChildView(*newSelected);
    viewIfLoaded()->bringSubviewToFront(tabBar_.get());
  }
  if (isVisible()) transition(oldSelected.get(), newSelected.get(), false);
}

bool TabBarController::tapTab(int index) {
  if (index < 0 || index >= static_cast<int>(children().size())) return false;
  if (tabBar_->isHidden() || !tabBar_->isUserInteractionEnabled) return false;
  ViewControllerPtr target = children()[static_cast<size_t>(index)];
  if (!target->tabBarItem().isEnabled) return false;
  auto keep = weak_from_this().lock();
  auto d = delegate();
  // A refused tap still counts as handled: it returns true without selecting or calling didSelect.
  if (d && !d->shouldSelect(*this, *target)) return true;
  select(index);
  if (d) d->didSelect(*this, *target);
  return true;
}

}  // namespace platform::ui
