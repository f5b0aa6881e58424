#pragma once
// The Care tab: a header ("Care with love" and the place's name) and a pager
// of the Care rooms page (button tag 100) and the Care devices page (tag
// 200); the pages' taps come here and go to the CarePresenter. While shown it
// is the connectivity manager's message delegate (toasts for Bluetooth
// statuses). Scene "CareViewController". Main thread.
//
// Page state (segmentChangeIndex): none -> 100 at load; 100 <-> 200 by the
// buttons (selectSegment), by the pager (updateIndicator), re-applied when a
// swipe comes to rest (scrollViewDidEndDecelerating).
#include <memory>
#include <optional>

#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/places/CarePresenter.hpp"

class CareViewController : public platform::ui::PagingTabStrip,
                           public CareViewProtocol,
                           public PowerOnRoomOrDeviceDelegate,
                           public StatusMessageDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "CareViewController";
  static constexpr int kRoomsTag = 100;
  static constexpr int kDevicesTag = 200;
  static std::shared_ptr<CareViewController> instantiate();
  const char* kind() const override { return "CareViewController"; }

  CareViewController();
  ~CareViewController() override;

  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;
  std::weak_ptr<platform::ui::Label> navigationSubTitleLabel;
  std::weak_ptr<platform::ui::LayoutConstraint> navigationHeightCnstrnt;
  std::weak_ptr<platform::ui::View> segmentedView;
  std::weak_ptr<platform::ui::Button> roomsButton;
  std::weak_ptr<platform::ui::Button> devicesButton;
  std::optional<int> segmentChangeIndex;
  platform::ui::Color careBlue;
  std::shared_ptr<CarePresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  void updateIndicator(int fromIndex, int toIndex) override;
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

  void selectSegment(int tag);
  void powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) override;
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;
};
