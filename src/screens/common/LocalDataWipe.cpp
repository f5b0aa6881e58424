/*
 * Carries out the wipes the header declares. wipePlace empties the cache and then removes the
 * place's three user defaults. removeSessionSettings gathers the keychain items, the pass-phrase
 * values and the defaults into one write per store. wipeSession stops the connections, removes the
 * settings, drops the mesh pass phrase and deletes the mesh places, in that order. Every
 * removeSessionSettings call writes the kSetUpFlags false, whatever its arguments.
 */
#include "screens/common/LocalDataWipe.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/SwitchStateTimes.hpp"
#include "connectivity/WiFiManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/StoredPlace.hpp"

namespace local_data {

namespace {

using Changes = std::vector<std::pair<std::string, std::optional<platform::Value>>>;

// Set false by every wipe.
constexpr const char* kSetUpFlags[] = {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist,
                                       user_default::kIsWifiDevice, user_default::kConfigProcess};

// An empty value removes its key, like the nullopt entries in removeSessionSettings; the three
// keys go in one apply.
void removePlaceDefaults() {
  platform::UserDefaults::standard().apply(
      {{user_default::kIsConfigDone, {}}, {user_default::kCurrentPlaceUid, {}}, {user_default::kPlaceAuthUID, {}}});
}

}  // namespace

void wipePlace(PlaceWipe what, std::function<void()> done) {
  // A null done becomes a no-op, so every path below can call it without a check.
  if (!done) done = [] {};
  if (what.onlyWithCurrentPlace && !currentPlaceUidIfPresent()) return done();
  auto& cache = CacheManager::shared();
  // With no cache connection the defaults go and done runs at once, on the caller's thread.
  if (!cache.connection()) {
    removePlaceDefaults();
    return done();
  }
  // done is moved into the completion, which hops to the main queue before running it, so done
  // reaches the main queue whichever queue deleteAll reports on.
  cache.deleteAll([done = std::move(done)](bool) {
    removePlaceDefaults();
    platform::DispatchQueue::main().async(done);
  });
}

void stopDeviceConnections() {
  BLEManager::shared().stopConnection();
  WiFiManager::shared().stopConnection();
  SwitchStateTimes::shared().forget();
}

void removeSessionSettings(const SessionWipe& what) {
  if (!what.keychainItems.empty())
    platform::Keychain::shared().removeItems({what.keychainItems.begin(), what.keychainItems.end()});
  if (what.clearPassphrase) PassphraseParameters::clear();
  // Every default change is collected here first, so a single apply writes them all.
  Changes defaults;
  // The view type is set to an empty string, not removed.
  if (what.resetViewType) defaults.emplace_back(user_default::kViewType, platform::Value(std::string()));
  for (const char* flag : kSetUpFlags) defaults.emplace_back(flag, platform::Value(false));
  // A nullopt value removes the key, for example each of the fifteen defaults the sign-out lists.
  for (const char* key : what.defaults) defaults.emplace_back(key, std::nullopt);
  platform::UserDefaults::standard().apply(defaults);
}

void wipeSession(const SessionWipe& what) {
  stopDeviceConnections();
  removeSessionSettings(what);
  // The mesh's own pass phrase goes only after the stored pass-phrase values were cleared in
  // removeSessionSettings.
  if (what.clearPassphrase) DIZDevicesManager::sharedInstance().forgetNetworkPassPhrase();
  deleteAllMeshPlaces();
}

}  // namespace local_data
