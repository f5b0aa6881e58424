// The installer status agent on the simulated cloud: when it asks, what it
// hands on, and how a configured place replaces the cached one.
#include "setup/mesh/ElectricianConfigAgent.hpp"

#include <gtest/gtest.h>

#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "InstallerFixture.hpp"

namespace {

// Records each delegate callback as one string in arrival order, so a test can compare the whole
// sequence the agent reported; a status reply is kept as its JSON dump so a single field can be
// searched for in it.
struct Watcher : ConfigurationViewProtocol {
  std::vector<std::string> events;
  void didReceiveConfigStatus(const platform::Json& reply) override { events.push_back("status " + reply.dump()); }
  void didSavePlace(bool gateway) override { events.push_back(gateway ? "saved, gateway" : "saved"); }
  void showMessage(const std::optional<std::string>& m) override { events.push_back("message " + m.value_or("")); }
  void showProgress(const std::string& text) override { events.push_back("progress " + text); }
  void hideProgress() override { events.push_back("hide"); }
  void showRetry() override { events.push_back("retry"); }
};

class ElectricianConfigAgentTest : public installer_test::InstallerFixture {
 protected:
  void SetUp() override {
    InstallerFixture::SetUp();
    // Gives the fixture's place a name and one floor on the simulated cloud, so a download brings
    // a tree that differs from the cached "old home" it should replace.
    cloud().withData([&](sim::CloudData& data) {
      data.places[placeUid]["name"] = "configured home";
      data.places[placeUid]["floors"] = {{{"uuid", "f0b7a6c2-1d2e-4f3a-8b9c-0a1b2c3d4e5f"},
                                          {"name", "ground"},
                                          {"placeUid", placeUid},
                                          {"rooms", platform::Json::array()}}};
      return 0;
    });
    // An authorisation with status 3, which the first status poll reports back in the timer test.
    authorise(3);
    // The agent is a process-wide singleton, so each test points its delegate at its own watcher;
    // the fixture's tear-down stops the timer and clears the delegate again.
    ElectricianConfigAgent::shared().delegate = watcher;
  }
  // Stores an older place so that a failed download can be seen to keep it.
  void cacheOldPlace() {
    auto& cache = CacheManager::shared();
    NWCacheStore::setupTables(*cache.connection());
    auto old = std::make_shared<Place>();
    old->uuid = placeUid;
    old->name = "old home";
    // An ASSERT inside a void helper only leaves the helper, so a failed write marks the test
    // failed while the caller keeps running.
    ASSERT_TRUE(PlaceTreeWriter::write(*cache.connection(), PlaceTreeWriter::Places{old}, *cache.getCrypto()));
  }
  // Asks the cache for the place tree and drains the main queue so the callback has run before
  // returning; an empty string stands for no tree, an empty tree or a place without a name.
  std::string cachedPlaceName() {
    std::string name;
    CacheManager::shared().fetchPlaceTree(placeUid, [&](std::optional<CacheManager::Places> places) {
      if (places && !places->empty()) name = (*places)[0]->name.value_or("");
    });
    drain();
    return name;
  }
  // Ten seconds of test clock in quarter-second steps, long enough for several three-second polls.
  void settle() { InstallerFixture::settle(10); }

