#pragma once
// The room pager: four room pages of one room and load class, day to year;
// none without a load class or a room name. Scene
// "RoomUsageDetailsViewController". Main thread.
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/usage/UsageModels.hpp"

class RoomUsageDetailsViewController : public platform::ui::PagingTabStrip {
 public:
  static constexpr const char* kSceneIdentifier = "RoomUsageDetailsViewController";
  // The pager of the room `roomUuid` named `roomName` for `loadType`, pushed
  // with animation on `navigation`.
  static std::shared_ptr<RoomUsageDetailsViewController> open(platform::ui::NavigationController& navigation,
                                     std::optional<std::string> roomName, std::optional<LoadTypeEnum> loadType,
                                     std::optional<std::string> roomUuid);
  RoomUsageDetailsViewController() : PagingTabStrip(Style::Segmented) {}
  const char* kind() const override { return "RoomUsageDetailsViewController"; }

  std::shared_ptr<platform::ui::Label> headerLabel;

  // What it was opened with.
  const std::optional<LoadTypeEnum>& loadType() const { return loadType_; }
  const std::optional<std::string>& roomName() const { return roomName_; }
  const std::optional<std::string>& roomUuid() const { return roomUuid_; }

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  static std::shared_ptr<RoomUsageDetailsViewController> instantiate();

  std::optional<LoadTypeEnum> loadType_;
  std::optional<std::string> roomName_;
  std::optional<std::string> roomUuid_;
};
