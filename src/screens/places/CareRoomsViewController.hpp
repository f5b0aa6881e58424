#pragma once
// The Care tab's first page: the Care rooms of the place, one section per
// floor; a tap switches a whole room through the Care tab, the row's menu
// offers "Remove from Care". Scene "CareRoomsViewController". A new presenter
// on every appearance, filled at once (the frame drawn as the page appears
// shows the rooms). Main thread. Stale rows and menu presses do nothing.
#include <memory>
#include <string>

#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/places/CarePresenter.hpp"
#include "screens/places/CareRoomPresenter.hpp"
#include "screens/places/CareRoomTableViewCell.hpp"

// A Care page's section header: the name, first letter upper-cased, in
// "Helvetica-Bold" 16 on the grouped background.
std::shared_ptr<platform::ui::View> makeCareSectionHeader(double width, double height,
                                                          const std::optional<std::string>& name);

class CareRoomsViewController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public platform::ui::IndicatorInfoProvider,
                                public CareRoomViewProtocol,
                                public MenuButtonPressedDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "CareRoomsViewController";
  static constexpr double kRowHeight = 140;
  static constexpr double kHeaderHeight = 20;
  static constexpr const char* kNoRooms = "No Rooms Added? Start Adding Rooms to Care";
  static std::shared_ptr<CareRoomsViewController> instantiate();
  const char* kind() const override { return "CareRoomsViewController"; }

  std::weak_ptr<platform::ui::TableView> careTableView;
  std::weak_ptr<PowerOnRoomOrDeviceDelegate> powerOnDelegate;
  std::shared_ptr<CareRoomPresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::LightContent;
  }
  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip&) override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&, int section) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

  void reloadUI() override;
  void showSuccess(const SuccessAlertStruct& content) override;
  void menuButtonPressed(CareRoomTableViewCell& cell) override;
  void showRoomMenu(const std::shared_ptr<Room>& room);

 private:
  std::shared_ptr<Room> roomAt(const platform::ui::IndexPath& path) const;
};
