#pragma once
// The zone screen, the Home tab: a header with the place's name, the bridge
// or gateway connection image, the add-device button and a pager of two
// pages, the smart devices (button tag 100) and the place screen's floors
// (tag 200). It starts the connectivity manager two seconds after loading,
// uploads the place's unsynced devices on every appearance, follows an
// installer's configuration through the set-up layer's status agent (a
// seam) with its banner, and asks every switch board for its state when a
// bridge connects. Its header's first frame reads the place's row at once;
// the boards are read on the cache queue when a bridge connects. Scene
// "ZoneViewController". Main thread.
//
// Page state (segmentChangeIndex): none -> 100 at load; 100 <-> 200 by the
// buttons (selectSegment), by the pager (updateIndicator), re-applied when a
// swipe comes to rest (scrollViewDidEndDecelerating).
// Banner state: absent -> "Switch configuration in progress" on appearance
// during a configuration -> "Switch configuration completed" / "Download"
// once the agent reports status 3 or 4 (didReceiveConfigStatus).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "cloud/CloudReply.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "screens/home/BannerView.hpp"
#include "screens/places/InstallerConfigSeam.hpp"

class ZonePresenterViewProtocol {
 public:
  virtual ~ZonePresenterViewProtocol() = default;
};

class ZonePresenter {
 public:
  std::weak_ptr<ZonePresenterViewProtocol> view;
};

class ZoneViewController : public platform::ui::PagingTabStrip,
                           public ZonePresenterViewProtocol,
                           public ConfigurationViewProtocol,
                           public BannerDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ZoneViewController";
  static constexpr int kSmartDevicesTag = 100;
  static constexpr int kSmartSwitchesTag = 200;
  static constexpr double kConnectivityDelaySeconds = 2.0;
  static std::shared_ptr<ZoneViewController> instantiate();
  const char* kind() const override { return "ZoneViewController"; }

  ZoneViewController();
  ~ZoneViewController() override;

  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;
  std::weak_ptr<platform::ui::Label> navigationSubTitleLabel;
  std::weak_ptr<platform::ui::View> segmentedView;
  std::weak_ptr<platform::ui::Button> smartDeviceButton;
  std::weak_ptr<platform::ui::Button> halvernButton;
  std::weak_ptr<platform::ui::Button> addDeviceButton;
  std::weak_ptr<platform::ui::ImageView> statusImage;
  std::optional<int> segmentChangeIndex;
  platform::ui::Color careBlue;
  std::string connectedImage = "status_connected";
  std::string disConnectedImage = "status_disconnected";
  InstallerConfigHook* elecAgent = nullptr;
  std::shared_ptr<ZonePresenter> presenter;
  std::shared_ptr<BannerView> banner;
  std::vector<std::shared_ptr<Place>> place;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  std::vector<platform::ui::ViewControllerPtr> viewControllersForPagerTabStrip() override;
  void updateIndicator(int fromIndex, int toIndex) override;
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

  void didChangeSegmentIndexWithSender(int tag);
  void selectSegment(int tag);
  void addDeviceButtonAction();
  void updateBridgeConnected();
  void updateBridgeDisconnected();

  // ConfigurationViewProtocol
  void didReceiveConfigStatus(const platform::Json& reply) override;
  void didReceiveRequestedConfigStatus(const platform::Json& reply) override;
  // BannerDelegate
  void bannerButtonTapped() override;

  void uploadUnsyncedDevices();
  // Reads the place's boards on the cache queue, then queries them.
  void queryAllSwitchboards();
  void didFetchPlaces(const std::optional<std::vector<std::shared_ptr<Place>>>& places);
  // Every switch board of `place`, asked for its state.
  void queryBoardsOfPlace();

 private:
  void setupHeader();
  void setupSegmentButtons();
  void uploadDevices(const std::vector<std::shared_ptr<SmartDevice>>& devices);
  void handleUploadResponse(const CloudReply& reply, const std::vector<std::shared_ptr<SmartDevice>>& devices,
                            const std::string& uids);
  void openAddDevice();
  void checkSwitchConfiguration();
  void showConnectionImage(bool connected);

  std::vector<platform::NotificationCenter::Token> observers_;
};
