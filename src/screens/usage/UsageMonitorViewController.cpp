/*
 * The top-level usage pager, with four summary pages made by UsageViewController::instantiate.
 * Each time the strip moves to a page, that page's delegate is set to this pager, so the shown
 * page can reach the pager's navigation controller through usageNavigationController.
 */
#include "screens/usage/UsageMonitorViewController.hpp"

using namespace platform::ui;

std::shared_ptr<UsageMonitorViewController> UsageMonitorViewController::instantiate() {
  return instantiateScene<UsageMonitorViewController>();
}

std::vector<ViewControllerPtr> UsageMonitorViewController::viewControllersForPagerTabStrip() {
  return usage_pager::fourPages<UsageViewController>(&UsageViewController::instantiate, [](UsageViewController&) {});
}

void UsageMonitorViewController::updateIndicator(int fromIndex, int toIndex) {
  PagingTabStrip::updateIndicator(fromIndex, toIndex);
  // After the base update, indexes outside the page list, such as -1 or any index when there are
  // no pages, skip setting the delegate.
  if (toIndex < 0 || toIndex >= static_cast<int>(pages().size())) return;
  if (auto page = std::dynamic_pointer_cast<UsageViewController>(pages()[static_cast<size_t>(toIndex)]))
    page->delegate = std::dynamic_pointer_cast<UsageMonitorActionDelegate>(shared_from_this());
}

void UsageMonitorViewController::viewDidLoad() {
  PagingTabStrip::viewDidLoad();
  // The strip reports its first page as it shows it.
  updateIndicator(currentIndex(), currentIndex());
}

void UsageMonitorViewController::viewWillAppear(bool animated) {
  PagingTabStrip::viewWillAppear(animated);
  usage_pager::appear(*this, "UM_UsageView");
}
