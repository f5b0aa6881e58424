// Writing a place tree received from the cloud and reading it back: what each
// level writes, the device-kind defaults, the reader's orders, keyless nodes,
// and the partial result of a failed walk.
#include <algorithm>

#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/PlaceTreeReader.hpp"
#include "cache/PlaceTreeWriter.hpp"

namespace {

using namespace cache_test;

class PlaceTreeTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
  }
  bool write(const std::vector<std::shared_ptr<Place>>& places) { return PlaceTreeWriter::write(db(), places, crypto()); }
  PlaceTreeReader::Places read(const std::string& uid = "place-1") { return PlaceTreeReader::read(db(), uid, crypto()); }
  std::optional<platform::Value> setting(const std::string& key) { return platform::UserDefaults::standard().object(key); }

  // Place "place-1": floors f-1, f-2, f-3 (written in that order); f-1 has
  // room r-1 with board b-1 (two loads) and board b-gw (a gateway), f-2 has
  // room r-2 with board b-fan (a Wi-Fi fan), f-3 has room r-3 with board b-3.
  std::shared_ptr<Place> home() {
    auto b1 = board("b-1", "r-1", 32769);
    b1->devices = {load("l-2", "b-1", 2), load("l-1", "b-1", 1)};
    auto gw = board("b-gw", "r-1", 32770);
    gw->smartGateways = {gateway("b-gw", 32770)};
    auto fanBoard = board("b-fan", "r-2", 32771);
    fanBoard->hardwareUid = "AA:BB:CC:00:00:01";
    fanBoard->wifiFans = {wifiFan("b-fan", "AA:BB:CC:00:00:01")};
    return place({floor("f-1", {room("r-1", "f-1", 1, {b1, gw})}), floor("f-2", {room("r-2", "f-2", 2, {fanBoard})}),
                  floor("f-3", {room("r-3", "f-3", 3, {board("b-3", "r-3", 32772)})})});
  }
};

TEST_F(PlaceTreeTest, AWholeTreeRoundTrips) {
  ASSERT_TRUE(write({home()}));
  const auto places = read();
  ASSERT_EQ(places.size(), 1u);
  const Place& p = *places.front();
  EXPECT_EQ(p.name, "Home");
  ASSERT_EQ(p.floors.size(), 3u);
  // Floors come back last written first.
  EXPECT_EQ(p.floors[0]->uuid, "f-3");
  EXPECT_EQ(p.floors[1]->uuid, "f-2");
  EXPECT_EQ(p.floors[2]->uuid, "f-1");

  const Floor& f1 = *p.floors[2];
  ASSERT_EQ(f1.rooms.size(), 1u);
  ASSERT_TRUE(f1.rooms[0]->switchboards);
  const auto& boards = *f1.rooms[0]->switchboards;
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]->uid, "b-1");  // row order
  EXPECT_EQ(boards[1]->uid, "b-gw");
  ASSERT_EQ(boards[0]->devices.size(), 2u);
  EXPECT_TRUE(boards[0]->smartGateways.empty());
  ASSERT_EQ(boards[1]->smartGateways.size(), 1u);
  EXPECT_EQ(boards[1]->smartGateways[0]->macAddress, "AA:BB:CC:DD:EE:01");
  EXPECT_TRUE(boards[1]->smartBattens.empty());

  const auto& fanBoard = (*p.floors[1]->rooms[0]->switchboards)[0];
  ASSERT_EQ(fanBoard->wifiFans.size(), 1u);
  EXPECT_EQ(fanBoard->wifiFans[0]->name, "Fan b-fan");
  EXPECT_TRUE(fanBoard->smartGateways.empty());

  EXPECT_EQ(read("place-2").size(), 0u);
  EXPECT_EQ(read("").size(), 0u);
}

