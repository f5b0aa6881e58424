#pragma once
// The phone's reachability service (raw flags, Wi-Fi network); the app's questions on it are ::Reachability.
//
// Network reachability and the current Wi-Fi network, as the phone reports
// them. The launcher and tests set them; on a real Linux machine the default
// provider reads the interfaces that are up.
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class ConnectionKind { None, WiFi, Cellular };
enum class LocationAuthorization { NotDetermined, Denied, Restricted, AuthorizedWhenInUse, AuthorizedAlways };

struct NetworkState {
  bool reachable = false;
  ConnectionKind kind = ConnectionKind::None;
  // Raw reachability flags as SCNetworkReachability reports them, for code
  // that decides on the flags themselves.
  unsigned flags = 0;
  std::optional<std::string> ssid;
  std::optional<std::string> bssid;
};

class Reachability {
 public:
  // Flag bits of SCNetworkReachabilityFlags that the system reads.
  static constexpr unsigned kReachable = 1u << 1;
  static constexpr unsigned kConnectionRequired = 1u << 2;
  static constexpr unsigned kConnectionOnTraffic = 1u << 3;
  static constexpr unsigned kInterventionRequired = 1u << 4;
  static constexpr unsigned kConnectionOnDemand = 1u << 5;
  static constexpr unsigned kIsWWAN = 1u << 18;

  static Reachability& shared();

  NetworkState current() const;
  // Overrides what the machine reports; observers are told on the main queue.
  void setState(const NetworkState& state);
  // Back to reading the machine's interfaces.
  void useSystemState();

  LocationAuthorization locationAuthorization() const;
  void setLocationAuthorization(LocationAuthorization status);
  // What a permission prompt would answer; recorded so tests can see it asked.
  void requestLocationAuthorization();
  int locationRequests() const;

  using Observer = std::function<void(const NetworkState&)>;
  int addObserver(Observer observer);
  void removeObserver(int token);

  Reachability();
  ~Reachability();
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace platform
