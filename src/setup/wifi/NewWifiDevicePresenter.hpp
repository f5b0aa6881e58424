#pragma once
// The new Wi-Fi device entry's presenter: the hint rows, the re-configuration
// row of a known device, the device check over the access point ("deviceid")
// and what follows it: the identity tested against the device expected, a new
// fan's default name, and the set-up screen opened; a failed check tells the
// device ("complete") and records the attempt.
//
// Transitions:
//   idle --checkDevice--> checking (overlay)               checkDevice
//   checking --valid answer--> naming (new fan, cache)     proceedWithDevice / assignDefaultFanName
//   naming / valid known device --> set-up screen opened   openWifiConfiguration
//   checking --no answer / not JSON--> idle (message)      reportCheckFailure
//   checking --another device--> idle (message)            handleDeviceCheckResponse
//
// Lives on the main thread; the cache answers hop back to it. Holds its view
// weakly; the device's answer reaches it weakly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/DecpStruct.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/WifiDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "setup/wifi/ApModeProgress.hpp"

class NewWifiDeviceViewProtocol {
 public:
  virtual ~NewWifiDeviceViewProtocol() = default;
  virtual void showMessage(const std::string& text) = 0;
  virtual void openWifiConfiguration() = 0;
  virtual void reloadHints() = 0;
};

class NewWifiDevicePresenter : public std::enable_shared_from_this<NewWifiDevicePresenter> {
 public:
  NewWifiDevicePresenter(std::shared_ptr<GatewayDevice> gateway, std::shared_ptr<WifiFan> wifiDevice);

  std::vector<DecpStruct> list;
  std::weak_ptr<NewWifiDeviceViewProtocol> view;
  std::shared_ptr<GatewayDevice> gateway;
  std::shared_ptr<WifiFan> wifiDevice;

  bool isKnownDevice() const;
  void loadHints();
  std::string cellIdentifier() const;
  std::optional<ApModeProgress> reconfigureItem() const;
  void checkDevice();

  bool isValidDevice(const WifiDevice& answer) const;
  // The default name of a new fan: `base` followed by one more than the
  // largest number that follows "Smart_Fan" in `names` (1 when none); a
  // number that does not fit, or whose successor would not, is skipped.
  static std::string defaultFanName(const std::string& base, const std::vector<std::string>& names);

 private:
  void handleDeviceCheckResponse(const std::optional<platform::Json>& reply);
  void proceedWithDevice(const WifiDevice& answer);
  void assignDefaultFanName(const std::string& base);
  void reportCheckFailure(const std::string& message);
  void showMessage(const std::string& text);
  void openWifiConfiguration();
};
