#pragma once
// The room page of one period: the room's own chart as section header (0.1
// pt when it has no bars), one row per device. Each appearance makes a new
// presenter and fetches. Scene "RoomUsageViewController". Main thread.
#include "screens/usage/RooomUsageDetailsViewPresenter.hpp"
#include "screens/usage/UsagePage.hpp"

class RoomUsageViewController : public UsagePage, public RooomUsageDetailsViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "RoomUsageViewController";
  static std::shared_ptr<RoomUsageViewController> instantiate();
  const char* kind() const override { return "RoomUsageViewController"; }

  std::optional<LoadTypeEnum> loadType;
  std::shared_ptr<RooomUsageDetailsViewPresenter> presenter;
  std::optional<std::string> roomUuid;
  std::optional<std::string> roomName;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void reloadTable() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&, int section) override;

 private:
  bool roomHasBars() const;
};
