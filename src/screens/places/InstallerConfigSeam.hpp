#pragma once
// How the home screens follow an installer's configuration without knowing
// the set-up layer above them: the set-up layer registers its status agent
// behind InstallerConfigSeam at start-up, and the screens
// receive the agent's replies as its ConfigurationViewProtocol delegate.
// Until the agent is registered, the screens show no configuration banner.
// Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "platform/Seam.hpp"

// The agent's delegate. The replies are the cloud's status dictionaries.
class ConfigurationViewProtocol {
 public:
  virtual ~ConfigurationViewProtocol() = default;
  // A reply of the periodic status check.
  virtual void didReceiveConfigStatus(const platform::Json& /*reply*/) {}
  // The downloaded place is stored; whether the cache now holds a live gateway.
  virtual void didSavePlace(bool /*hasActiveGateway*/) {}
  virtual void showMessage(const std::optional<std::string>& /*message*/) {}
  virtual void showProgress(const std::string& /*text*/) {}
  virtual void hideProgress() {}
  // The reply of one requested status check (requestConfigStatus).
  virtual void didReceiveRequestedConfigStatus(const platform::Json& /*reply*/) {}
  virtual void showRetry() {}
};

class InstallerConfigHook {
 public:
  virtual ~InstallerConfigHook() = default;
  // The agent reports to `delegate` from now on and checks every 3 seconds.
  virtual void startWatching(std::weak_ptr<ConfigurationViewProtocol> delegate) = 0;
  // Clears the delegate and stops the periodic check.
  virtual void stopWatching() = 0;
  // One status request; its reply reaches didReceiveRequestedConfigStatus.
  virtual void requestConfigStatus() = 0;
};
using InstallerConfigSeam = platform::Seam<InstallerConfigHook>;
