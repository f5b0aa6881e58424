// The Care, zone and place screens' tree in its four modes, the room
// screen's room with its devices, and the Care marks.
#include <algorithm>

#include "cache/CacheFixture.hpp"
#include "cache/PlaceTreeWriter.hpp"

namespace {

using namespace cache_test;

class FavouritesTest : public CacheTest {
 protected:
  // Floors f-1, f-2, f-3 (written in that order). f-1: favourite room r-1
  // with board b-1 (favourite load l-1, load l-2) and gateway board b-gw;
  // f-2: room r-2 with board b-2 (favourite load l-3); f-3: favourite room
  // r-3 whose only board b-3 is inactive (favourite load l-4).
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    auto b1 = placed(board("b-1", "r-1", 32769));
    b1->devices = {load("l-1", "b-1", 1), load("l-2", "b-1", 2)};
    auto gw = placed(board("b-gw", "r-1", 32770));
    auto g = gateway("b-gw", 32770);
    g->placeUid = "place-1";
    gw->smartGateways = {g};
    auto b2 = placed(board("b-2", "r-2", 32771));
    b2->devices = {load("l-3", "b-2", 1)};
    auto b3 = placed(board("b-3", "r-3", 32772));
    b3->active = 0;
    b3->devices = {load("l-4", "b-3", 1)};
    ASSERT_TRUE(PlaceTreeWriter::write(db(),
                                       std::vector{place({floor("f-1", {placed(room("r-1", "f-1", 1, {b1, gw}))}),
                                                          floor("f-2", {placed(room("r-2", "f-2", 2, {b2}))}),
                                                          floor("f-3", {placed(room("r-3", "f-3", 3, {b3}))})})},
                                       crypto()));
    for (const char* r : {"r-1", "r-3"}) ASSERT_TRUE(NWCacheStore::updateRoomFavourite(db(), r, true, crypto()));
    for (const char* l : {"l-1", "l-3", "l-4"})
      ASSERT_TRUE(NWCacheStore::updateDeviceFavourite(db(), l, true, crypto()));
    clearLog();
  }
  template <typename T>
  static std::shared_ptr<T> placed(std::shared_ptr<T> node) {
    node->placeUid = "place-1";
    return node;
  }

  // The tree as "floor:room[board(load load)...]" lines; loads sorted, as
  // the tree orders them by their enciphered ordinal.
  static std::vector<std::string> shape(const NWCacheStore::List<Place>& places) {
    std::vector<std::string> out;
    for (const auto& p : places)
      for (const auto& f : p->floors) {
        std::string line = f->uuid.value_or("?") + ":";
        for (const auto& r : f->rooms) {
          line += r->uuid.value_or("?") + "[";
          for (const auto& b : r->switchboards.value_or(std::vector<std::shared_ptr<SmartDevice>>{})) {
            line += b->uid.value_or("?") + "(";
            std::vector<std::string> loads;
            for (const auto& l : b->devices) loads.push_back(l->uuid.value_or("?"));
            std::sort(loads.begin(), loads.end());
            for (const auto& l : loads) line += l + " ";
            line += std::to_string(b->smartGateways.size()) + "g" + std::to_string(b->wifiFans.size()) + "w)";
          }
          line += "]";
        }
        out.push_back(line);
      }
    return out;
  }
  std::vector<std::string> read(bool rooms, bool loads) {
    return shape(NWCacheStore::fetchPlaces(db(), "place-1", rooms, loads, crypto()));
  }
};

TEST_F(FavouritesTest, TheFourModesShapeTheTree) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(read(false, false), (Lines{"f-1:r-1[b-1(l-1 l-2 0g0w)b-gw(1g0w)]", "f-2:r-2[b-2(l-3 0g0w)]", "f-3:r-3[]"}));
  EXPECT_EQ(read(true, false), (Lines{"f-1:r-1[b-1(l-1 l-2 0g0w)b-gw(1g0w)]", "f-2:", "f-3:r-3[]"}));
  EXPECT_EQ(read(false, true), (Lines{"f-1:r-1[b-1(l-1 0g0w)b-gw(1g0w)]", "f-2:r-2[b-2(l-3 0g0w)]", "f-3:r-3[]"}));
  EXPECT_EQ(read(true, true), (Lines{"f-1:r-1[b-1(l-1 0g0w)b-gw(1g0w)]", "f-2:", "f-3:r-3[]"}));
  EXPECT_TRUE(NWCacheStore::fetchPlaces(db(), "nowhere", false, false, crypto()).empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FavouritesTest, OnlyTheExactMarkTrueCounts) {
  ASSERT_TRUE(NWCacheStore::updateRoomFavourite(db(), "r-1", false, crypto()));
  ASSERT_TRUE(db().run("UPDATE \"room\" SET \"isFavourite\" = ?1 WHERE \"uuid\" = ?2",
                       {crypto().encrypt("True"), crypto().encrypt("r-2")}));
  EXPECT_EQ(read(true, false), (std::vector<std::string>{"f-1:", "f-2:", "f-3:r-3[]"}));
}

