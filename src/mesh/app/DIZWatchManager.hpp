#pragma once
// The link to the companion watch: it keeps the watch told about the
// favourite devices and areas of the loaded place and their temperatures,
// and carries the watch's requests (switch a favourite, set an area's
// desired temperature, send everything again) into the mesh layer. Every
// message replaces the watch session's application context with a small
// dictionary of one-character keys. The favourites it announced are cached,
// so it can answer a resend request.
//
// Messages pass through three states:
//   sent       the watch is usable (app installed, paired and reachable)
//   pending    not usable: queued in order, sent when a session report finds
//              it usable (sessionWatchStateDidChange, sessionReachabilityDidChange)
//   delayed    temperatures: only the latest is held and sent again every 3 s
//              while the watch is usable (sendDelayedMessageToWatch, sensorRefresh)
//
// Invariants: a temperature changes only the cached entry of a favourite
// already announced; nothing is sent, cached or queued without a session.
//
// Thread: the main thread. The session reports on its own queue; every
// report, a watch request included, is moved to the main queue first.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/DIZPlaceLoadListener.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Value.hpp"
#include "platform/WatchSession.hpp"

// One cached favourite.
struct LocalDevice {
  std::optional<int64_t> deviceId;  // mesh device id, or area id
  std::optional<std::string> name;
  std::optional<double> actualTemp;
  std::optional<double> desiredTemp;
  std::optional<std::string> appearance;  // an area: its devices' appearances joined with ","
  bool isDevice = false;
  bool isArea = false;
  bool isActivity = false;
};

class DIZWatchManager {
 public:
  // Phone to watch.
  static constexpr const char* kIdKey = "1";
  static constexpr const char* kNameKey = "2";
  static constexpr const char* kFavouriteKey = "3";
  static constexpr const char* kAppearanceKey = "4";
  static constexpr const char* kClearKey = "5";
  static constexpr const char* kDeleteKey = "6";
  static constexpr const char* kIsDeviceKey = "7";
  static constexpr const char* kIsAreaKey = "8";
  static constexpr const char* kIsActivityKey = "9";
  static constexpr const char* kDesiredTemperatureKey = "A";
  static constexpr const char* kActualTemperatureKey = "B";
  static constexpr const char* kConnectionStatusKey = "C";
  // Watch to phone.
  static constexpr const char* kPowerRequestKey = "a";
  static constexpr const char* kTemperatureRequestKey = "b";
  static constexpr const char* kResendRequestKey = "z";
  static constexpr double kResendInterval = 3.0;  // seconds between resends of a delayed message

  static DIZWatchManager& sharedInstance();
  DIZWatchManager();
  ~DIZWatchManager();
  DIZWatchManager(const DIZWatchManager&) = delete;
  DIZWatchManager& operator=(const DIZWatchManager&) = delete;

  void clearAllWatchData();
  // A device or area record of the place store; anything else is ignored.
  void updateFavourite(const DIZManagedObject::Ptr& record);
  void deleteFavourite(int64_t id);
  void updateDesiredTemperature(int64_t id, double temperature);
  void updateActualTemperature(int64_t id, double temperature);
  void updateConnectionStatus(const platform::Value& status);
  void sendMessageToWatch(const platform::Value::Map& message);
  void sendDelayedMessageToWatch(const platform::Value::Map& message, int64_t id);
  void sensorRefresh();

  // The session's reports, on the main thread.
  void sessionWatchStateDidChange();
  void sessionReachabilityDidChange();
  void didReceiveApplicationContext(const platform::Value::Map& context);

  bool hasSession() const { return session_ != nullptr; }
  const std::vector<platform::Value::Map>& pendingSessionWrites() const { return pending_; }
  const std::map<int64_t, platform::Value::Map>& delayedMessageWrite() const { return delayed_; }
  const std::map<int64_t, LocalDevice>& favourtieDevicesCache() const { return cache_; }
  const std::shared_ptr<platform::Timer>& sensorTimer() const { return sensorTimer_; }

 private:
  class SessionListener;
  class PlaceListener;
  bool isWatchUsable() const;
  void flushPending();
  void updateTemperature(int64_t id, double temperature, bool desired);
  void handlePowerRequest(const platform::Value::Map& context);
  void handleTemperatureRequest(const platform::Value::Map& context);
  void resendAll();

  platform::WatchSession* session_ = nullptr;
  std::shared_ptr<SessionListener> sessionListener_;
  std::shared_ptr<PlaceListener> placeListener_;
  std::vector<platform::Value::Map> pending_;
  std::map<int64_t, platform::Value::Map> delayed_;
  std::map<int64_t, LocalDevice> cache_;
  std::shared_ptr<platform::Timer> sensorTimer_;
};
