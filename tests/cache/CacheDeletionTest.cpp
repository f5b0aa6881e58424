// Emptying the cache: which tables each call empties, rows of every place
// going, and a failure leaving every table as it was.
#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

const std::vector<std::string> kPlaceTables = {"place",   "floors",  "room",   "switchboards",
                                               "devices", "Gateway", "WifiFan"};
const std::vector<std::string> kKept = {"PlaceAuthConfig", "battens", "fans"};

class CacheDeletionTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    // One row in every table, for two places.
    for (const auto& table : kPlaceTables) addRows(table, columnOf(table));
    for (const auto& table : kKept) addRows(table, columnOf(table));
    ASSERT_TRUE(db().run("INSERT INTO \"DeviceOpHistory\" (\"deviceUid\") VALUES ('d-1')"));
    clearLog();
  }
  // A column of the table that takes any BLOB.
  static std::string columnOf(const std::string& table) {
    if (table == "switchboards") return "uid";
    return "uuid";
  }
  void addRows(const std::string& table, const std::string& column) {
    if (table == "Gateway") {
      ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("k-1", 1), gateway("k-2", 2)}, crypto()));
      return;
    }
    if (table == "WifiFan") {
      ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {wifiFan("k-1", "M-1"), wifiFan("k-2", "M-2")}, crypto()));
      return;
    }
    for (const char* key : {"k-1", "k-2"}) {
      ASSERT_TRUE(db().run("INSERT INTO \"" + table + "\" (\"" + column + "\") VALUES (?1)", {crypto().encrypt(key)}))
          << table;
    }
  }
  void expectCounts(const std::vector<std::string>& tables, size_t expected) {
    for (const auto& table : tables) EXPECT_EQ(count(table), expected) << table;
  }
};

TEST_F(CacheDeletionTest, EachCallEmptiesItsTablesOnly) {
  ASSERT_TRUE(NWCacheStore::deletePlace(db()));
  expectCounts(kPlaceTables, 0);
  expectCounts(kKept, 2);
  EXPECT_EQ(count("DeviceOpHistory"), 1u);
  ASSERT_TRUE(NWCacheStore::deleteAll(db()));
  EXPECT_EQ(count("DeviceOpHistory"), 0u);
  expectCounts(kKept, 2);
  ASSERT_TRUE(NWCacheStore::deleteAll(db()));  // already empty
  EXPECT_EQ(logLines(), std::vector<std::string>(3, "NWCache - delete successful for Place"));
}

// The sign-out forgets the user's key: the rows the other calls keep go too,
// for nobody could read them afterwards. A table the file lacks is passed
// over; a failing one leaves every table as it was.
TEST_F(CacheDeletionTest, TheDeletionBeforeTheKeyIsForgottenEmptiesEveryTable) {
  db().failStatementsForTesting([](std::string_view sql) { return sql == "DELETE FROM \"fans\""; });
  EXPECT_FALSE(NWCacheStore::deleteEveryRow(db()));
  db().failStatementsForTesting(nullptr);
  expectCounts(kPlaceTables, 2);
  expectCounts(kKept, 2);

  ASSERT_TRUE(NWCacheStore::deleteEveryRow(db()));
  expectCounts(kPlaceTables, 0);
  expectCounts(kKept, 0);
  EXPECT_EQ(count("DeviceOpHistory"), 0u);

  addRows("battens", "uuid");
  ASSERT_TRUE(db().run("DROP TABLE \"fans\""));
  ASSERT_TRUE(db().run("DROP TABLE \"PlaceAuthConfig\""));
  EXPECT_TRUE(NWCacheStore::deleteEveryRow(db()));
  EXPECT_EQ(count("battens"), 0u);
}

// A table in the middle failing used to leave the tables before it emptied
// and those after it full; now nothing is deleted.
TEST_F(CacheDeletionTest, AFailingTableLeavesEveryTableAsItWas) {
  std::vector<std::string> order;
  db().failStatementsForTesting([&](std::string_view sql) {
    if (sql.rfind("DELETE", 0) == 0) order.emplace_back(sql);
    return sql == "DELETE FROM \"room\"";
  });
  EXPECT_FALSE(NWCacheStore::deletePlace(db()));
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(order,
            (std::vector<std::string>{"DELETE FROM \"place\"", "DELETE FROM \"floors\"", "DELETE FROM \"room\""}));
  expectCounts(kPlaceTables, 2);
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("NWCache - delete error ", 0), 0u);

  ASSERT_TRUE(db().run("DROP TABLE \"DeviceOpHistory\""));
  EXPECT_FALSE(NWCacheStore::deleteAll(db()));
  expectCounts(kPlaceTables, 2);
}

TEST_F(CacheDeletionTest, TheManagerReportsTheOutcomeOnce) {
  std::vector<bool> outcomes;
  cache().deletePlace([&](bool ok) { outcomes.push_back(ok); });
  cache().cacheDispatchQueue().waitIdle();
  db().failStatementsForTesting([](std::string_view sql) { return sql == "DELETE FROM \"WifiFan\""; });
  cache().deleteAll([&](bool ok) { outcomes.push_back(ok); });
  cache().cacheDispatchQueue().waitIdle();
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
  EXPECT_EQ(count("DeviceOpHistory"), 1u);
}

}  // namespace
