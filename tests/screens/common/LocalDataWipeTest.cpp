// The wipes of the deleted configuration (and the session part the sign-out
// shares): what each argument takes away, what stays, and when the caller's
// continuation runs.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/SwitchStateTimes.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/common/LocalDataWipe.hpp"
#include "StoredPlaceFixture.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;

class LocalDataWipeTest : public wipe_test::StoredPlaceFixture {};

// The deleted configuration's wipe keeps the user's key, and with it the
// batten rows (read again with the place) and the copy set aside under an
// older key. (The sign-out takes them all: SignOutWipeTest.)
TEST_F(LocalDataWipeTest, PlaceWipeEmptiesTheCacheBeforeTheDefaultsGoAndThenContinues) {
  storePlaceAfterAKeyReplaced();
  ASSERT_EQ(placeRows(), 1u);
  ASSERT_EQ(rowsOf("battens"), 1u);
  ASSERT_TRUE(hasCacheKey());
  // The cache queue is held busy: the wipe queues behind its work, and
  // nothing has gone when wipePlace returns.
  std::promise<void> release;
  CacheManager::shared().cacheDispatchQueue().async([held = release.get_future().share()] { held.wait(); });
  bool done = false;
  local_data::wipePlace({.onlyWithCurrentPlace = true}, [&] { done = true; });
  EXPECT_FALSE(done);
  EXPECT_TRUE(placeDefaultsLeft());
  EXPECT_EQ(placeRows(), 1u);
  // The defaults go on the cache queue right after the emptying, and the
  // continuation follows on the main queue.
  release.set_value();
  ASSERT_TRUE(runUntil([&] { return done; }, "the wipe's continuation"));
  EXPECT_FALSE(placeDefaultsLeft());
  EXPECT_TRUE(hasCacheKey());
  EXPECT_EQ(CacheManager::shared().holdsCrypto(), false);  // the emptying drops the cipher
  EXPECT_EQ(placeRows(), 0u);
  EXPECT_EQ(rowsOf("battens"), 1u);
  EXPECT_EQ(setAsideCopies().size(), 1u);
  // The keychain's place identifier is the session's, not the place wipe's.
  EXPECT_TRUE(Keychain::shared().contains(keychain_item::kCurrentPlaceUid));
  // The rows kept are read with the key kept: the next cipher sets nothing aside.
  ASSERT_TRUE(CacheManager::shared().getCrypto());
  drain();
  EXPECT_EQ(setAsideCopies().size(), 1u);
  EXPECT_EQ(rowsOf("battens"), 1u);
}

TEST_F(LocalDataWipeTest, PlaceWipeWithoutACurrentPlaceTouchesNothing) {
  // Only with a current place: nothing is touched, and the caller still goes on.
  UserDefaults::standard().set(user_default::kIsConfigDone, true);
  bool done = false;
  local_data::wipePlace({.onlyWithCurrentPlace = true}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(UserDefaults::standard().contains(user_default::kIsConfigDone));
}

TEST_F(LocalDataWipeTest, SessionWipeTakesWhatItIsGivenAndTheSetUpFlags) {
  auto& defaults = UserDefaults::standard();
  auto& keychain = Keychain::shared();
  const std::vector<const char*> flags = {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist,
                                          user_default::kIsWifiDevice, user_default::kConfigProcess};
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "flags only");
    for (const char* flag : flags) defaults.set(flag, true);
    defaults.set(user_default::kViewType, "zone");
    defaults.set(user_default::kUserName, "9876543210");
    defaults.set(user_default::kPlaceName, "my home");
    keychain.set(keychain_item::kUserName, "9876543210");
    keychain.set(keychain_item::kToken, "token");
    PassphraseParameters::store(3, "salt", "hash-salt");
    WiFiManager::shared().isGWConncted = true;
    SwitchStateTimes::shared().tookAnswer(9, platform::RunLoop::main().now(), {0x01, 0x03});

    local_data::SessionWipe what;
    if (full) what = {{keychain_item::kUserName}, {user_default::kUserName}, true, true};
    local_data::wipeSession(what);

    EXPECT_FALSE(WiFiManager::shared().isGWConncted);  // the roads stop
    // The next person's board of the same id takes the cloud's records of it.
    EXPECT_FALSE(SwitchStateTimes::shared().newest(9));
    for (const char* flag : flags) {
      EXPECT_TRUE(defaults.contains(flag)) << flag;
      EXPECT_FALSE(defaults.boolean(flag)) << flag;
    }
    EXPECT_EQ(defaults.stringIfPresent(user_default::kViewType), full ? "" : "zone");
    EXPECT_EQ(defaults.contains(user_default::kUserName), !full);
    EXPECT_EQ(keychain.contains(keychain_item::kUserName), !full);
    EXPECT_EQ(PassphraseParameters::load().has_value(), !full);
    // What no argument names stays.
    EXPECT_TRUE(defaults.contains(user_default::kPlaceName));
    EXPECT_TRUE(keychain.contains(keychain_item::kToken));
  }
}

}  // namespace
