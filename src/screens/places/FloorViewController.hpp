#pragma once
// One floor page of the place screen: a header with the floor's name, the
// count of its loads that are on ("2 Active / 7 Devices"), the floor switch
// (on while any load is on; a flip asks to switch the whole floor the other
// way, as "Floor on/off" does) and a grid of room tiles. A page without a
// model is the "No floors" page whose only item is the add-device
// placeholder. Main thread.
//
// The counts come with the page: the place screen reads them with the floors
// (at once as it appears, on the cache queue on a new state, which rebuilds
// the pages), so the page never waits for the cache and no frame shows a
// floor's loads as off before they are read. Indices that are no longer in
// the room list do nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/model/Place.hpp"
#include "platform/Json.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/ViewController.hpp"

class PlaceViewPresenter;

// The place screen, as its floor pages see it.
class FloorActionDelegate {
 public:
  virtual ~FloorActionDelegate() = default;
  virtual void confirmMasterOnOff(const std::optional<std::vector<std::shared_ptr<Room>>>& rooms, int state,
                                  const std::string& name) = 0;
  virtual void showRoomMenu(const std::shared_ptr<Room>& room) = 0;
  virtual void openRoom(const std::shared_ptr<Room>& room) = 0;
  virtual std::shared_ptr<PlaceViewPresenter> floorPresenter() = 0;
};

class FloorViewController : public platform::ui::ViewController,
                            public platform::ui::CollectionViewDataSource,
                            public platform::ui::CollectionViewDelegate,
                            public platform::ui::IndicatorInfoProvider {
 public:
  static constexpr const char* kSceneIdentifier = "FloorViewController";
  static constexpr double kHeaderHeight = 60;
  static constexpr double kTileHeight = 110;
  // A page of the place screen with all it shows: the floor (none for the
  // "No floors" page), its title, the loads that are on by room uuid (read
  // with the floors) and the place screen it reports to.
  static std::shared_ptr<FloorViewController> open(std::string title, std::optional<PlaceModel> floor,
                                                   std::map<std::string, int64_t> loadsOn,
                                                   std::weak_ptr<FloorActionDelegate> delegate);
  const char* kind() const override { return "FloorViewController"; }

  std::weak_ptr<platform::ui::CollectionView> collectionView;
  std::weak_ptr<platform::ui::Label> floorNameLabel;
  std::weak_ptr<platform::ui::Label> floorStatusLabel;
  std::weak_ptr<platform::ui::Switch> floorStatusSwitch;
  std::weak_ptr<platform::ui::Button> floorStatusButton;
  std::weak_ptr<platform::ui::LayoutConstraint> floorDetailsViewConstraint;
  std::weak_ptr<platform::ui::View> floorDetailsView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::LightContent;
  }

  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip&) override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&,
                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&, int) override;
  std::optional<double> minimumLineSpacingForSectionAt(platform::ui::CollectionView&, int) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;

  // Actions.
  void updateBridgeConnected();
  void updateBridgeDisconnected();
  void floorOnOffAction();
  // A flip of the floor switch: the floor's on/off, with its question.
  void floorSwitchFlipped();
  void didTapOnMenuButtonWithSender(int tag);
  void addNewDevcie();

  void updateFloorDetails();
  const std::string& floorTitle() const { return floorTitle_; }
  // Loads that are on in the room, as read with the floor (0 when the cache
  // was not open).
  int64_t activeLoadCount(const std::string& roomUid) const;

 private:
  std::shared_ptr<Room> floorRoomAt(int index) const;
  void handlePlaceConfigStatus(const std::optional<platform::Json>& reply);

  std::string floorTitle_;
  std::weak_ptr<FloorActionDelegate> actionDelegate_;
  std::optional<PlaceModel> currentFloor_;
  std::map<std::string, int64_t> loadsOn_;  // loads that are on, by room uuid
  std::vector<uint64_t> observers_;
};
