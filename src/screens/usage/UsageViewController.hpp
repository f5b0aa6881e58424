#pragma once
// The summary page of one period: the comparison with the previous period,
// one chart row per load class, the tips footer. Each appearance makes a new
// presenter and fetches; each disappearance drops it, so a late reply
// reaches nobody. A row tap opens the details pager through the delegate
// (the usage pager). Scene "UsageViewController". Main thread.
#include <memory>
#include <optional>

#include "platform/ui/ImageView.hpp"
#include "screens/usage/UsagePage.hpp"
#include "screens/usage/UsageSummaryPresenter.hpp"

class UsageMonitorActionDelegate {
 public:
  virtual ~UsageMonitorActionDelegate() = default;
  virtual platform::ui::NavigationController* usageNavigationController() = 0;
};

class UsageViewController : public UsagePage, public UsageSummaryViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "UsageViewController";
  static std::shared_ptr<UsageViewController> instantiate();
  const char* kind() const override { return "UsageViewController"; }

  std::shared_ptr<platform::ui::ImageView> grossImageView;
  std::shared_ptr<platform::ui::Label> grossLable;
  std::optional<UsageData> data;
  std::shared_ptr<UsageSummaryPresenter> presenter;
  std::weak_ptr<UsageMonitorActionDelegate> delegate;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void updateUsage(const UsageData& data) override;
  void updateHeader();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::optional<double> heightForFooterInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&, int) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
};
