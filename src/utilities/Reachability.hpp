#pragma once
// The app's own network questions, decided on the phone's service (platform::Reachability), not that service.
//
// Three questions about the phone's network, asked afresh on every call: is
// there a route at all, what kind of route is it, and does the Internet
// really answer. Nothing is cached and nothing is monitored here (continuous
// monitoring belongs to the connectivity layer).
//
// The two synchronous answers are decided on the platform's reachability
// flags for the zero address (the default route):
//
//   flags                                              isConnected  connectionType
//   reachable clear                                    false        none
//   reachable, WWAN                                    true         cellular
//   reachable, connection required, on demand or on
//     traffic, no intervention required                false        wifi
//   reachable, connection required, otherwise          false        none
//   reachable, no connection required                  true         wifi
//
// The probe sends HEAD to the address in the setting "net.probeUrl" (a public
// web server over plain HTTP) with the time-out "net.probeTimeout" (seconds,
// 5 by default), ignoring every cache, and answers true only for status 200.
#include <functional>

class Reachability {
 public:
  enum class ConnectionType { none = 0, cellular = 1, wifi = 2 };

  static constexpr const char* kProbeUrlSetting = "net.probeUrl";
  static constexpr const char* kProbeTimeoutSetting = "net.probeTimeout";
  static constexpr const char* kDefaultProbeUrl = "http://example.com/";
  static constexpr double kDefaultProbeTimeoutSeconds = 5;

  // Any thread; no lock.
  static bool isConnectedToNetwork();
  static ConnectionType connectionType();
  // The decisions above on a given set of flags.
  static bool isConnected(unsigned flags);
  static ConnectionType connectionType(unsigned flags);
  // The kind as the usage events name it: "Wi-Fi", "Cellular" or "".
  static const char* connectionTypeText(ConnectionType type);

  // Returns at once; `completion` runs exactly once, later, on the URL
  // session's callback queue (the main queue here). Every failure is false.
  static void probeInternet(std::function<void(bool)> completion);
};
