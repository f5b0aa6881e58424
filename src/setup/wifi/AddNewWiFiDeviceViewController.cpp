/*
 * Drives the first screen of the access-point set-up. open() pushes it with an optional fan or
 * gateway, and loadView builds a back button, a label, a table and a Proceed button. Each
 * appearance creates a NewWifiDevicePresenter, which feeds the table through the data-source and
 * delegate methods. Proceed checks location permission, location services and whether the current
 * SSID is a device network before calling presenter->checkDevice(). The presenter answers through
 * showMessage, reloadHints and openWifiConfiguration, and the last of these pushes the credentials
 * screen with the coordinate saved at Proceed.
 */
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/Reachability.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "setup/wifi/ConfigWifiDevicePresenter.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/NewWifiDeviceCells.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "utilities/Helper.hpp"

using namespace platform::ui;
using platform::LocationAuthorization;
using platform::LocationManager;
using platform::runOnMainWhileAlive;

std::shared_ptr<AddNewWiFiDeviceViewController> AddNewWiFiDeviceViewController::instantiate() {
  return instantiateScene<AddNewWiFiDeviceViewController>();
}

std::shared_ptr<AddNewWiFiDeviceViewController> AddNewWiFiDeviceViewController::open(ViewController& opener,
                                                                                     std::shared_ptr<WifiFan> fan,
                                                                                     bool animated) {
  // A null fan pushes nothing and returns null, so callers must check the result.
  if (!fan) return nullptr;
  // The lambda configures the pushed screen: it takes the fan and sets an over-full-screen
  // presentation.
  return pushScene<AddNewWiFiDeviceViewController>(opener, animated, [&](AddNewWiFiDeviceViewController& screen) {
    screen.wifiDevice_ = std::move(fan);
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

std::shared_ptr<AddNewWiFiDeviceViewController> AddNewWiFiDeviceViewController::open(
    ViewController& opener, std::shared_ptr<GatewayDevice> gateway, bool animated) {
  // As with the fan overload, a null gateway returns null without pushing anything.
  if (!gateway) return nullptr;
  return pushScene<AddNewWiFiDeviceViewController>(opener, animated, [&](AddNewWiFiDeviceViewController& screen) {
    screen.gateway_ = std::move(gateway);
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

std::shared_ptr<AddNewWiFiDeviceViewController> AddNewWiFiDeviceViewController::open(ViewController& opener) {
  // With neither device set, the presenter is built from two nulls and the table shows no rows.
  return pushScene<AddNewWiFiDeviceViewController>(opener, false, [](AddNewWiFiDeviceViewController& screen) {
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

void AddNewWiFiDeviceViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { backButtonAction(); }, TouchUpInside);
  auto label = std::make_shared<Label>();
  auto table = std::make_shared<TableView>();
  auto proceed = std::make_shared<Button>();
  proceed->setTitle("Proceed");
  proceed->addTarget(this, [this](Control&) { proceedButtonAction(); }, TouchUpInside);
  // The locals are the only strong references created here, and the fields set below are weak, so
  // the fields stay usable only while the view keeps these subviews.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, label, table, proceed})
    view()->addSubview(v);
  decpLabel = label;
  tableView = table;
  proceedButton = proceed;
}

void AddNewWiFiDeviceViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto label = decpLabel.lock();
  if (!label) return;
  // The gateway decides the title; a screen opened with a fan or with nothing reads "Add Smart
  // Fan".
  label->setText(gateway_ ? "Gateway setup" : "Add Smart Fan");
  // The fan's MAC decides when a fan was given, otherwise the gateway's MAC decides, and with
  // neither the value is false. For example, a fan with a MAC gives true, and the label text is
  // then cleared.
  const bool known = wifiDevice_ ? wifiDevice_->macAddress.has_value() : gateway_ && gateway_->macAddress.has_value();
  if (known) label->setText(std::nullopt);
}

void AddNewWiFiDeviceViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setTabBarHidden(*this, true);
  auto table = tableView.lock();
  if (table) {
    // Both cell kinds are registered because cellForRowAt dequeues whichever identifier the
    // presenter picks.
    table->registerClass<AddNewWifiDeviceTVCell>(AddNewWifiDeviceTVCell::kReuseIdentifier);
    table->registerClass<EditApModeTableViewCell>(EditApModeTableViewCell::kReuseIdentifier);
    table->setDelegate(weakAs<TableViewDelegate>());
    table->setDataSource(weakAs<TableViewDataSource>());
  }
  // A fresh presenter is built on every appearance from the devices set in open(), and
  // viewWillDisappear drops it, so the hints load again on each return to the screen.
  presenter = std::make_shared<NewWifiDevicePresenter>(gateway_, wifiDevice_);
  presenter->view = weakAs<NewWifiDeviceViewProtocol>();
  presenter->loadHints();
  if (auto proceed = proceedButton.lock()) {
    proceed->layer().cornerRadius = 10;
    proceed->layer().masksToBounds = true;
  }
  auto& location = LocationManager::shared();
  // Authorization is requested here so the prompt can be answered before Proceed is tapped.
  platform::Reachability::shared().requestLocationAuthorization();
  location.startUpdatingLocation();
  // Only an existing fix replaces the coordinate; without one the previous value stays.
  if (location.location) coordinate = location.location;
}

void AddNewWiFiDeviceViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The view link is cleared before the presenter is released, so a presenter still held elsewhere
  // cannot reach this screen.
  if (presenter) presenter->view.reset();
  presenter.reset();
}

void AddNewWiFiDeviceViewController::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void AddNewWiFiDeviceViewController::showAlert(const std::string& title, const std::string& message, bool animated) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  present(alert, animated);
}

bool AddNewWiFiDeviceViewController::checkLocationPermission() {
  switch (platform::Reachability::shared().locationAuthorization()) {
    case LocationAuthorization::Restricted:
    case LocationAuthorization::Denied:
      showAlert("Location Permissions are disabled", "Please enable Location Services in your Settings", true);
      return false;
    // An undetermined state asks the system and still returns false, so the user has to tap
    // Proceed again after answering.
    case LocationAuthorization::NotDetermined:
      platform::Reachability::shared().requestLocationAuthorization();
      return false;
    case LocationAuthorization::AuthorizedAlways:
    case LocationAuthorization::AuthorizedWhenInUse:
      return true;
  }
  // Reached only for a value outside the cases above, and it blocks Proceed.
  return false;
}

void AddNewWiFiDeviceViewController::proceedButtonAction() {
  // The checks run in order: permission, location services (or a missing presenter), then the
  // network. The first one that fails ends the tap.
  if (!checkLocationPermission()) return;
  if (!LocationManager::shared().locationServicesEnabled || !presenter)
    return showAlert("Location", "Location not enabled please enable to proceed", false);
  // The phone must already be joined to the device's own network. Only then is the latest fix
  // stored (it may be empty) and the presenter's device check started.
  if (ConfigWifiDevicePresenter::isDeviceNetwork(SmartConfigNetworkDelegate::currentSSID())) {
    coordinate = LocationManager::shared().location;
    return presenter->checkDevice();
  }
  // Otherwise the alert names the network to join, using the gateway wording when the presenter
  // has a gateway and the fan wording otherwise.
  showAlert("Connect to device",
            presenter->gateway ? "Kindly go to WiFi list in settings and select WiFi starting with Kas_HW-GW_XX"
                               : "Kindly go to WiFi list in settings and select WiFi starting with Kas_Fan_XX",
            false);
}

int AddNewWiFiDeviceViewController::numberOfRowsInSection(TableView&, int) {
  // There are no rows without a presenter or without any device, which is the case for a screen
  // opened with neither.
  if (!presenter || (!presenter->wifiDevice && !presenter->gateway)) return 0;
  // A known device shows a single re-configuration row, which heightForRowAt sizes to the table.
  if (presenter->isKnownDevice()) return 1;
  return static_cast<int>(presenter->list.size());
}

std::shared_ptr<TableViewCell> AddNewWiFiDeviceViewController::cellForRowAt(TableView& table, const IndexPath& index) {
  if (!presenter) return std::make_shared<TableViewCell>();
  // The presenter picks the reuse identifier, and the cell's concrete type then decides how it is
  // filled.
  auto cell = table.dequeueReusableCell(presenter->cellIdentifier(), index);
  if (auto card = std::dynamic_pointer_cast<EditApModeTableViewCell>(cell)) {
    card->configure(presenter->reconfigureItem());
  } else if (auto hint = std::dynamic_pointer_cast<AddNewWifiDeviceTVCell>(cell)) {
    // The row is checked against the hint list, so an out-of-range row comes back unfilled instead
    // of indexing past the end.
    if (index.row >= 0 && static_cast<size_t>(index.row) < presenter->list.size())
      hint->configure(presenter->list[static_cast<size_t>(index.row)]);
  }
  // A null dequeue still gives the table a plain cell.
  return cell ? cell : std::make_shared<TableViewCell>();
}

std::optional<double> AddNewWiFiDeviceViewController::heightForRowAt(TableView& table, const IndexPath&) {
  // The single known-device row fills the table's whole height; nullopt leaves the table's own row
  // height.
  if (presenter && presenter->isKnownDevice()) return table.frame().size.height;
  return std::nullopt;
}

std::shared_ptr<View> AddNewWiFiDeviceViewController::viewForHeaderInSection(TableView&, int) {
  // The image header shows only for a gateway-only screen whose device is not known. A fan or a
  // known device gets no header.
  if (!gateway_ || (presenter && presenter->isKnownDevice()) || wifiDevice_) return nullptr;
  auto image = std::make_shared<ImageView>(Image::named("gw_setup"));
  image->setFrame(Rect{0, 0, 100, 150});
  return image;
}

std::optional<double> AddNewWiFiDeviceViewController::heightForHeaderInSection(TableView& table, int section) {
  // The header is 150 high (the image's frame height) when viewForHeaderInSection builds one and 0
  // otherwise, so the height and the header stay in step.
  return viewForHeaderInSection(table, section) ? 150.0 : 0.0;
}

void AddNewWiFiDeviceViewController::showMessage(const std::string& text) {
  // The text is copied into the block, so the toast still shows on the main queue after the
  // caller's string is gone.
  platform::DispatchQueue::main().async([text] { Helper::showToast(text); });
}

void AddNewWiFiDeviceViewController::openWifiConfiguration() {
  // This runs on the main queue only while the screen is alive, and it does nothing once the
  // presenter is gone.
  runOnMainWhileAlive(this, [](AddNewWiFiDeviceViewController& self) {
    if (!self.presenter) return;
    std::shared_ptr<SmartDeviceObject> device = self.presenter->wifiDevice;
    // The fan is preferred, and the gateway is used only when no fan is set. The coordinate passed
    // on is the one stored at Proceed.
    if (!device) device = self.presenter->gateway;
    ConfigureWifiDeviceViewController::open(self, device, self.coordinate);
  });
}

void AddNewWiFiDeviceViewController::reloadHints() {
  // Does nothing once the table is gone.
  if (auto table = tableView.lock()) table->reloadData();
}
