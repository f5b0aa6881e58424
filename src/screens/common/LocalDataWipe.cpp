#include "screens/common/LocalDataWipe.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/WiFiManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/StoredPlace.hpp"

namespace local_data {

namespace {

using Changes = std::vector<std::pair<std::string, std::optional<platform::Value>>>;

// Set false by every wipe.
constexpr const char* kSetUpFlags[] = {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist,
                                       user_default::kIsWifiDevice, user_default::kConfigProcess};

void removePlaceDefaults() {
  platform::UserDefaults::standard().apply(
      {{user_default::kIsConfigDone, {}}, {user_default::kCurrentPlaceUid, {}}, {user_default::kPlaceAuthUID, {}}});
}

void forgetCacheKeyOf(const std::string& user) {
  platform::Keychain::shared().remove(keychain_item::kCacheKeyPrefix + user);
}

// The rows written under the key cannot be deleted while the cache is closed:
// the cache deletes them when it next opens its file. That mark and the key's
// removal reach their files together, so a kill leaves both or neither; when
// neither can be stored, the key stays, as when a deletion fails.
void forgetCacheKeyWithTheCacheClosed(const std::string& user) {
  platform::StoreWriteBatch together;
  CacheManager::shared().deleteEveryRowAtNextOpen();
  forgetCacheKeyOf(user);
  together.close();
}

}  // namespace

void wipePlace(PlaceWipe what, std::function<void()> done) {
  if (!done) done = [] {};
  if (what.onlyWithCurrentPlace && !currentPlaceUidIfPresent()) return done();
  auto& cache = CacheManager::shared();
  // Read now: a session wipe may remove the user id before the cache is emptied.
  const auto user = what.forgetCacheKey ? currentUserUid() : std::nullopt;
  if (!cache.connection() || (what.forgetCacheKey && !user)) {
    if (user) forgetCacheKeyWithTheCacheClosed(*user);
    if (what.forgetCacheKey) {
      cache.dropCrypto();
      cache.removeSetAsideCopies();
    }
    removePlaceDefaults();
    return done();
  }
  // Either deletion drops the cipher and the texts it deciphered before the
  // key goes; with the key, every row enciphered under it goes, and the
  // copies of the file set aside.
  auto afterEmptying = [user, done = std::move(done)](bool emptied) {
    if (emptied && user) forgetCacheKeyOf(*user);
    removePlaceDefaults();
    platform::DispatchQueue::main().async(done);
  };
  if (what.forgetCacheKey) {
    cache.deleteAllBeforeForgettingKey(std::move(afterEmptying));
  } else {
    cache.deleteAll(std::move(afterEmptying));
  }
}

void stopDeviceConnections() {
  BLEManager::shared().stopConnection();
  WiFiManager::shared().stopConnection();
}

void wipeSession(const SessionWipe& what) {
  stopDeviceConnections();
  if (!what.keychainItems.empty())
    platform::Keychain::shared().removeItems({what.keychainItems.begin(), what.keychainItems.end()});
  if (what.clearPassphrase) {
    PassphraseParameters::clear();
    DIZDevicesManager::sharedInstance().forgetNetworkPassPhrase();
  }
  deleteAllMeshPlaces();
  Changes defaults;
  if (what.resetViewType) defaults.emplace_back(user_default::kViewType, platform::Value(std::string()));
  for (const char* flag : kSetUpFlags) defaults.emplace_back(flag, platform::Value(false));
  for (const char* key : what.defaults) defaults.emplace_back(key, std::nullopt);
  platform::UserDefaults::standard().apply(defaults);
}

}  // namespace local_data
