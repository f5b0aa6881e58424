#pragma once
// Runs the access-point set-up of one Wi-Fi fan or of the gateway while the
// phone is on the device's own network: the home network's credentials, the
// connection-status poll, the signed-in user's id, the hub credentials
// (0.8 s later) and "complete"; then the result is recorded in the cache and
// the progress screen told what to show.
//
// Invariants: `view` is weak; the poll timer and every reply reach the
// presenter weakly, so nothing runs once the screen has dropped it. At most
// kMaxPolls status requests go out per poll. A set-up whose device cannot be
// recorded in the cache ends on the failure screen, never on the banner.
// The home network's password and the hub keys never reach a log line or a
// usage event.
//
// Transitions:
//   idle --configureDevice--> credentials sent                configureDevice
//   credentials sent --200--> polling (4 s timer)              startMonitoring
//   polling --tick, counter < 6--> status request              monitorConnection
//   polling --status 200--> identifier sent                    handleStatusReply / sendUserId
//   polling --7th tick--> failed (alert by last code)          connectionFailed
//   identifier sent --200, 0.8 s--> hub credentials sent       sendHubDetails
//   hub credentials sent --200--> finishing (cache)            completeSetup
//   finishing --recorded--> done (banner)                      gatewayDone / registerFan
//   any step --failure--> failed (failure screen)              failSetup
//
// Lives on the main thread; cache answers come on the cache queue and hop to
// the main queue before they touch anything.
#include <memory>
#include <optional>
#include <string>

#include "app/model/GatewayDevice.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/StatusStruct.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "platform/LocationManager.hpp"
#include "platform/RunLoop.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Value.hpp"
#include "setup/wifi/ApModeProgress.hpp"

// What the presenter needs of the progress screen.
class ConfigWifideviceViewprotocol {
 public:
  virtual ~ConfigWifideviceViewprotocol() = default;
  virtual void updateProgress(const ApModeProgress& progress) = 0;
  virtual void showConnectedBanner() = 0;
  virtual void showFailure() = 0;
  virtual void setActivityRunning(bool running) = 0;
  virtual void presentAlert(const std::string& title, const std::string& message) = 0;
};

class ConfigWifiDevicePresenter : public std::enable_shared_from_this<ConfigWifiDevicePresenter> {
 public:
  static constexpr int kMaxPolls = 6;
  static constexpr double kPollInterval = 4.0;
  static constexpr double kHubDelay = 0.8;
  static constexpr const char* kConnectToDevice = "Kindly go to WiFi list in settings and select WiFi starting with Kas_Fan_X";

  ConfigWifiDevicePresenter(std::shared_ptr<SmartDeviceObject> device,
                            std::optional<platform::LocationCoordinate> coordinate);
  ~ConfigWifiDevicePresenter();

  std::weak_ptr<ConfigWifideviceViewprotocol> view;
  const std::string noResponse = "No response from device";
  std::shared_ptr<SmartDeviceObject> device;
  std::optional<std::string> ssid;
  std::shared_ptr<platform::Timer> timer;
  int counter = 0;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<StatusStruct> connectionStateMessage;
  std::optional<platform::LocationCoordinate> coordinate;
  const int roundingNumber = 7;

  std::optional<std::string> deviceConnectionMessage() const;
  void configureDevice(const std::string& ssid, const platform::SecretText& password);
  void monitorConnection();

  // A device's own network: its name begins with "kas_", in any letter case.
  static bool isDeviceNetwork(const std::optional<std::string>& ssid);
  // `value` rounded to `places` decimals (halves away from zero), as the
  // shortest decimal text that reads back as the same number.
  static std::string roundedCoordinate(double value, int places);
  // The phone's details of a set-up attempt (`apmodeStatus` 0 or 1).
  static std::shared_ptr<SmartDevice> phoneRecord(int64_t apmodeStatus);

 private:
  std::shared_ptr<WifiFan> fan() const { return std::dynamic_pointer_cast<WifiFan>(device); }
  std::shared_ptr<GatewayDevice> gateway() const { return std::dynamic_pointer_cast<GatewayDevice>(device); }
  bool isConnectedToDeviceWifi();
  void handleCredentialsReply(const std::optional<platform::Json>& reply);
  void startMonitoring();
  void stopMonitoring();
  void checkConnectionStatus();
  void handleStatusReply(const std::optional<platform::Json>& reply);
  void connectionFailed();
  void sendUserId();
  void handleUuidReply(const std::optional<platform::Json>& reply);
  void sendHubDetails();
  void handleHubReply(const std::optional<platform::Json>& reply);
  void completeSetup();
  void gatewayDone();
  void registerFan();
  void lookUpByMetaUid();
  void updateKnownFan();
  void addNewFan();
  void showConfigured();
  void failSetup();
  void setActivity(bool running);
  void record(const std::string& event, std::optional<platform::Value::Map> parameters = std::nullopt);
  std::optional<std::string> latitude() const;
  std::optional<std::string> longitude() const;
};
