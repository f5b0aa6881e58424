// The mesh layer's settings: defaults without a place, storage in the
// selected place's record, and the notifications every change posts.
#include <gtest/gtest.h>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/ZUZozevSettings.hpp"
#include "platform/NotificationCenter.hpp"
#include "support/AppTest.hpp"

using platform::Value;

namespace {

// Records only the notifications whose object is the settings singleton, as name and userInfo
// pairs in the order they are posted.
class ZUZozevSettingsTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::NotificationCenter::defaultCenter().addObserver("", [this](const platform::Notification& n) {
      // Filtering by object keeps other senders' posts out of the list.
      if (n.object == &settings()) posted.push_back({n.name, n.userInfo});
    });
  }
  ZUZozevSettings& settings() { return ZUZozevSettings::sharedInstance(); }
  // Inserts and selects a place before loading, so settingsForCurrentlySelectedPlace has a record
  // to return.
  void selectPlaceWithSettings() {
    auto place = DIZDatabaseManager::sharedInstance().managedObjectContext().insertNewObject("DIZPlaceEntity");
    DIZAppStateManager::sharedInstance().setSelectedPlace(place);
    DIZDatabaseManager::sharedInstance().loadDatabase();
  }
  std::vector<std::pair<std::string, Value::Map>> posted;
};

TEST_F(ZUZozevSettingsTest, WithoutAPlaceOnlyTheConnectModeAndHostIdAnswer) {
  // Without a place, the getters return fixed defaults: connect mode 2 and listen mode 1.
  EXPECT_EQ(settings().getBleConnectMode(), 2);
  EXPECT_EQ(settings().getBleListenMode(), 1u);
  settings().setBleConnectMode(1);
  settings().setBleListenMode(0);
  settings().setRetryCount(3);
  settings().setCloudMeshID("mesh");
  // Without a place, a setter neither stores nor posts. Even so, connectionMode reports 1 while
  // getBleConnectMode still returns 2.
  EXPECT_EQ(settings().connectionMode(), 1);
  EXPECT_EQ(settings().getBleConnectMode(), 2);
  EXPECT_TRUE(posted.empty());
  // The host id is the exception: it posts without a place, using its setting name both as the
  // notification name and as the single key.
  settings().setHostID(32768);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].first, "HOST_ID_NUMBER");
  EXPECT_EQ(posted[0].second, (Value::Map{{"HOST_ID_NUMBER", 32768}}));
}

TEST_F(ZUZozevSettingsTest, EachSetterStoresSavesAndAnnounces) {
  selectPlaceWithSettings();
  // The record's default connect mode is 1, unlike the 2 returned when no place is selected.
  EXPECT_EQ(settings().getBleConnectMode(), 1);  // the record's default
  EXPECT_EQ(settings().getBleListenMode(), 1u);
  settings().setBleConnectMode(1);  // the same value still saves and posts
  settings().setBleListenMode(2);
  settings().setRetryInterval(250);
  settings().setRetryCount(4);
  settings().setCloudTenancyID("tenant");
  settings().setCloudMeshID("mesh");
  // No pending changes remain, because each setter saves the context itself.
  EXPECT_FALSE(DIZDatabaseManager::sharedInstance().managedObjectContext().hasChanges());
  const std::vector<std::pair<std::string, Value>> expected{
      {"DIZ_BRIDGE_CONNECTION_MODE", 1}, {"DIZ_BRIDGE_LISTEN_MODE", 2},       {"RETRY_INTERVAL_NUMBER", 250},
      {"RETRY_COUNT_NUMBER", 4},         {"DIZ_CLOUD_TENANCY_NUMBER", "tenant"}, {"DIZ_CLOUD_MESH_NUMBER", "mesh"}};
  // There is one post per setter, in call order, each named by its own setting and carrying the
  // new value under that same key.
  ASSERT_EQ(posted.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(posted[i].first, expected[i].first);
    EXPECT_EQ(posted[i].second, (Value::Map{{expected[i].first, expected[i].second}}));
  }
  auto record = DIZDatabaseManager::sharedInstance().settingsForCurrentlySelectedPlace();
  EXPECT_EQ(settings().getBleListenMode(), 2u);
  EXPECT_EQ(record->valueForKey("retryInterval"), Value(250));
  EXPECT_EQ(record->valueForKey("cloudMeshID"), Value("mesh"));
}

}  // namespace
