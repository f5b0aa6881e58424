#pragma once
// The usage pager: four summary pages, day to year, in a segmented strip.
// The page the strip shows gets the pager as its delegate (the screen whose
// navigation shows the details pager). Scene "UsageMonitorViewController",
// reached from the Usage tab. Main thread.
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/usage/UsageViewController.hpp"

class UsageMonitorViewController : public platform::ui::PagingTabStrip, public UsageMonitorActionDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "UsageMonitorViewController";
  static std::shared_ptr<UsageMonitorViewController> instantiate();
  UsageMonitorViewController() : PagingTabStrip(Style::Segmented) {}
  const char* kind() const override { return "UsageMonitorViewController"; }

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  void updateIndicator(int fromIndex, int toIndex) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  platform::ui::NavigationController* usageNavigationController() override { return navigationController(); }
};
