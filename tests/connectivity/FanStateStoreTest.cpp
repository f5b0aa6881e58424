// A fan's state report reaches the cache rows and the redraw notification.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/UserDefaults.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;

// Each test counts the updateFanUI posts in redraws; the cache rows only exist after
// openCacheWithFan.
class FanStateStoreTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppNotification::updateFanUI, [this](const auto&...) { ++redraws; });
  }
  void TearDown() override {
    // The observer's closure captures this, so it is removed before the fixture is torn down.
    platform::NotificationCenter::defaultCenter().removeObserver(token_);
    AppTest::TearDown();
  }
  void openCacheWithFan() {
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    NWCacheStore::setupTables(*cache.connection());
    // The seeded Wi-Fi fan has level 2 and speed 100, so a stored report shows up as a change of
    // userSetSpeed.
    auto fan = std::make_shared<WifiFan>();
    fan->macAddress = kMac;
    fan->userSetSpeed = 2;
    fan->speed = 100;
    ASSERT_TRUE(NWCacheStore::insertWifiFans(*cache.connection(), {fan}, *cache.getCrypto()));
  }
  std::shared_ptr<WifiFan> storedFan() {
    auto& cache = CacheManager::shared();
    return NWCacheStore::fetchWifiFanByMacAddress(*cache.connection(), kMac, *cache.getCrypto());
  }
  static void report(const Bytes& frame) {
    // Device id 0 is passed here, and the stored Wi-Fi fan is then found by its MAC; the next
    // tests contrast this with id 7.
    SmartFanManager::handleFanReply(frame, 0, std::string(kMac));
  }

  static constexpr const char* kMac = "18fe34a1b2c3";
  int redraws = 0;

 private:
  platform::NotificationCenter::Token token_ = 0;
};

TEST_F(FanStateStoreTest, LevelAndPowerReachTheFanRow) {
  openCacheWithFan();
  // A report with level 4 in byte 3 stores it as userSetSpeed, sets speed to 100, and posts one
  // redraw.
  report({0xA5, 0x05, 0x07, 0x04, 0x00});
  drain();
  EXPECT_EQ(storedFan()->userSetSpeed, 4);
  EXPECT_EQ(storedFan()->speed, 100);
  EXPECT_EQ(redraws, 1);
  report({0xA5, 0x05, 0x06, 0x00, 0x00});  // off keeps the level
  drain();
  EXPECT_EQ(storedFan()->userSetSpeed, 4);
  EXPECT_EQ(storedFan()->speed, 0);
  EXPECT_EQ(redraws, 2);
}

// The non-zero device id 7 sends the report to the mesh fan row with that id, even though the MAC
// also matches a Wi-Fi fan.
TEST_F(FanStateStoreTest, AMeshFansReportIsStoredByItsDeviceId) {
  openCacheWithFan();
  auto& cache = CacheManager::shared();
  auto meshFan = std::make_shared<SmartFan>();
  meshFan->deviceId = 7;
  meshFan->uuid = "mesh-fan-7";
  ASSERT_TRUE(NWCacheStore::insertFans(*cache.connection(), {meshFan}, *cache.getCrypto()));
  SmartFanManager::handleFanReply({0xA5, 0x05, 0x06, 0x03, 0xA5}, 7, kMac);
  drain();
  auto stored = NWCacheStore::fetchFan(*cache.connection(), 7, *cache.getCrypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->userSetSpeed, 3);
  EXPECT_EQ(stored->speed, 100);
  EXPECT_EQ(storedFan()->userSetSpeed, 2);  // the Wi-Fi fan with that MAC is left alone
  EXPECT_EQ(redraws, 1);
}

TEST_F(FanStateStoreTest, MalformedReportsPostNothingAndAClosedCacheStillRedraws) {
  // A three-byte report, and one that does not start with 0xA5, are both dropped before any post.
  report({0xA5, 0x05, 0x06});
  report({0xA4, 0x05, 0x06, 0x03});
  drain();
  EXPECT_EQ(redraws, 0);
  // Four bytes starting with 0xA5 are enough to post the redraw, even though no row can be
  // written.
  report({0xA5, 0x05, 0x06, 0x03});  // no cache open
  drain();
  EXPECT_EQ(redraws, 1);
}