// Rooms by their ids and loads by their ordinals, as numbers, whatever the
// key: a sign-in makes a new key, and the place saved to the cloud carries the
// order read. Ids and ordinals missing come first; equal ones keep the order
// they were written in. Under each key the enciphered ordinals sort otherwise,
// so an order by the stored bytes would show here.
TEST_F(PlaceTreeTest, RoomsAndLoadsComeInTheOrderOfTheirNumbersUnderEveryKey) {
  std::vector<std::shared_ptr<Room>> rooms;
  for (int64_t n : {9, 3, 10, 1, 8, 2, 7, 4, 6, 5}) {
    rooms.push_back(room("r-" + std::to_string(n), "f-1", n, {board("b-r" + std::to_string(n), "r-" + std::to_string(n), n)}));
  }
  rooms.push_back(room("r-none", "f-1", 11, {board("b-none", "r-none", 11)}));
  rooms.back()->id.reset();
  rooms.push_back(room("r-2bis", "f-1", 2, {board("b-2bis", "r-2bis", 12)}));  // after r-2, with the same id
  std::vector<std::shared_ptr<Device>> loads;
  for (int64_t n : {10, 3, 8, 1, 6, 2, 7, 4, 9, 5}) loads.push_back(load("l-" + std::to_string(n), "b-1", n));
  loads.push_back(load("l-3bis", "b-1", 3));  // written after l-3, with the same ordinal
  loads.push_back(load("l-none", "b-1", 0));
  loads.back()->ordinal.reset();
  auto b1 = board("b-1", "r-1", 32769);
  b1->devices = loads;
  rooms[3]->switchboards->push_back(b1);
  const auto tree = place({floor("f-1", rooms)});

  const Cryptogrpahy otherKey(platform::Bytes(32, 7), platform::bytesOf("0123456789ABCDEF"));
  for (const Cryptogrpahy* key : {static_cast<const Cryptogrpahy*>(&crypto()), &otherKey}) {
    std::vector<int64_t> byStoredBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::sort(byStoredBytes.begin(), byStoredBytes.end(),
              [&](int64_t a, int64_t b) { return *key->encrypt(std::to_string(a)) < *key->encrypt(std::to_string(b)); });
    ASSERT_FALSE(std::is_sorted(byStoredBytes.begin(), byStoredBytes.end()));

    ASSERT_TRUE(NWCacheStore::deletePlace(db()));
    ASSERT_TRUE(PlaceTreeWriter::write(db(), PlaceTreeWriter::Places{tree}, *key));
    for (const auto& shape : {PlaceTreeReader::Shape(), PlaceTreeReader::care(false, false)}) {
      const auto places = PlaceTreeReader::read(db(), "place-1", *key, shape);
      ASSERT_EQ(places.size(), 1u);
      std::vector<std::string> roomUuids, loadUuids;
      for (const auto& r : places[0]->floors[0]->rooms) {
        roomUuids.push_back(r->uuid.value_or(""));
        for (const auto& b : *r->switchboards) {
          for (const auto& l : b->devices) loadUuids.push_back(l->uuid.value_or(""));
        }
      }
      EXPECT_EQ(roomUuids, (std::vector<std::string>{"r-none", "r-1", "r-2", "r-2bis", "r-3", "r-4", "r-5", "r-6",
                                                     "r-7", "r-8", "r-9", "r-10"}));
      EXPECT_EQ(loadUuids, (std::vector<std::string>{"l-none", "l-1", "l-2", "l-3", "l-3bis", "l-4", "l-5", "l-6",
                                                     "l-7", "l-8", "l-9", "l-10"}));
    }
  }
}

TEST_F(PlaceTreeTest, OnlyTheFirstNonEmptyChildListOfABoardIsWritten) {
  auto b = board("b-1", "r-1", 32769);
  b->devices = {load("l-1", "b-1", 1)};
  b->wifiFans = {wifiFan("b-1", "AA")};
  auto battenBoard = board("b-2", "r-1", 32770);
  auto batten = std::make_shared<SmartBatten>();
  batten->uuid = "batten-1";
  battenBoard->smartBattens = {batten};
  battenBoard->smartGateways = {gateway("b-2", 32770)};
  ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {b, battenBoard})})})}));
  EXPECT_EQ(count("devices"), 1u);
  EXPECT_EQ(count("WifiFan"), 0u);
  EXPECT_EQ(count("battens"), 1u);
  EXPECT_EQ(count("Gateway"), 0u);
  EXPECT_EQ(setting("isBleDeviceExist"), platform::Value(true));
  EXPECT_FALSE(setting("isWifiDevice.wifi"));
  EXPECT_FALSE(setting("isGatewayExist"));
}

