#pragma once
// Follows an installer's configuration of the place in the cloud: a status
// check every 3 seconds while a screen watches, or one request on demand,
// each reply handed to the watching screen (ConfigurationViewProtocol). When
// the screen sees that the installer has finished, the agent marks the
// authorisation as taken over (status "4"), downloads the configured place
// and stores it in the cache.
//
// Invariants: at most one poll timer; the downloaded place replaces the
// cached one in one cache transaction or not at all, and "view.type" "zone"
// with "IsConfigDone" are recorded only after that transaction committed.
// The application holds one agent (shared()); the home screens reach it
// through the InstallerConfigHook seam that registerHook() fills. Main
// thread; the cache work runs on the cache queue and reports on main.
//
// Transitions:
//   idle -> polling every 3 s                  startStatusTimer()
//   polling -> polling, phase restarted        startStatusTimer()
//   polling -> idle                            stopStatusTimer()
//   any -> one request                         requestConfigStatus()
//   any -> marking status 4                    fetchPlaceData()
//   marking -> downloading ("200")             fetchPlaceDetails()
//   downloading -> stored | message and retry  storePlace()
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/RunLoop.hpp"
#include "screens/places/InstallerConfigSeam.hpp"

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
  // The status request of "PlaceAuthUID"; nothing (and no completion) when no
  // uid is stored or the stored one is not a UUID.
  void fetchConfigStatus(std::function<void(CloudReply)> completion);
  void fetchPlaceData();
  void fetchPlaceDetails();
  void storePlace(const platform::Json& reply);
  // The reply as a dictionary; nothing for a refusal or a reply that is no
  // JSON object.
  static std::optional<platform::Json> parseServerResponse(const CloudReply& reply);

 private:
  std::shared_ptr<ConfigurationViewProtocol> watcher() const { return delegate.lock(); }
  void failWith(const std::optional<std::string>& message);
};

// True for the 8-4-4-4-12 hexadecimal form of a UUID; identifiers that come
// from cloud replies are checked with it before they enter a request path.
bool isUuidText(const std::string& text);
