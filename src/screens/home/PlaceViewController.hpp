#pragma once
// The place screen: one floor page per floor of the user's place (a single
// "No floors" page when it has none), a header with the place's name, the
// room menu and the master on/off confirmations. A page of the zone screen's
// pager. A new presenter on every appearance, filled from the cache at once
// (the frame drawn as it appears shows the floors), dropped on every
// disappearance. Main thread; reloadUI and showSuccess may be called from
// any thread and hop to the main queue.
//
// The room menu reads the room's count of loads that are on from the cache
// queue first and is shown when the count is back.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/common/SuccessAlertStruct.hpp"
#include "screens/places/FloorViewController.hpp"
#include "screens/places/PlaceViewPresenter.hpp"

class PlaceViewController : public platform::ui::PagingTabStrip,
                            public platform::ui::IndicatorInfoProvider,
                            public PlaceViewProtocol,
                            public FloorActionDelegate,
                            public EditSucessDelegate,
                            public StatusMessageDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "PlaceViewController";
  static constexpr double kPagingHeight = 50;
  static std::shared_ptr<PlaceViewController> instantiate();
  const char* kind() const override { return "PlaceViewController"; }

  std::weak_ptr<platform::ui::View> pageHeaderShadowView;
  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;
  std::weak_ptr<platform::ui::Label> navigationSubTitleLabel;
  std::weak_ptr<platform::ui::Button> addDeviceButton;
  std::weak_ptr<platform::ui::LayoutConstraint> pagingViewHeight;
  std::shared_ptr<PlaceViewPresenter> presenter;

  ~PlaceViewController() override;
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::LightContent;
  }

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip&) override;

  void addDeviceButtonAction();
  void reloadPlaceInfo();

  // PlaceViewProtocol
  void reloadUI() override;
  void showSuccess(const SuccessAlertStruct& content) override;

  // FloorActionDelegate
  void confirmMasterOnOff(const std::optional<std::vector<std::shared_ptr<Room>>>& rooms, int state,
                          const std::string& name) override;
  void showRoomMenu(const std::shared_ptr<Room>& room) override;
  void openRoom(const std::shared_ptr<Room>& room) override;
  std::shared_ptr<PlaceViewPresenter> floorPresenter() override { return presenter; }

  // EditSucessDelegate
  void editDidSucceed(bool isName) override;

  // StatusMessageDelegate
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;

  // Whether a room type names the Smart Loads room (blanks and case aside).
  static bool isSmartLoads(const std::optional<std::string>& roomType);

 private:
  void presentRoomMenu(const std::shared_ptr<Room>& room, int64_t loadsOn);
  void confirmRoomMasterOnOff(const std::shared_ptr<Room>& room, int state);
  void refresh();
  void presentSuccess(const SuccessAlertStruct& content);

  std::optional<platform::NotificationCenter::Token> updateObserver_;
};