TEST_F(PlaceTreeTest, TheFirstGatewayDecidesTheGatewayDefaults) {
  const struct {
    std::optional<std::string> mac;
    int64_t status;
    bool exists;
    bool tested;
  } cases[] = {{std::nullopt, 2, false, true}, {"", 1, true, false}, {"AA:BB", 2, true, true}};
  for (const auto& c : cases) {
    auto first = gateway("gw-1", 32770);
    first->macAddress = c.mac;
    first->gatewayStatus = c.status;
    auto b = board("b-gw", "r-1", 32770);
    b->smartGateways = {first, gateway("gw-2", 32771)};  // the second has a MAC address: not looked at
    ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {b})})})}));
    EXPECT_EQ(setting("isGatewayExist"), platform::Value(c.exists));
    EXPECT_EQ(setting("isLoopbacktestCompleted"), platform::Value(c.tested));
  }
  auto fanBoard = board("b-fan", "r-1", 1);
  fanBoard->wifiFans = {wifiFan("b-fan", "AA")};
  ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {fanBoard})})})}));
  EXPECT_EQ(setting("isWifiDevice.wifi"), platform::Value(true));
}

TEST_F(PlaceTreeTest, FloorsAndRoomsWithoutSwitchBoardsAreLeftOut) {
  auto smartLoads = room("r-smart", "f-2", 2, {});
  smartLoads->roomType = "Smart Loads";
  auto emptyRoom = room("r-empty", "f-2", 3, {});
  auto noList = room("r-none", "f-2", 4, {});
  noList->switchboards.reset();
  ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {board("b-1", "r-1", 1)})}),
                            floor("f-2", {smartLoads, emptyRoom, noList})})}));
  EXPECT_EQ(count("floors"), 1u);  // the smart-loads room does not make f-2 qualify
  EXPECT_EQ(count("room"), 2u);    // r-1 and the smart-loads room
  EXPECT_EQ(rows("SELECT * FROM room WHERE uuid = ?1", {crypto().encrypt("r-empty")}).size(), 0u);

  // A place without floors writes its own row only; an absent list nothing.
  ASSERT_TRUE(write({place({}, "place-2")}));
  EXPECT_EQ(count("place"), 2u);
  clearLog();
  EXPECT_TRUE(PlaceTreeWriter::write(db(), std::nullopt, crypto()));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PlaceTreeTest, SavingTheSameTreeAgainLeavesTheSameRows) {
  ASSERT_TRUE(write({home()}));
  std::vector<size_t> before;
  for (const char* t : {"place", "floors", "room", "switchboards", "devices", "Gateway", "WifiFan"})
    before.push_back(count(t));
  ASSERT_TRUE(write({home()}));
  std::vector<size_t> after;
  for (const char* t : {"place", "floors", "room", "switchboards", "devices", "Gateway", "WifiFan"})
    after.push_back(count(t));
  EXPECT_EQ(after, before);
  EXPECT_EQ(before, (std::vector<size_t>{1, 3, 3, 4, 2, 1, 1}));
}

TEST_F(PlaceTreeTest, AFailedListIsReportedAndTheRestOfTheTreeIsKept) {
  ASSERT_TRUE(db().run("DROP TABLE Gateway"));
  EXPECT_FALSE(write({home()}));
  EXPECT_EQ(count("devices"), 2u);
  EXPECT_EQ(count("WifiFan"), 1u);
  EXPECT_EQ(setting("isGatewayExist"), platform::Value(true));  // set even though its write failed
  const auto lines = logLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("NWCache - mulitple Insert error Gateway Device ", 0) == 0; }),
            1);
  // Through the manager, the completion carries the outcome.
  std::optional<bool> saved;
  cache().savePlace(CacheManager::Places{home()}, [&](bool ok) { saved = ok; });
  drain();
  EXPECT_EQ(saved, false);
}

