#pragma once
// The first screen of an access-point set-up: hints (or, for a known device,
// its re-configuration card), then Proceed: location permission, location
// services, the phone on a "kas_" network, and the presenter's device check,
// which opens the credentials screen. Scene "AddNewWiFiDeviceViewController",
// opened with open() for a fan, a gateway or a device not yet known. A presenter
// lives from one appearance to the next disappearance. Main thread only.
#include <memory>
#include <optional>

#include "platform/LocationManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "setup/wifi/NewWifiDevicePresenter.hpp"

class AddNewWiFiDeviceViewController : public BaseViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate,
                                       public NewWifiDeviceViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "AddNewWiFiDeviceViewController";
  // The set-up of the known fan or gateway, pushed on the opener's navigation.
  // Nothing opens without the device.
  static std::shared_ptr<AddNewWiFiDeviceViewController> open(platform::ui::ViewController& opener,
                                                              std::shared_ptr<WifiFan> fan, bool animated);
  static std::shared_ptr<AddNewWiFiDeviceViewController> open(platform::ui::ViewController& opener,
                                                              std::shared_ptr<GatewayDevice> gateway, bool animated);
  // The set-up of a device not yet known, pushed without animation.
  static std::shared_ptr<AddNewWiFiDeviceViewController> open(platform::ui::ViewController& opener);
  const char* kind() const override { return "AddNewWiFiDeviceViewController"; }

  std::weak_ptr<platform::ui::TableView> tableView;
  std::weak_ptr<platform::ui::Button> proceedButton;
  std::weak_ptr<platform::ui::Label> decpLabel;
  std::shared_ptr<NewWifiDevicePresenter> presenter;
  std::optional<platform::LocationCoordinate> coordinate;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void proceedButtonAction();
  void backButtonAction();

  // Table
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&, int section) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int section) override;

  // NewWifiDeviceViewProtocol
  void showMessage(const std::string& text) override;
  void openWifiConfiguration() override;
  void reloadHints() override;

  // The known fan or gateway it sets up, as it was opened (neither for a
  // device not yet known).
  const std::shared_ptr<WifiFan>& wifiDevice() const { return wifiDevice_; }
  const std::shared_ptr<GatewayDevice>& gateway() const { return gateway_; }

 private:
  bool checkLocationPermission();
  void showAlert(const std::string& title, const std::string& message, bool animated);
  static std::shared_ptr<AddNewWiFiDeviceViewController> instantiate();

  std::shared_ptr<WifiFan> wifiDevice_;
  std::shared_ptr<GatewayDevice> gateway_;
};
