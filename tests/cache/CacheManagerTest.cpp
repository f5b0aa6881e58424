// The cache manager's stand-in: the database under the home folder, the
// user's cipher with its IV kept in the keychain, and the place's gateway
// flag.
#include <gtest/gtest.h>

#include <string>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace {

const std::string kUserA = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
const std::string kUserB = "0a1b2c3d-7d4a-4e2b-9c3d-0123456789ab";

class CacheManagerTest : public razad_test::AppTest {
 protected:
  CacheManager& cache() { return CacheManager::shared(); }
};

TEST_F(CacheManagerTest, OpensItsDatabaseInTheCacheFolder) {
  ASSERT_TRUE(cache().connection());
  EXPECT_EQ(cache().connection()->description(), platform::FileManager::nwCacheDir() + "/KastrelSS.sqlite3");
  EXPECT_TRUE(platform::FileManager::exists(cache().connection()->description()));
  EXPECT_EQ(cache().cacheDispatchQueue().label(), "com.kastrel.cacheManager");
}

TEST_F(CacheManagerTest, NoCipherWithoutAUserAndNoKeychainAccess) {
  EXPECT_EQ(cache().getCrypto(), nullptr);
  EXPECT_FALSE(platform::Keychain::shared().contains(CacheManager::kIvKeychainItem));
}

TEST_F(CacheManagerTest, TheIvIsMadeOnceAndSharedByEveryUser) {
  platform::UserDefaults::standard().set("userUid", kUserA);
  auto first = cache().getCrypto();
  ASSERT_TRUE(first);
  auto iv = platform::Keychain::shared().string(CacheManager::kIvKeychainItem);
  ASSERT_TRUE(iv);
  EXPECT_EQ(iv->size(), 32u);
  EXPECT_EQ(iv->find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(cache().getCrypto(), first);  // same user, same cipher

  platform::UserDefaults::standard().set("userUid", kUserB);
  auto second = cache().getCrypto();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(platform::Keychain::shared().string(CacheManager::kIvKeychainItem), iv);
  EXPECT_NE(second->encrypt("abc"), first->encrypt("abc"));
}

TEST_F(CacheManagerTest, GatewayFlagOfAPlace) {
  platform::UserDefaults::standard().set("userUid", kUserA);
  auto crypto = cache().getCrypto();
  auto connection = cache().connection();
  ASSERT_TRUE(crypto && connection);
  ASSERT_TRUE(NWCacheStore::createPlaceTable(*connection));
  ASSERT_TRUE(connection->run("INSERT INTO place (uuid, name) VALUES (?1, ?2)",
                              {crypto->encrypt("place-1"), crypto->encrypt("Home")}));

  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *crypto), std::nullopt);  // NULL column
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-2", *crypto), std::nullopt);  // no such place

  bool completed = false;
  CacheManager::updatePlaceGateway(connection, 1, "place-1", crypto, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *crypto), 1);
  NWCacheStore::updatePlaceGateway(*connection, 0, "place-1", *crypto);
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *crypto), 0);

  // The empty uuid matches only rows without one: no place changes.
  NWCacheStore::updatePlaceGateway(*connection, 1, "", *crypto);
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *crypto), 0);

  // Under another user's key the row is not found.
  platform::UserDefaults::standard().set("userUid", kUserB);
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *cache().getCrypto()), std::nullopt);
}

TEST_F(CacheManagerTest, ADatabaseErrorReadsAsNoFlag) {
  platform::UserDefaults::standard().set("userUid", kUserA);
  auto crypto = cache().getCrypto();
  // No place table yet.
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*cache().connection(), "place-1", *crypto), std::nullopt);
  bool completed = false;
  CacheManager::updatePlaceGateway(cache().connection(), 1, "place-1", crypto, [&] { completed = true; });
  EXPECT_TRUE(completed);
}

}  // namespace