TEST_F(FavouritesTest, TheRoomScreenReadsOneRoomOfThePlace) {
  auto rooms = NWCacheStore::fetchRoomWithDevices(db(), "r-1", "place-1", crypto());
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0]->favourite, true);
  EXPECT_EQ((*rooms[0]->switchboards)[0]->devices[0]->uuid, "l-1");  // row order, not by ordinal
  EXPECT_EQ(shape({place({floor("f", rooms)})}), (std::vector<std::string>{"f:r-1[b-1(l-1 l-2 0g0w)b-gw(1g0w)]"}));
  EXPECT_TRUE(NWCacheStore::fetchRoomWithDevices(db(), "r-1", "place-2", crypto()).empty());
  auto inactive = NWCacheStore::fetchRoomWithDevices(db(), "r-3", "place-1", crypto());
  ASSERT_EQ(inactive.size(), 1u);
  EXPECT_TRUE(inactive[0]->switchboards && inactive[0]->switchboards->empty());

  // A failing load query leaves the room in progress without a list.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("FROM \"devices\"") != sql.npos; });
  auto failed = NWCacheStore::fetchRoomWithDevices(db(), "r-1", "place-1", crypto());
  db().failStatementsForTesting(nullptr);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_FALSE(failed[0]->switchboards);
  EXPECT_EQ(logLines().back().rfind("NWCache - fetch error fetchFavouriteForRooms ", 0), 0u);
}

// The statements one room read starts, from the SQL trace.
size_t statementsOfRoomRead(CacheConnection& connection, const Cryptogrpahy& crypto) {
  size_t started = 0;
  platform::Log::setSink([&](std::string_view channel, std::string_view) { started += channel == "NWCache.sql"; });
  NWCacheStore::fetchRoomWithDevices(connection, "r-1", "place-1", crypto);
  platform::Log::setSink(nullptr);
  return started;
}

TEST_F(FavouritesTest, TheRoomReadTakesTheSameStatementsForAnyNumberOfBoards) {
  const size_t forTwoBoards = statementsOfRoomRead(db(), crypto());
  // Twenty more boards of three loads each, and rows that must stay out: a
  // load of b-1 in another place, a load of a board of another room.
  NWCacheStore::List<SmartDevice> boards;
  NWCacheStore::List<Device> loads;
  for (int b = 0; b < 20; ++b) {
    const std::string uid = "more-" + std::to_string(b);
    boards.push_back(placed(board(uid, "r-1", 40000 + b)));
    for (int l = 3; l >= 1; --l) loads.push_back(load(uid + "-l" + std::to_string(l), uid, l));
  }
  loads.push_back(load("elsewhere", "b-1", 3, "place-2"));
  loads.push_back(load("l-2b", "b-2", 2));
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), boards, crypto()));
  ASSERT_TRUE(NWCacheStore::insertDevices(db(), loads, crypto()));

  EXPECT_EQ(statementsOfRoomRead(db(), crypto()), forTwoBoards);
  auto rooms = NWCacheStore::fetchRoomWithDevices(db(), "r-1", "place-1", crypto());
  ASSERT_EQ(rooms.size(), 1u);
  const auto& read = *rooms[0]->switchboards;
  ASSERT_EQ(read.size(), 22u);
  const std::string line = shape({place({floor("f", {rooms[0]})})}).front();
  EXPECT_EQ(line.rfind("f:r-1[b-1(l-1 l-2 0g0w)b-gw(1g0w)more-0(", 0), 0u) << line;
  // Each board's loads, in the order they were written.
  for (size_t b = 2; b < read.size(); ++b) {
    const std::string uid = *read[b]->uid;
    std::vector<std::string> uuids;
    for (const auto& l : read[b]->devices) uuids.push_back(l->uuid.value_or("?"));
    EXPECT_EQ(uuids, (std::vector<std::string>{uid + "-l3", uid + "-l2", uid + "-l1"}));
  }
}

TEST_F(FavouritesTest, MarksNeedAKeyAndTheManagerWaitsAndReports) {
  ASSERT_TRUE(db().run("INSERT INTO \"room\" (\"name\") VALUES (?1)", {crypto().encrypt("keyless")}));
  EXPECT_FALSE(NWCacheStore::updateRoomFavourite(db(), "", true, crypto()));
  EXPECT_FALSE(NWCacheStore::updateDeviceFavourite(db(), "", true, crypto()));
  EXPECT_EQ(rows("SELECT * FROM \"room\" WHERE \"isFavourite\" IS NULL").size(), 2u);  // r-2 and the keyless room
  EXPECT_EQ(logLines().back(), "NWCache - Update error Device no key given, nothing run");

  std::optional<bool> outcome;
  cache().updateRoomFavourite("r-2", true, [&](bool ok) { outcome = ok; });
  EXPECT_EQ(outcome, true);  // the manager waited for the queue
  std::optional<CacheManager::Places> places;
  cache().fetchFavourites("place-1", true, false, [&](std::optional<CacheManager::Places> p) { places = p; });
  cache().cacheDispatchQueue().waitIdle();
  ASSERT_TRUE(places);
  EXPECT_EQ(shape(*places)[1], "f-2:r-2[b-2(l-3 0g0w)]");
}

}  // namespace
