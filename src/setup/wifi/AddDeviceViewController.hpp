#pragma once
// The add-device screen: the kinds of device on the left (one: "Fan") and
// their tiles (one: "Smart Fan", a Wi-Fi fan). A tap on the Wi-Fi fan tile
// checks the network and starts the cloud provisioning of a new fan; a
// provisioned fan opens the new Wi-Fi device entry. Back returns to the zone
// screen (or to the settings' configuration screen when opened from there).
// Scene "AddDeviceViewController", opened with open(). A presenter lives from one appearance to
// the next disappearance. Main thread only.
#include <memory>

#include "platform/ui/CollectionView.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "setup/wifi/AddDevicePresenter.hpp"

class AddDeviceViewController : public BaseViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public platform::ui::CollectionViewDataSource,
                                public platform::ui::CollectionViewDelegate,
                                public AddDeviceViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "AddDeviceViewController";
  // Pushed (without animation) on the opener's navigation; Back returns to the
  // settings' configuration screen when `fromSettings`, else to home.
  static std::shared_ptr<AddDeviceViewController> open(platform::ui::ViewController& opener, bool fromSettings);
  const char* kind() const override { return "AddDeviceViewController"; }

  std::weak_ptr<platform::ui::TableView> listTableView;
  std::weak_ptr<platform::ui::CollectionView> listCollectionView;
  std::shared_ptr<AddDevicePresenter> presenter;

  // Opened from the settings' configuration screen.
  bool isFromSettingsView() const { return isFromSettingsView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void backButtonAction();
  void addWifiFan();

  // Kinds
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  // Tiles
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&, int) override;
  std::optional<double> minimumLineSpacingForSectionAt(platform::ui::CollectionView&, int) override { return 5; }

  // AddDeviceViewProtocol
  void reloadLists() override;
  void showMessage(const std::string& text) override;
  void showRetryAlert(const std::string& message) override;
  void openNewWifiDevice(const std::shared_ptr<WifiFan>& fan) override;

 private:
  const std::vector<NewDevice>* tiles() const;
  static std::shared_ptr<AddDeviceViewController> instantiate();

  bool isFromSettingsView_ = false;
};
