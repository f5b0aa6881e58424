#pragma once
// The presenter of a Wi-Fi fan's SmartConfig screen: the phone's network, the
// fan being configured, the "send UUID" wait after the fan answered, and the
// cache records the fan ends with (its known record updated, or a new device
// record and fan record in the place's Smart Loads room).
//
// Invariants: `view` is cleared by stop() and every step that reports to the
// screen finds it through that weak reference. The cache chain that follows
// the failure alert's OK holds the presenter, so the record is written even
// when the screen has gone; it reports only through the view.
//
// Transitions:
//   idle --device answered--> waiting for UUID (1 s timer)  handleSmartConfigResult
//   waiting --7th tick--> idle (alert when wifiFanStatus 1)   scheduleTimerForUuid
//   idle --alert OK--> recording (cache work)                 lookUpFanByMac
//   recording --known fan--> updateCachedFan --> reportConfigured / reportNotRecorded
//   recording --new fan--> Smart Loads room --> saveNewFan --> reportConfigured / reportNotRecorded
//   any --screen left--> stopped                              stop
//
// Lives on the main thread; cache answers arrive on the cache queue and hop
// to the main queue before they touch the screen.
#include <memory>
#include <optional>
#include <string>

#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"

struct Room;
class AddWIFIDeviceViewController;

class AddWifiDevicePresenter : public std::enable_shared_from_this<AddWifiDevicePresenter> {
 public:
  static constexpr int kUuidWaitTicks = 6;

  AddWifiDevicePresenter(std::optional<std::string> macAddress, std::shared_ptr<SmartDevice> smartDevice);
  ~AddWifiDevicePresenter();

  std::weak_ptr<AddWIFIDeviceViewController> view;
  std::optional<std::string> macAddress;
  std::shared_ptr<SmartDevice> smartDevice;
  std::shared_ptr<WifiFan> wifiFan;
  std::optional<std::string> ssid;
  std::optional<std::string> bssid;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::shared_ptr<platform::Timer> timer;
  int count = 0;
  const std::string sendUuidManually = "Send UUID manually from 3-dot menu";
  const std::string alert = "Alert!";

  // Looks the handed-in MAC up in the cache (a found fan shows its network).
  void start();
  void refreshNetwork();
  void stop();
  void handleSmartConfigResult(const std::string& ssid, const std::string& bssid, const std::string& ipAddress);
  void scheduleTimerForUuid();
  void lookUpFanByMac();
  void observeForeground();

 private:
  void handleLookedUpFan(const std::shared_ptr<WifiFan>& cached);
  void updateCachedFan();
  void findSmartLoadsRoom();
  void assignRoom(const std::shared_ptr<Room>& room);
  void saveNewFan();
  void reportConfigured();
  void reportNotRecorded();
  std::optional<platform::NotificationCenter::Token> foregroundObservation_;
};
