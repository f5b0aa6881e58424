/*
 * Builds the form that collects the home network's name and password for the access-point set-up,
 * and hands both to the progress screen. open() sets the device and position on the new screen
 * through pushScene's configure step. loadView() creates the controls and keeps only weak handles
 * to them, so the view tree is what holds them. On each appearance the screen fills the name from
 * the one stored in user defaults and fits a fresh eye button to the password field. Proceed
 * checks both fields before the progress screen opens.
 */
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/TypedName.hpp"
#include "setup/wifi/ApModeProgressViewController.hpp"
#include "setup/wifi/WifiCredentials.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"

using namespace platform::ui;

std::shared_ptr<ConfigureWifiDeviceViewController> ConfigureWifiDeviceViewController::instantiate() {
  return instantiateScene<ConfigureWifiDeviceViewController>();
}

std::shared_ptr<ConfigureWifiDeviceViewController> ConfigureWifiDeviceViewController::open(
    ViewController& opener, std::shared_ptr<SmartDeviceObject> device,
    std::optional<platform::LocationCoordinate> coordinate) {
  // With no device nothing is pushed, and the caller gets null.
  if (!device) return nullptr;
  // The false pushes without animation; the configure step gives the new screen its device and
  // position.
  return pushScene<ConfigureWifiDeviceViewController>(opener, false, [&](ConfigureWifiDeviceViewController& screen) {
    screen.device_ = std::move(device);
    screen.coordinate_ = std::move(coordinate);
  });
}

void ConfigureWifiDeviceViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { backButtonAction(); }, TouchUpInside);
  auto title = std::make_shared<Label>("Enter your home WiFi details");
  auto panel = std::make_shared<View>();
  auto ssid = std::make_shared<TextField>();
  ssid->placeholder = "WiFi Name";
  auto password = std::make_shared<TextField>();
  password->placeholder = "Password";
  password->setSecureTextEntry(true);
  panel->addSubview(ssid);
  panel->addSubview(password);
  auto proceed = std::make_shared<Button>();
  proceed->setTitle("Proceed");
  proceed->addTarget(this, [this](Control&) { proceedButtonAction(); }, TouchUpInside);
  // Back, title, panel and Proceed go onto the root view in this order; the two text fields sit
  // inside the panel.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, title, panel, proceed})
    view()->addSubview(v);
  // Once the root view lets go of a control, the lock() calls elsewhere return null and the
  // actions give up without doing anything.
  ssidTextField = ssid;
  passwordTextField = password;
  decpView = panel;
  proceedButton = proceed;
}

void ConfigureWifiDeviceViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto proceed = proceedButton.lock()) {
    proceed->layer().cornerRadius = 10;
    proceed->layer().masksToBounds = true;
  }
}

void ConfigureWifiDeviceViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto panel = decpView.lock()) {
    panel->layer().cornerRadius = 10;
    panel->layer().masksToBounds = true;
  }
  auto password = passwordTextField.lock();
  // Every appearance replaces any earlier eye button with a new one at tag 0, showing the
  // closed-eye image.
  showPaswrdButton = std::make_shared<Button>();
  showPaswrdButton->setImage(Image::named("hide_icon"));
  showPaswrdButton->tag = 0;
  showPaswrdButton->addTarget(this, [this](Control&) { togglePasswordVisibility(); }, TouchUpInside);
  if (password) {
    password->rightView = showPaswrdButton;
    password->rightViewMode = TextFieldViewMode::Always;
  }
  const std::string lastSsid = platform::UserDefaults::standard().string(user_default::kLastUsedSsid);
  if (!lastSsid.empty()) {
    if (auto ssid = ssidTextField.lock()) ssid->setText(lastSsid);
    AnalyticsManager::shared().logScreenView("Apmode_Configure", "ConfigureWifiDeviceViewController");
  }
}

void ConfigureWifiDeviceViewController::togglePasswordVisibility() {
  auto password = passwordTextField.lock();
  if (!password || !showPaswrdButton) return;
  // Tag 0 means the password is hidden, so this tap reveals it: secure entry goes off, the
  // open-eye image shows and the tag becomes 1. The next tap reverses all three.
  const bool reveal = showPaswrdButton->tag == 0;
  password->setSecureTextEntry(!reveal);
  showPaswrdButton->setImage(Image::named(reveal ? "view_icon" : "hide_icon"));
  showPaswrdButton->tag = reveal ? 1 : 0;
}

void ConfigureWifiDeviceViewController::proceedButtonAction() {
  auto ssid = ssidTextField.lock();
  auto password = passwordTextField.lock();
  if (!ssid || !password) return;
  // The network's name goes on as typed; a password of blanks may be one.
  if (isBlankName(ssid->text())) return Helper::showToast(kNoNetworkName);
  // The checks run in this order, and the first failure shows its toast and stops. For example, a
  // blank name with an empty password reports only the missing name.
  if (password->text().empty()) return Helper::showToast(kNoNetworkPassword);
  // The length limits are checked only once both fields hold something.
  if (!fitsWifiName(ssid->text())) return Helper::showToast(kWifiNameTooLong);
  if (!fitsWifiPassword(password->text())) return Helper::showToast(kWifiPasswordTooLong);
  // The password goes on as a secret: no copy of it is let go uncleared.
  ApModeProgressViewController::open(*this, device_, ssid->text(), platform::SecretText(password->text()), coordinate_);
}

void ConfigureWifiDeviceViewController::backButtonAction() {
  // Pops with animation; without a navigation controller the tap does nothing.
  if (auto* navigation = navigationController()) navigation->popViewController(true);
}
