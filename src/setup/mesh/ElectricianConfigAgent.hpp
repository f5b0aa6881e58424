#pragma once
// Follows an installer's configuration of the place in the cloud: a status
// check every 3 seconds while a screen watches, or one request on demand,
// each reply handed to the watching screen (ConfigurationViewProtocol).
// The application holds one agent (shared()); the home screens reach it
// through the InstallerConfigHook seam that registerHook() fills. Main thread.
//
// Transitions:
//   idle -> checking every 3 s        startStatusTimer()
//   checking -> idle                  stopStatusTimer()
//   any -> one request                requestConfigStatus()
#include <memory>
#include <optional>

#include "cloud/CloudReply.hpp"
#include "platform/RunLoop.hpp"
#include "screens/home/InstallerConfigSeam.hpp"

class ElectricianConfigAgent {
 public:
  static constexpr double kStatusIntervalSeconds = 3.0;
  static ElectricianConfigAgent& shared();
  // Registers the shared agent behind the screens' InstallerConfigHook.
  static void registerHook();

  std::weak_ptr<ConfigurationViewProtocol> delegate;
  std::shared_ptr<platform::Timer> timer;

  ~ElectricianConfigAgent();
  void startStatusTimer();
  void stopStatusTimer();
  void checkElectricianConfigStatus();
  void requestConfigStatus();
  // The reply as a dictionary; nothing for a refusal or a reply that is no
  // JSON object.
  static std::optional<platform::Json> parseServerResponse(const CloudReply& reply);
};
