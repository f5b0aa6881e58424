#pragma once
// The Care tab's second page: the Care loads in sections by room, one row of
// tiles per section (110 × lines + 10 × lines + 30 points high, two tiles a
// line), "Remove from Care" from a tile's menu; taps go up to the Care tab.
// Scene "CareDevicesViewController". A new presenter on every appearance,
// filled at once (the frame drawn as the page appears shows the loads). Main
// thread.
#include <memory>

#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/places/CareDevicePresenter.hpp"
#include "screens/places/CareDeviceTableViewCell.hpp"

class CareDevicesViewController : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public platform::ui::IndicatorInfoProvider,
                                  public CareDeviceViewProtocol,
                                  public DeviceMenuPressedDelegate,
                                  public PowerOnRoomOrDeviceDelegate,
                                  public StatusMessageDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "CareDevicesViewController";
  static constexpr const char* kNoDevices = "No Devices Added? Start Adding Devices to Care";
  static constexpr double kHeaderHeight = 30;
  static std::shared_ptr<CareDevicesViewController> instantiate();
  const char* kind() const override { return "CareDevicesViewController"; }

  std::weak_ptr<platform::ui::TableView> careAppliancesTableView;
  std::weak_ptr<PowerOnRoomOrDeviceDelegate> powerOnDelegate;
  std::shared_ptr<CareDevicePresenter> presenter;

  // The height of a row of `loads` tiles.
  static double rowHeight(size_t loads);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::LightContent;
  }
  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip&) override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&, int section) override;

  void reloadUI() override;
  void showSuccess(const SuccessAlertStruct& content) override;
  void deviceMenuPressed(const std::shared_ptr<Device>& device) override;
  void powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) override;
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;
};
