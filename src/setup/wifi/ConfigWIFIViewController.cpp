/*
 * Drives the gateway's Wi-Fi configuration screen by supplying the overrides its SmartConfigScreen
 * base uses. Each appearance reloads the gateway from the cache and reads the phone's current SSID
 * and BSSID. It then warns about the reset procedure unless the gateway's status is 1. The
 * SmartConfig callbacks hide the progress view on the first answer and report a timeout when no
 * answer arrived.
 */
#include "setup/wifi/ConfigWIFIViewController.hpp"

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "setup/wifi/WifiConfigCells.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;

std::shared_ptr<ConfigWIFIViewController> ConfigWIFIViewController::instantiate() {
  return instantiateScene<ConfigWIFIViewController>();
}

std::string ConfigWIFIViewController::resetAlert() const {
  return "Make sure device is powered On. Press Wifi reset button(5-6s) it will blink in blue";
}

bool ConfigWIFIViewController::hasConfiguredNetwork() const {
  return gatewayDevice && gatewayDevice->gatewayStatus == 1;
}

void ConfigWIFIViewController::fillExistingCell(ExistingWifiConfigTVCell& cell) {
  cell.configureWithGateway(gatewayDevice);
}

void ConfigWIFIViewController::viewWillAppear(bool animated) {
  SmartConfigScreen::viewWillAppear(animated);
  observeForeground();
  loadGateway();
  refreshWifiInfo();
  // Decided on the record the opener gave; the cache read answers later.
  if (!hasConfiguredNetwork()) showAlert("Connection", resetAlert());
}

void ConfigWIFIViewController::loadGateway() {
  if (!CacheManager::shared().isOpen()) return;
  // With no gateway, the cache is asked with no id.
  const auto deviceId = gatewayDevice ? gatewayDevice->deviceId : std::nullopt;
  CacheManager::shared().fetchGateway(
      deviceId,
      onMainWhileAlive(this, [](ConfigWIFIViewController& self, const std::shared_ptr<GatewayDevice>& gateway) {
        // If no record is found, the opener's gateway is kept. A found record replaces it and also
        // turns off changing the device.
        if (!gateway) return;
        self.gatewayDevice = gateway;
        self.isChangeDeviceEnabled = false;
        self.reloadTable();
      }));
}

void ConfigWIFIViewController::refreshWifiInfo() {
  // When offline, a toast is shown and the previous SSID and BSSID stay.
  if (!Reachability::isConnectedToNetwork()) return Helper::showToast("Check your internet connection");
  ssid = SmartConfigNetworkDelegate::currentSSID();
  bssid = SmartConfigNetworkDelegate::currentBSSID();
  reloadTable();
}

void ConfigWIFIViewController::smartConfigSleepStarted(int resultCount) {
  // Reported only when the run found nothing.
  if (resultCount != 0) return;
  ProgressView::hide();
  showAlert("Connection Timeout", "No device found. Check if your device is in connection mode!");
}

void ConfigWIFIViewController::smartConfigResultAdded(int resultCount, const std::optional<std::string>&,
                                                      const std::string&) {
  // Reaching resultExpected stops the run. Any answer at all, even below that count, hides the
  // progress view.
  if (resultCount >= resultExpected) {
    interruptRun();
    ProgressView::hide();
  }
  if (resultCount >= 1) ProgressView::hide();
}
