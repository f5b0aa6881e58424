#pragma once
// The add-device screen's presenter, and the cloud provisioning of a new
// Wi-Fi fan: the cached place uploaded and read back, an earlier fan whose
// set-up never finished reused, the Smart Loads room chosen, the fan's
// records made and registered ("addDevice"), then "provisionDevice" asked
// 4 s later and every 2 s until the reply carries the hub identity (alert
// "Provisioning failed" at the sixth tick, 12 s after the timer started;
// Retry starts again). The identity is stored with the records and the fan
// handed to the new Wi-Fi device entry.
//
// Transitions:
//   idle --startWifiDeviceCreation--> uploading place          uploadPlace
//   uploading --"200"--> reading back --> stored                readPlaceBack
//   stored --unfinished fan cached--> handed over               reuseUnfinishedFan
//   stored --> choosing room --> registering                    chooseRoom / registerFan
//   registering --"200"--> waiting 4 s --> provisioning         scheduledTimer
//   provisioning --tick, counter < 5--> request                 monitorConnection
//   provisioning --hub identity--> saving --> handed over       applyHubIdentity / save
//   provisioning --6th tick--> failed (alert)                   monitorConnection
//   failed --Retry--> provisioning                              retry
//
// Lives on the main thread; cache answers hop back to it. Its timer and
// replies reach it weakly; the view is weak.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"
#include "setup/wifi/AddDevice.hpp"

class AddDeviceViewProtocol {
 public:
  virtual ~AddDeviceViewProtocol() = default;
  virtual void reloadLists() = 0;
  virtual void showMessage(const std::string& text) = 0;
  virtual void showRetryAlert(const std::string& message) = 0;
  virtual void openNewWifiDevice(const std::shared_ptr<WifiFan>& fan) = 0;
};

class AddDevicePresenter : public std::enable_shared_from_this<AddDevicePresenter> {
 public:
  static constexpr double kFirstRequestDelay = 4.0;
  static constexpr double kTickInterval = 2.0;
  static constexpr int kMaxTicks = 5;
  static constexpr const char* kInternetOff = "Please make sure your Internet is ON";

  AddDevicePresenter();
  ~AddDevicePresenter();

  std::vector<AddDevice> list;
  std::weak_ptr<AddDeviceViewProtocol> view;
  size_t selectedIndex = 0;
  std::shared_ptr<platform::Timer> timer;
  int counter = 0;
  std::shared_ptr<SmartDevice> smartDevice;
  std::shared_ptr<WifiFan> wifiFan;
  std::optional<std::string> entityType;
  std::optional<std::string> deviceUid;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;

  void loadDeviceTypes();
  void selectDeviceType(size_t index);
  void toggleDevice(size_t index);
  void startWifiDeviceCreation(const std::string& entityType);
  void scheduledTimer();
  void monitorConnection();
  void provisionDeviceToHub(const std::optional<std::string>& entityType);
  void retry();
  void stopTimer(const std::string& caller);

  // "Kas_FAN_" + upper-case hex of the rounded Unix time + "_" + upper-case
  // hex of a six-digit number of digits 1 to 9.
  static std::string makeDeviceMetaUid();
  void makeWifiFanRecords();
  // Hands over an active fan whose set-up never finished, or goes on to the
  // room choice.
  void reuseUnfinishedFan();

 private:
  void uploadPlace(const std::shared_ptr<Place>& place);
  void readPlaceBack();
  void chooseRoom();
  void useRoom(const std::shared_ptr<Room>& room);
  void registerFan();
  void handleRegistrationReply(const std::optional<platform::Json>& reply);
  void handleProvisionReply(const std::optional<platform::Json>& reply);
  void applyHubIdentity(const platform::Json& identity);
  void save();
  void overlay(bool shown, const std::optional<std::string>& text = std::nullopt);
  void message(const std::string& text);
};
