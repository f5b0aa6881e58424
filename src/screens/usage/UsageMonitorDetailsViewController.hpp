#pragma once
// The details pager: four details pages of one load class, day to year;
// none without a load class. Scene "UsageMonitorDetailsViewController".
// Main thread.
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/usage/UsageModels.hpp"

class UsageMonitorDetailsViewController : public platform::ui::PagingTabStrip {
 public:
  static constexpr const char* kSceneIdentifier = "UsageMonitorDetailsViewController";
  // The pager of `loadType`, pushed with animation on `navigation`.
  static std::shared_ptr<UsageMonitorDetailsViewController> open(platform::ui::NavigationController& navigation,
                                                                std::optional<LoadTypeEnum> loadType);
  UsageMonitorDetailsViewController() : PagingTabStrip(Style::Segmented) {}
  const char* kind() const override { return "UsageMonitorDetailsViewController"; }

  std::shared_ptr<platform::ui::Label> headerLabel;

  // The load class it was opened with.
  const std::optional<LoadTypeEnum>& loadType() const { return loadType_; }

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  static std::shared_ptr<UsageMonitorDetailsViewController> instantiate();

  std::optional<LoadTypeEnum> loadType_;
};
