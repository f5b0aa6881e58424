#pragma once
// The zone screen's "Smart Device" page: a grid of tiles, one per Wi-Fi fan
// of the place (two and a bit a line, 100 pt high), or one placeholder tile
// with "Add Smart Device" when there is none. Taps go to DeviceListPresenter;
// the menu opens the fan's control screen, and a tap on a fan the cloud does
// not hear opens the disconnected-fan card (set-up screens, by storyboard
// identifier). While in front it is the connectivity manager's message
// delegate. Scene "DeviceListViewController". Main thread.
#include <memory>

#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/FanDisconnectDelegate.hpp"
#include "screens/home/BannerView.hpp"
#include "screens/home/DeviceListPresenter.hpp"
#include "screens/home/SmartDeviceCVCell.hpp"

class DeviceListViewController : public BaseViewController,
                                 public DeviceListViewProtocol,
                                 public SmartDeviceOperationDelegate,
                                 public StatusMessageDelegate,
                                 public FanDisconnectDelegate,
                                 public platform::ui::IndicatorInfoProvider,
                                 public platform::ui::CollectionViewDataSource,
                                 public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "DeviceListViewController";
  static constexpr const char* kTitle = "Smart Device";
  static constexpr double kTileHeight = 100;
  static std::shared_ptr<DeviceListViewController> instantiate();
  const char* kind() const override { return "DeviceListViewController"; }
  ~DeviceListViewController() override;

  std::weak_ptr<platform::ui::CollectionView> deviceListCollectionView;
  std::weak_ptr<platform::ui::View> navigatioView;
  std::shared_ptr<FanConnectionAlertView> banner;
  std::shared_ptr<DeviceListPresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip&) override;

  // DeviceListViewProtocol
  void reloadList() override;
  void showMessage(const std::string& message) override;
  void showFanDisconnected(std::shared_ptr<WifiFan> fan) override;
  // SmartDeviceOperationDelegate
  void didTapMenu(size_t index) override;
  void didTapPower(size_t index) override;
  // StatusMessageDelegate: kinds other than the mesh's show their toast.
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;
  void removeStatusMessage() override;
  // FanDisconnectDelegate
  void showTabBar() override;

  void addNewDevcie();
  void showDeleteAlert(size_t index);
  void openDeviceScreen(size_t index);

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&,
                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&, int) override;
  std::optional<double> minimumLineSpacingForSectionAt(platform::ui::CollectionView&, int) override { return 10.0; }

 private:
  bool appeared_ = false;  // the first appearance reads the fans at once
  bool isEmpty() const { return !presenter || presenter->smartDeviceList.empty(); }
};
