// The operation history: one record per command assembled from the cache,
// the user and the place, stored unsynced, uploaded to the simulated cloud
// and marked once the cloud accepts it.
#include <gtest/gtest.h>

#include "ConnectivityFixture.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/SeverSync.hpp"
#include "platform/Keychain.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "sim/cloud/SimulatedCloud.hpp"

namespace connectivity_test {
namespace {

// Every test starts with board 5 cached with two loads, a place uid in the keychain and the
// network down, so recorded operations stay in the cache as unsynced rows until a test calls
// startCloud.
class SeverSyncTest : public ConnectivityFixture {
 protected:
  void SetUp() override {
    ConnectivityFixture::SetUp();
    cacheBoard(5, 2);
    platform::Keychain::shared().set("PlaceUID", "place-1");
    // With no network, recordOperation stores the row but does not upload it, so the earlier tests
    // can read what was stored.
    setNetwork(false);
  }
  void TearDown() override {
    // The cloud exists only if startCloud ran, and it is stopped before the base fixture tears the
    // rest down.
    if (cloud) cloud->stop();
    ConnectivityFixture::TearDown();
  }
  // Reachability is set as a whole state, and a down network also clears the flags to 0.
  static void setNetwork(bool up) {
    platform::NetworkState state;
    state.reachable = up;
    state.flags = up ? platform::Reachability::kReachable : 0;
    platform::Reachability::shared().setState(state);
  }
  // The settings and keychain credentials must name this cloud and the user added to it before the
  // network comes up, because from then on a recordOperation can upload at once.
  void startCloud() {
    platform::Settings::set("cloud.requestTimeout", "5");
    cloud = std::make_unique<sim::SimulatedCloud>();
    cloud->start();
    platform::Settings::set("cloud.baseUrl", cloud->apiBaseUrl());
    platform::Settings::set("cloud.certificatesDir", cloud->certificateFolder());
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", "secret-hash");
    cloud->addUser("9876543210", "secret-hash", "Asha", "asha@example.com");
    setNetwork(true);
  }
  // Rows still marked unsynced, read straight from the cache.
  std::vector<std::shared_ptr<DeviceOpHistory>> unsynced() {
    return NWCacheStore::fetchUnsyncedHistory(*cache().connection());
  }
  static SeverSync& sync() { return SeverSync::shared(); }
  std::unique_ptr<sim::SimulatedCloud> cloud;
};

TEST_F(SeverSyncTest, ARecordIsAssembledAndStoredForACachedLoad) {
  platform::UserDefaults::standard().set("PlaceName", "Home");
  runFor(0.4);  // the clock at ...0.4 s rounds down
  // "5-2" names board 5's load 2, which gives the record the name "Load 2"; "not-cached" has no
  // cached load and yields no row.
  sync().recordOperation(1, "5-2", 3, 0);
  sync().recordOperation(1, "not-cached", 3, 0);
  settle();
  auto rows = unsynced();
  ASSERT_EQ(rows.size(), 1u);
  const auto& r = *rows[0];
  // The id is given by the store when the row is written.
  EXPECT_TRUE(r.id);
  EXPECT_EQ(r.command, 1);
  EXPECT_EQ(r.currentState, 0);
  EXPECT_EQ(r.deviceUid, "5-2");
  EXPECT_EQ(r.deviceName, "Load 2");
  EXPECT_EQ(r.placeName, "Home");
  // The user uid the fixture leaves in the user defaults; the next test restores this same value.
  EXPECT_EQ(r.userUid, "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
  EXPECT_EQ(r.placeUid, "place-1");
  EXPECT_EQ(r.isSynced, 0);
  EXPECT_EQ(r.type, 3);
  // No reply has been read, so both response fields hold -1.
  EXPECT_EQ(r.respReceivedState, -1);
  EXPECT_EQ(r.respReceivedTime, -1.0);
  EXPECT_EQ(r.commandSentTime, 1'700'000'000.0);
  // The record carries the default tenant uid of a freshly built DeviceOpHistory.
  EXPECT_EQ(r.tenantUid, DeviceOpHistory().tenantUid);
}

// Without PlaceName the record holds the empty text; with userUid removed the second call stores
// nothing.
TEST_F(SeverSyncTest, NoPlaceNameGivesTheEmptyTextAndAClosedCacheRecordsNothing) {
  sync().recordOperation(0, "5-1", 5, 1);
  settle();
  ASSERT_EQ(unsynced().size(), 1u);
  EXPECT_EQ(unsynced()[0]->placeName, "");
  platform::UserDefaults::standard().remove("userUid");
  sync().recordOperation(0, "5-1", 5, 1);
  settle();
  // The uid is put back before unsynced() reads the cache, so the count is read from an open cache
  // and still shows one row.
  platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
  EXPECT_EQ(unsynced().size(), 1u);
}

// The row made offline is kept; after startCloud the next record triggers one upload that carries
// both rows in the order they were recorded.
TEST_F(SeverSyncTest, UnsyncedRecordsAreUploadedOnceTheNetworkIsThereAndThenMarked) {
  sync().recordOperation(1, "5-1", 3, 0);
  settle();
  EXPECT_EQ(unsynced().size(), 1u);  // no network: kept
  EXPECT_FALSE(sync().isUploading());

  startCloud();
  sync().recordOperation(0, "5-2", 4, 1);
  settle();
  EXPECT_TRUE(unsynced().empty());
  EXPECT_FALSE(sync().isUploading());
  auto sent = cloud->requests("/api/deviceHistory");
  ASSERT_EQ(sent.size(), 1u);
  auto body = platform::Json::parse(sent[0].body);
  // The body is a JSON array with one entry per unsynced row, oldest first.
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0]["deviceUid"], "5-1");
  EXPECT_EQ(body[1]["deviceUid"], "5-2");
  // The cloud stored both entries, not only received them.
  cloud->withData([](sim::CloudData& data) { EXPECT_EQ(data.deviceHistory.size(), 2u); });

  // Nothing left: no further request.
  sync().uploadLog();
  settle();
  // With no unsynced rows left, the second uploadLog sends no request, so the count stays at 1.
  EXPECT_EQ(cloud->requests("/api/deviceHistory").size(), 1u);
}

// Marking one row leaves the other unsynced; repeating a mark or marking an unknown id still
// returns true, and only a missing id returns false.
TEST_F(SeverSyncTest, MarkingIsByIdAndAnUnknownIdChangesNothing) {
  for (int i = 0; i < 2; ++i) sync().recordOperation(1, "5-1", 3, 0);
  settle();
  auto rows = unsynced();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(NWCacheStore::markHistorySynced(*cache().connection(), rows[0]->id));
  EXPECT_TRUE(NWCacheStore::markHistorySynced(*cache().connection(), rows[0]->id));
  EXPECT_TRUE(NWCacheStore::markHistorySynced(*cache().connection(), 999));
  EXPECT_FALSE(NWCacheStore::markHistorySynced(*cache().connection(), std::nullopt));
  ASSERT_EQ(unsynced().size(), 1u);
  EXPECT_EQ(unsynced()[0]->id, rows[1]->id);
}

// Only a boolean true under "success", read either from a document or from its JSON text, counts;
// the number 1, false, unparsable text, a missing reply and over-deep nesting all give false.
TEST(SeverSyncAnswerTest, SuccessIsReadFromADocumentOrItsTextAndDeepTextIsRefused) {
  struct Case {
    CloudReply reply;
    bool success;
  };
  // 200,000 characters of nested brackets, a text the reader must refuse rather than parse.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  for (const Case& c : {Case{platform::Json{{"success", true}}, true}, Case{platform::Json("{\"success\":true}"), true},
                        Case{platform::Json{{"success", 1}}, false}, Case{platform::Json("{\"success\":false}"), false},
                        Case{platform::Json("not json"), false}, Case{platform::Json(deep), false},
                        Case{std::nullopt, false}}) {
    EXPECT_EQ(SeverSync::answerSaysSuccess(c.reply), c.success);
  }
}

}  // namespace
}  // namespace connectivity_test
