#pragma once
// The details page of one load class and period: per section the whole
// load's chart as header, then one row per room; a room tap opens the room
// pager. Each appearance makes a new presenter and fetches. Scene
// "UsageDetailsViewController", opened with open(). Main thread.
#include "screens/usage/UsageDetailsViewPresenter.hpp"
#include "screens/usage/UsagePage.hpp"

class UsageDetailsViewController : public UsagePage, public UsageDetailsViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "UsageDetailsViewController";
  // A page of `loadType` for the details pager, which gives it its period
  // and shows it.
  static std::shared_ptr<UsageDetailsViewController> open(std::optional<LoadTypeEnum> loadType);
  const char* kind() const override { return "UsageDetailsViewController"; }

  std::shared_ptr<UsageDetailsViewPresenter> presenter;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void reloadTable() override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&, int section) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

 private:
  static std::shared_ptr<UsageDetailsViewController> instantiate();
  const UsageDetailsData* section(int index) const;

  std::optional<LoadTypeEnum> loadType;
};
