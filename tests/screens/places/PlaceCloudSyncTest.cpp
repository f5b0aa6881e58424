// Saving the place to the cloud: the battens and fans go into the Smart Loads
// room when there is one and stay where they are otherwise, and the caller
// always learns the outcome.
#include <gtest/gtest.h>

#include "app/model/SmartBatten.hpp"
#include "cache/SmartLoads.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/places/PlaceCloudSync.hpp"
#include "utilities/StringExtensions.hpp"

namespace home_test {
namespace {

class PlaceCloudSyncTest : public HomeFixture {
 protected:
  // The demo place with a batten in the living room, with or without its
  // Smart Loads room.
  void storePlace(bool withSmartLoads) {
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    NWCacheStore::setupTables(*cache.connection());
    auto places = demoPlace();
    auto batten = std::make_shared<SmartBatten>();
    batten->deviceId = 32780;
    batten->smartDeviceUid = "b-bat";
    batten->placeUid = "place-1";
    batten->floorUid = "f-1";
    batten->roomUid = "r-1";
    auto holder = board("b-bat", "r-1", 32780, {}, "BATTEN");
    holder->smartBattens = {batten};
    places[0]->floors[0]->rooms[0]->switchboards->push_back(holder);
    if (!withSmartLoads) places[0]->floors[1]->rooms.pop_back();
    ASSERT_TRUE(PlaceTreeWriter::write(*cache.connection(), places, *cache.getCrypto()));
    platform::Keychain::shared().set("PlaceUID", "place-1");
  }
  std::string battenRoom() {
    std::string room;
    CacheManager::shared().fetchBatten(32780, [&](std::shared_ptr<SmartBatten> b) {
      room = b ? b->roomUid.value_or("") : "";
    });
    drain();
    return room;
  }
  // The outcomes, and the overlay's error text as it stood when the chain
  // answered (empty when it showed none).
  std::vector<bool> sync(bool smartLoadsKnown = true, std::string* shownError = nullptr) {
    std::vector<bool> outcomes;
    syncPlaceToCloud(smartLoadsKnown, [&](bool saved) { outcomes.push_back(saved); });
    for (int i = 0; i < 50 && outcomes.empty(); ++i) runFor(0.1);
    drain();
    using platform::ui::ProgressHUD;
    if (shownError && ProgressHUD::isVisible() && ProgressHUD::state().kind == ProgressHUD::Kind::Error)
      *shownError = ProgressHUD::state().status.value_or("");
    runFor(2);
    EXPECT_FALSE(ProgressHUD::isVisible());  // an error is not left standing
    return outcomes;
  }
};

TEST_F(PlaceCloudSyncTest, BattensGoToTheSmartLoadsRoom) {
  storePlace(true);
  EXPECT_EQ(sync().size(), 1u);
  EXPECT_EQ(battenRoom(), "r-4");
}

TEST_F(PlaceCloudSyncTest, WithoutASmartLoadsRoomBattensStay) {
  storePlace(false);
  EXPECT_EQ(sync().size(), 1u);
  EXPECT_EQ(battenRoom(), "r-1");
}

// The caller knows the Smart Loads room from the cache; when the cache has
// none, the rooms are asked of the cloud first, also when offline.
struct RefreshCase {
  bool withSmartLoads;
  bool reachable;
  size_t roomRequests;
};

class SmartLoadsRefreshTest : public PlaceCloudSyncTest, public testing::WithParamInterface<RefreshCase> {
 protected:
  // A signed-in homeowner, so that the cloud calls carry a token.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    simulated.addUser("9876543210", sha512("secret123"));
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
};

TEST_P(SmartLoadsRefreshTest, RoomsAreRefreshedFirstWhenNotKnown) {
  const RefreshCase c = GetParam();
  storePlace(c.withSmartLoads);
  bool known = !c.withSmartLoads;
  SmartLoads::shared().hasSmartLoadsRoom([&](bool found) { known = found; });
  drain();
  ASSERT_EQ(known, c.withSmartLoads);
  setReachable(c.reachable);
  const auto outcomes = sync(known);
  EXPECT_EQ(cloud().requests("/rooms").size(), c.roomRequests);
  ASSERT_EQ(outcomes.size(), 1u);
  if (!c.reachable) {
    EXPECT_FALSE(outcomes[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartLoadsRefreshTest,
                         testing::Values(RefreshCase{true, true, 0}, RefreshCase{false, true, 1},
                                         RefreshCase{false, false, 1}));

// With nothing of the place to send, the person is told the save failed.
TEST_F(PlaceCloudSyncTest, NoPlaceIsAFailureTheUserSees) {
  std::string shown;
  EXPECT_EQ(sync(true, &shown), std::vector<bool>{false});  // no PlaceUID
  EXPECT_EQ(shown, "Failed to save to cloud. Please try again");
  platform::Keychain::shared().set("PlaceUID", "place-1");
  shown.clear();
  EXPECT_EQ(sync(true, &shown), std::vector<bool>{false});  // no cached place
  EXPECT_EQ(shown, "Failed to save to cloud. Please try again");
}

}  // namespace
}  // namespace home_test
