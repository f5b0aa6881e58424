/*
 * Makes, fills and pushes the room pager. open builds the scene and stores the room name, load
 * class and room id on it before pushing it. When the strip asks for its pages, each room page
 * gets those same three values. viewDidLoad adds the shared pager chrome, with the room name as
 * the header, and each appearance calls the shared appear hook with this screen's name.
 */
#include "screens/usage/RoomUsageDetailsViewController.hpp"

#include "screens/usage/RoomUsageViewController.hpp"

using namespace platform::ui;

std::shared_ptr<RoomUsageDetailsViewController> RoomUsageDetailsViewController::instantiate() {
  return instantiateScene<RoomUsageDetailsViewController>();
}

std::shared_ptr<RoomUsageDetailsViewController> RoomUsageDetailsViewController::open(
    NavigationController& navigation, std::optional<std::string> roomName, std::optional<LoadTypeEnum> loadType,
    std::optional<std::string> roomUuid) {
  auto pager = instantiate();
  // If the scene cannot be made, open returns nullptr and pushes nothing.
  if (!pager) return nullptr;
  pager->roomName_ = std::move(roomName);
  pager->loadType_ = loadType;
  pager->roomUuid_ = std::move(roomUuid);
  navigation.pushViewController(pager, true);
  return pager;
}

std::vector<ViewControllerPtr> RoomUsageDetailsViewController::viewControllersForPagerTabStrip() {
  // Both the load class and the room name are needed; without either the strip gets an empty page
  // list.
  if (!loadType_ || !roomName_) return {};
  return usage_pager::fourPages<RoomUsageViewController>(
      &RoomUsageViewController::instantiate, [this](RoomUsageViewController& page) {
        page.loadType = loadType_;
        page.roomUuid = roomUuid_;
        page.roomName = roomName_;
      });
}

void RoomUsageDetailsViewController::viewDidLoad() {
  PagingTabStrip::viewDidLoad();
  // An unset room name gives an empty header rather than no label.
  headerLabel = std::make_shared<Label>(roomName_.value_or(""));
  usage_pager::addChrome(*this, headerLabel);
}

void RoomUsageDetailsViewController::viewWillAppear(bool animated) {
  PagingTabStrip::viewWillAppear(animated);
  usage_pager::appear(*this, "UM_RoomWiseDetailsView");
}
