#pragma once
// One room of the place: a tile per load and gateway, the status line
// ("2 Active / 6 Devices") with its image, and the room menu (Care, switch
// everything on or off after a confirmation). Scene "RoomViewController",
// opened with open().
// A new RoomPresenter is made each time the screen appears (it reads the room
// at once, and the screen draws it before that frame) and dropped when it
// disappears; while shown the screen takes the connectivity status codes.
// Main thread.
#include <memory>
#include <optional>
#include <string>

#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/home/RoomPresenter.hpp"
#include "screens/home/RoomViewProtocol.hpp"
#include "screens/places/GatewayStatusViewController.hpp"

class RoomViewController : public BaseViewController,
                           public RoomViewProtocol,
                           public EditSucessDelegate,
                           public StatusMessageDelegate,
                           public GatewayStatuDelegate,
                           public platform::ui::CollectionViewDataSource,
                           public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "RoomViewController";
  // The screen of `room` (titled with its name, each word capitalised),
  // pushed without animation on the opener's navigation. Nothing opens
  // without a room.
  static std::shared_ptr<RoomViewController> open(platform::ui::ViewController& opener, const std::shared_ptr<Room>& room,
                                                  bool isSmartLoads);
  const char* kind() const override { return "RoomViewController"; }

  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::CollectionView> collectionView;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> statusLabel;
  std::weak_ptr<platform::ui::Button> statusButton;
  std::weak_ptr<platform::ui::Button> menuButton;

  std::shared_ptr<RoomPresenter> presenter;

  // The room it was opened with.
  const std::optional<std::string>& roomUid() const { return roomUid_; }
  const std::string& roomName() const { return roomName_; }
  bool isSmartLoads() const { return isSmartLoads_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // RoomViewProtocol
  void reloadUI() override;
  void showSuccess(const SuccessAlertStruct& content) override;
  void showFailure(const std::string& message) override;
  // EditSucessDelegate
  void editDidSucceed(bool isName) override;
  // StatusMessageDelegate: the toast of a code about the Bluetooth road.
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override;
  // GatewayStatuDelegate: the room leaves once its gateway is deleted, and
  // reads the room again when the gateway card closes.
  void gatewayDidDelete() override;
  void gatewayStatusDidDismiss() override;

  // The room-status button: asks to switch everything on when no load is on,
  // else off.
  void masterOnOffAction();
  void showRoomMenu();
  void confirmMasterOnOff(bool turnOn);
  void openDeviceMenu(int index);
  void openRename();
  void openIconChoice();

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&,
                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&, int section) override;
  std::optional<double> minimumLineSpacingForSectionAt(platform::ui::CollectionView&, int section) override;

  // The status line and its image for `on` of `total` loads.
  static std::string statusText(int64_t on, int64_t total) {
    return std::to_string(on) + " Active / " + std::to_string(total) + " Devices";
  }
  static const char* statusImage(int64_t on) { return on > 0 ? "room_on" : "floor_off"; }

 private:
  static std::shared_ptr<RoomViewController> instantiate();
  // The tab bar hidden while the room shows, the tiles' grid and the header.
  void setupUI();
  void setupCollectionView();
  // The presenter's room: its tiles and title; returns its number of loads.
  int64_t drawRoom();
  void updateStatusButton(std::optional<int64_t> on, int64_t total);
  void presentModally(std::shared_ptr<platform::ui::ViewController> screen);

  std::optional<std::string> roomUid_;
  std::string roomName_;
  bool isSmartLoads_ = false;
};
