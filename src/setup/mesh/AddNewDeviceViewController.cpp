/*
 * Offers the ways to add a device: a switch through installer verification, a smart load through
 * the BLE scan screen and a Wi-Fi fan. loadView builds the header band and three buttons and keeps
 * weak handles to them. viewDidLoad styles the buttons and connects their actions, and
 * viewWillAppear hides the smart load button each time.
 */
#include "setup/mesh/AddNewDeviceViewController.hpp"

#include "connectivity/BLEManager.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SetupScreens.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "setup/mesh/ScanViewController.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

// Screens go onto the current navigation stack without animation; with no navigation controller
// nothing is shown.
void push(ViewController& from, const ViewControllerPtr& screen) {
  screen->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  if (auto* navigation = from.navigationController()) navigation->pushViewController(screen, false);
}

}  // namespace

std::shared_ptr<AddNewDeviceViewController> AddNewDeviceViewController::instantiate() {
  return instantiateScene<AddNewDeviceViewController>();
}

void AddNewDeviceViewController::loadView() {
  ViewController::loadView();
  auto header = addHeaderBand(*this, [this] { didTapOnbackButton(); });
  backButn = header.back;
  titleLabel = header.title;
  navigatioView = header.header;
  // Each entry pairs a member handle with a title; the Wi-Fi button has none here and gets its
  // title in viewDidLoad.
  const std::pair<std::weak_ptr<Button>*, const char*> buttons[] = {
      {&addSwitchButton, "Add Smart Switch"}, {&addDeviceBUtton, "Add Smart Load"}, {&addWifiDeviceButton, nullptr}};
  for (const auto& [outlet, title] : buttons) {
    auto button = std::make_shared<Button>();
    if (title) button->setTitle(title);
    view()->addSubview(button);
    *outlet = button;
  }
}

void AddNewDeviceViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  for (const auto& weak : {addSwitchButton, addDeviceBUtton, addWifiDeviceButton}) {
    if (auto button = weak.lock()) {
      // Every button gets the navigation gradient as a sublayer, clipped to its bounds and rounded
      // to a radius of 10.
      button->layer().addSublayer(navigationBarGradient());
      button->setClipsToBounds(true);
      button->layer().cornerRadius = 10;
    }
  }
  if (auto button = addSwitchButton.lock())
    button->addTarget(this, [this](Control&) { addSwitchAction(); }, TouchUpInside);
  if (auto button = addDeviceBUtton.lock())
    button->addTarget(this, [this](Control&) { addDeviceAction(); }, TouchUpInside);
  if (auto button = addWifiDeviceButton.lock()) {
    button->setTitle("ADD WIFI DEVICE");
    button->addTarget(this, [this](Control&) { addWifiDeviceAction(); }, TouchUpInside);
  }
  setTabBarHidden(*this, true);
  setStatusBarColor(*this);
  raiseHeaderBand(navigatioView, backButn, titleLabel, std::optional<std::string>("Add Smart Device"));
}

void AddNewDeviceViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true);
  if (auto button = addDeviceBUtton.lock()) button->setHidden(true);
}

void AddNewDeviceViewController::addSwitchAction() {
  ElectricianVerifyViewController::open(*this);
}

void AddNewDeviceViewController::addDeviceAction() {
  // The scan screen is made only while the bridge is connected; otherwise the user sees "Channel
  // not ready" and stays here.
  auto scan = BLEManager::shared().isBridgeConnected ? ScanViewController::instantiate() : nullptr;
  if (!scan) return Helper::showToast("Channel not ready");
  push(*this, scan);
}

void AddNewDeviceViewController::addWifiDeviceAction() {
  auto sheet = std::make_shared<AlertController>("Alert!", "Select WiFi Device", AlertController::Style::ActionSheet);
  sheet->addAction(std::make_shared<AlertAction>(
      "Fan", AlertAction::Style::Default, whileAlive(this, [](AddNewDeviceViewController& self, AlertAction&) {
        // The fan flow needs the phone on Wi-Fi; on any other connection it shows noWifi and
        // stops.
        if (Reachability::connectionType() != Reachability::ConnectionType::wifi) return Helper::showToast(self.noWifi);
        setup_screens::openNewWifiDevice(self);
      })));
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Destructive));
  present(sheet, false);
}

void AddNewDeviceViewController::didTapOnbackButton() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
