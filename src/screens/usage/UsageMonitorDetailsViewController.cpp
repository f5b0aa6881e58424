/*
 * The details pager. open instantiates it from its scene, records the load class and pushes it
 * with animation. Its four pages are details pages of that class, with day, week, month and year
 * set by fourPages. The back button and header label are added on load, and each appearance shows
 * the navigation bar and logs the screen.
 */
#include "screens/usage/UsageMonitorDetailsViewController.hpp"

#include "screens/usage/UsageDetailsViewController.hpp"

using namespace platform::ui;

std::shared_ptr<UsageMonitorDetailsViewController> UsageMonitorDetailsViewController::instantiate() {
  return instantiateScene<UsageMonitorDetailsViewController>();
}

std::shared_ptr<UsageMonitorDetailsViewController> UsageMonitorDetailsViewController::open(
    NavigationController& navigation, std::optional<LoadTypeEnum> loadType) {
  auto pager = instantiate();
  // If the scene cannot be made, nothing is pushed and nullptr is returned.
  if (!pager) return nullptr;
  pager->loadType_ = loadType;
  navigation.pushViewController(pager, true);
  return pager;
}

std::vector<ViewControllerPtr> UsageMonitorDetailsViewController::viewControllersForPagerTabStrip() {
  // Without a load class the strip gets no pages at all.
  if (!loadType_) return {};
  return usage_pager::fourPages<UsageDetailsViewController>(
      [load = loadType_] { return UsageDetailsViewController::open(load); }, [](UsageDetailsViewController&) {});
}

void UsageMonitorDetailsViewController::viewDidLoad() {
  PagingTabStrip::viewDidLoad();
  headerLabel = std::make_shared<Label>("Usage details");
  usage_pager::addChrome(*this, headerLabel);
}

void UsageMonitorDetailsViewController::viewWillAppear(bool animated) {
  PagingTabStrip::viewWillAppear(animated);
  usage_pager::appear(*this, "UM_UsageView");
}