TEST_F(PlaceTreeTest, NodesWithoutKeysCollectNothing) {
  // Rows whose keys are NULL, which a NULL filter would match.
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("stray-gw", 0)}, crypto()));
  ASSERT_TRUE(db().run("UPDATE Gateway SET deviceId = NULL"));
  auto pending = wifiFan("pending-fan", "");
  ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {pending}, crypto()));
  auto keyless = board("b-1", "r-1", 1);
  keyless->deviceId.reset();  // no mesh id and no hardware uid
  auto nameless = board("", "r-1", 2);
  nameless->devices = {load("l-1", "", 1)};
  ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {keyless, nameless})})})}));
  clearLog();
  int queries = 0;
  db().failStatementsForTesting([&](std::string_view) { ++queries; return false; });
  const auto places = read();
  db().failStatementsForTesting(nullptr);
  ASSERT_EQ(places.size(), 1u);
  const auto& boards = *places[0]->floors[0]->rooms[0]->switchboards;
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_TRUE(boards[0]->smartGateways.empty());
  EXPECT_TRUE(boards[0]->wifiFans.empty());
  EXPECT_TRUE(boards[1]->devices.empty());
  // place, floors, rooms, switch boards, then b-1's loads only.
  EXPECT_EQ(queries, 5);
}

TEST_F(PlaceTreeTest, ChildrenHangByKeyOnly) {
  auto first = board("b-1", "r-1", 32770);
  first->devices = {load("l-1", "b-1", 1), load("l-other", "b-1", 2, "place-2")};  // one of another place
  auto twin = board("b-2", "r-1", 32770);  // the same mesh id
  twin->devices = {load("l-2", "b-2", 1)};
  ASSERT_TRUE(write({place({floor("f-1", {room("r-1", "f-1", 1, {first, twin})})})}));
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("elsewhere", 32770)}, crypto()));
  const auto places = read();
  ASSERT_EQ(places.size(), 1u);
  const auto& boards = *places[0]->floors[0]->rooms[0]->switchboards;
  ASSERT_EQ(boards.size(), 2u);
  ASSERT_EQ(boards[0]->devices.size(), 1u);
  EXPECT_EQ(boards[0]->devices[0]->uuid, "l-1");
  ASSERT_EQ(boards[0]->smartGateways.size(), 1u);
  ASSERT_EQ(boards[1]->smartGateways.size(), 1u);
  EXPECT_NE(boards[0]->smartGateways[0], boards[1]->smartGateways[0]);  // each board its own copy
  EXPECT_EQ(boards[1]->smartGateways[0]->smartDeviceUid, "elsewhere");
}

TEST_F(PlaceTreeTest, AFailedQueryGivesTheFloorsFinishedBeforeIt) {
  ASSERT_TRUE(write({home()}));
  int roomQueries = 0;
  db().failStatementsForTesting([&](std::string_view sql) {
    return sql.find("FROM \"room\"") != sql.npos && ++roomQueries == 2;
  });
  clearLog();
  const auto places = read();
  db().failStatementsForTesting(nullptr);
  ASSERT_EQ(places.size(), 1u);
  ASSERT_EQ(places[0]->floors.size(), 1u);  // the first floor, whole; not reversed
  EXPECT_EQ(places[0]->floors[0]->uuid, "f-1");
  EXPECT_EQ((*places[0]->floors[0]->rooms[0]->switchboards)[0]->devices.size(), 2u);
  EXPECT_EQ(logLines(), std::vector<std::string>{"NWCache - fetch error statement failed (forced by a test)"});

  db().failStatementsForTesting([](std::string_view sql) { return sql.find("FROM \"place\"") != sql.npos; });
  EXPECT_TRUE(read().empty());
  db().failStatementsForTesting(nullptr);
}

TEST_F(PlaceTreeTest, TheManagerQueuesTheWalksInOrder) {
  std::vector<std::string> events;
  cache().savePlace(CacheManager::Places{home()}, [&](bool ok) { events.push_back(ok ? "saved" : "failed"); });
  cache().fetchPlaceTree("place-1", [&](std::optional<CacheManager::Places> places) {
    events.push_back("read " + std::to_string(places ? places->size() : 99));
  });
  drain();
  EXPECT_EQ(events, (std::vector<std::string>{"saved", "read 1"}));
  const auto lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "db path is " + cache().connection()->description()), lines.end());
}

}  // namespace