  // The delegate is held weakly, as the tests read it through lock(), so the fixture keeps the
  // watcher alive by owning it.
  std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
};

TEST_F(ElectricianConfigAgentTest, FirstPollAfterThreeSecondsAndOneTimerAfterRestart) {
  auto& agent = ElectricianConfigAgent::shared();
  agent.startStatusTimer();
  runFor(1.0);
  agent.startStatusTimer();  // restarts the phase
  // At 3.9 s after the first start but only 2.9 s after the restart no poll has gone out, which
  // shows the first start's 3-second tick was cancelled.
  runFor(2.9);
  drain();
  EXPECT_TRUE(cloud().requests("/placeAuth/configStatus/").empty());
  runFor(0.2);
  settle();
  const auto polls = cloud().requests("/placeAuth/configStatus/").size();
  EXPECT_EQ(polls, 4u);  // at 3, 6, 9 and 12 seconds of the second start, one timer
  ASSERT_FALSE(watcher->events.empty());
  EXPECT_NE(watcher->events[0].find("\"status\":3"), std::string::npos);
  agent.stopStatusTimer();
  settle();
  EXPECT_EQ(cloud().requests("/placeAuth/configStatus/").size(), polls);
}

TEST_F(ElectricianConfigAgentTest, ReplyFilterDropsRefusalsAndNonObjects) {
  using J = platform::Json;
  // Only a JSON object passes; an absent reply and an array are dropped.
  EXPECT_FALSE(ElectricianConfigAgent::parseServerResponse(std::nullopt));
  EXPECT_FALSE(ElectricianConfigAgent::parseServerResponse(J::array()));
  // A refusal is a numeric code 999 with a string message; with a non-string message, or with the
  // code written as text, the reply passes through.
  EXPECT_FALSE(ElectricianConfigAgent::parseServerResponse(J{{"code", 999}, {"message", "Timed out"}}));
  EXPECT_TRUE(ElectricianConfigAgent::parseServerResponse(J{{"code", 999}, {"message", 5}}));
  EXPECT_TRUE(ElectricianConfigAgent::parseServerResponse(J{{"code", "999"}, {"message", "x"}}));
  EXPECT_TRUE(ElectricianConfigAgent::parseServerResponse(J{{"status", 3}}));
}

TEST_F(ElectricianConfigAgentTest, StatusFourThenDownloadReplacesThePlaceAndRecordsZone) {
  cacheOldPlace();
  ElectricianConfigAgent::shared().fetchPlaceData();
  settle();
  // The status update to 4 must go out once before the single place download; the events show one
  // progress and hide pair per request, then a save without a gateway.
  auto updates = cloud().requests("/placeAuth/" + placeUid + "/status/4");
  EXPECT_EQ(updates.size(), 1u);
  EXPECT_EQ(cloud().requests("/api/place/" + placeUid).size(), 1u);
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"progress Fetching data from Cloud...", "hide",
                                                         "progress Downloading Data...", "hide", "saved"}));
  EXPECT_EQ(cachedPlaceName(), "configured home");
  EXPECT_EQ(viewType(), "zone");
  EXPECT_TRUE(platform::UserDefaults::standard().boolean("IsConfigDone"));
}

TEST_F(ElectricianConfigAgentTest, FailedDownloadKeepsThePlaceAndOffersRetry) {
  cacheOldPlace();
  // The fault is aimed at the place download path, so the cached old place must survive and no
  // step may be recorded.
  cloud().injectFault(sim::CloudFault::serverError, "/api/place/");
  ElectricianConfigAgent::shared().fetchPlaceData();
  settle();
  ASSERT_GE(watcher->events.size(), 2u);
  EXPECT_EQ(watcher->events.back(), "retry");
  EXPECT_EQ(cachedPlaceName(), "old home");
  EXPECT_FALSE(viewType());
}

TEST_F(ElectricianConfigAgentTest, ClosedCacheStoresNothingAndReportsNoSuccess) {
  platform::UserDefaults::standard().remove("userUid");  // no cipher
  ElectricianConfigAgent::shared().fetchPlaceData();
  settle();
  // Without a cipher the place cannot be stored, so the flow must end on retry with no save event
  // and no recorded step.
  EXPECT_EQ(watcher->events.back(), "retry");
  EXPECT_EQ(std::count(watcher->events.begin(), watcher->events.end(), "saved"), 0);
  EXPECT_FALSE(viewType());
}

TEST_F(ElectricianConfigAgentTest, StatusUpdateCodesOtherThanTextTwoHundredFail) {
  // A refusal of the status update stops the flow there: its message is shown, retry is offered
  // and the place is never requested.
  cloud().injectRefusal("/status/4", "Authorisation expired");
  ElectricianConfigAgent::shared().fetchPlaceData();
  settle();
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"progress Fetching data from Cloud...", "hide",
                                                         "message Authorisation expired", "retry"}));
  EXPECT_TRUE(cloud().requests("/api/place/").empty());
}

TEST_F(ElectricianConfigAgentTest, IdentifiersThatAreNoUuidNeverReachAPath) {
  // Path-like values in both identifiers: neither a fetch nor a status request may build a request
  // from them, and the agent stays silent toward its delegate.
  platform::UserDefaults::standard().set("placeUid", "../user");
  platform::UserDefaults::standard().set("PlaceAuthUID", "x/../../oauth");
  auto& agent = ElectricianConfigAgent::shared();
  agent.fetchPlaceData();
  agent.requestConfigStatus();
  settle();
  EXPECT_TRUE(cloud().requests("/placeAuth").empty());
  EXPECT_TRUE(watcher->events.empty());
}

}  // namespace
