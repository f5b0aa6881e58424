/*
 * Runs the SmartConfig screen for a Wi-Fi fan. Each appearance builds an AddWifiDevicePresenter
 * from macAddress and smartDevice and starts its cache lookup, foreground observer and network
 * read. Each disappearance stops and drops that presenter. SmartConfig callbacks either hand a
 * device that answered to the presenter or report a timeout. The presenter answers through the
 * methods here to show the known fan, raise the failed-UUID alert, or finish with a toast and a
 * pop.
 */
#include "setup/wifi/AddWIFIDeviceViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "setup/wifi/WifiConfigCells.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<AddWIFIDeviceViewController> AddWIFIDeviceViewController::instantiate() {
  return instantiateScene<AddWIFIDeviceViewController>();
}

std::string AddWIFIDeviceViewController::resetAlert() const {
  return "Make sure device is powered On. Press WiFi reset button(5-6s) it will blink in blue";
}

void AddWIFIDeviceViewController::fillExistingCell(ExistingWifiConfigTVCell& cell) {
  // With no presenter, the cell is configured with no fan.
  cell.configureWithFan(presenter ? presenter->wifiFan : nullptr);
}

void AddWIFIDeviceViewController::viewWillAppear(bool animated) {
  SmartConfigScreen::viewWillAppear(animated);
  presenter = std::make_shared<AddWifiDevicePresenter>(macAddress, smartDevice);
  // The link is set before start(), because the presenter reaches the screen only through it.
  presenter->view = weakAs<AddWIFIDeviceViewController>();
  presenter->start();
  presenter->observeForeground();
  presenter->refreshNetwork();
  // The reset hint shows only when no fan is known at this point; a fan found by start() arrives
  // later through showKnownFan.
  if (!presenter->wifiFan) showAlert("Connection", resetAlert());
  AnalyticsManager::shared().logEvent(
      "Apmode_View", platform::Value::Map{{"screen_name", "Apmode_View"}, {"screen_class", "AddWIFIDeviceViewController"}});
}

void AddWIFIDeviceViewController::viewWillDisappear(bool animated) {
  SmartConfigScreen::viewWillDisappear(animated);
  // stop() ends the timer and the foreground observer and clears the view link before the
  // presenter is released.
  if (presenter) presenter->stop();
  presenter.reset();
  smartConfigController->smartConfigTask.reset();
}

void AddWIFIDeviceViewController::showKnownFan() {
  isChangeDeviceEnabled = false;
  reloadTable();
}

void AddWIFIDeviceViewController::smartConfigResultAdded(int resultCount, const std::optional<std::string>&,
                                                         const std::string& ipAddress) {
  // Nothing happens until at least one device has answered.
  if (resultCount < 1) return;
  // The SmartConfig controller's delegate is cleared first. Then the presenter gets the phone's
  // network and the device's IP address.
  smartConfigController->delegate.reset();
  ProgressView::hide();
  const std::string ssid = currentSsid().value_or("");
  const std::string bssid = currentBssid().value_or("");
  if (presenter) presenter->handleSmartConfigResult(ssid, bssid, ipAddress);
  Helper::showToast("Wifi configured sucessfully");
  NWLog::log("Configured WiFi Fan with ssid:" + ssid + ",bssid:" + bssid + ",ipAddress:" + ipAddress,
             LogCategory::wifiFan);
}

void AddWIFIDeviceViewController::smartConfigSleepStarted(int resultCount) {
  // Only a run that ended with zero answers counts as a timeout.
  if (resultCount != 0) return;
  interruptRun();
  ProgressView::hide();
  NWLog::log("Failed to configure WiFi Fan", LogCategory::wifiFan);
  showAlert("Connection Timeout", "no devices found, check if your device is in Connection mode!");
}

void AddWIFIDeviceViewController::showUuidFailedAlert(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>(
      "OK", AlertAction::Style::Default,
      whileAlive(this, [](AddWIFIDeviceViewController& self, AlertAction&) { self.handleAlertOk(); })));
  alertController = alert;
  present(alert, false);
}

void AddWIFIDeviceViewController::handleAlertOk() {
  // The fan's status is set to 0 before the cache work starts, and the pop is then queued on the
  // main queue.
  if (presenter && presenter->wifiFan) presenter->wifiFan->wifiFanStatus = 0;
  if (presenter) presenter->lookUpFanByMac();
  runOnMainWhileAlive(this, [](AddWIFIDeviceViewController& self) {
    if (auto* navigation = self.navigationController()) navigation->popViewController(false);
  });
}

void AddWIFIDeviceViewController::didConfigureFan() {
  Helper::showToast("Configured WiFi Fan Successfully");
  // Records that a Wi-Fi device exists and starts live status monitoring before leaving the
  // screen.
  platform::UserDefaults::standard().set(user_default::kIsWifiDevice, true);
  ConnectivityManager::shared().startLiveStatusMonitoring();
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void AddWIFIDeviceViewController::didFailToRecordFan() {
  NWLog::log("Failed to configure WiFi Fan", LogCategory::wifiFan);
  Helper::showToast("Failed to configure WiFi Fan");
}
