// The device operation history: plain values read back as stored, records
// not yet uploaded, and marking one record uploaded.
#include "app/model/DeviceOpHistory.hpp"
#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;
using platform::Value;

// Writes DeviceOpHistory rows directly through runPlain rather than through NWCacheStore, so each
// stored value is exactly the one bound.
class HistoryRowsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
  }
  // Each row gets deviceUid "load-<id>", command 3, state 1 and -1 response fields; only isSynced
  // and the sent time vary, the time defaulting to 1700000000.25.
  void insert(int64_t id, Value isSynced, Value sentTime = Value(1700000000.25)) {
    ASSERT_TRUE(db().runPlain(
        "INSERT INTO \"DeviceOpHistory\" (id, deviceUid, command, currentState, isSynced, respReceivedState, "
        "respReceivedTime, commandSentTime) VALUES (?, ?, 3, 1, ?, -1, -1.0, ?)",
        {Value(id), Value("load-" + std::to_string(id)), isSynced, sentTime}));
  }
  // A record without an id would show as -99.
  std::vector<int64_t> unsyncedIds() {
    std::vector<int64_t> ids;
    for (const auto& record : NWCacheStore::fetchUnsyncedHistory(db())) ids.push_back(record->id.value_or(-99));
    return ids;
  }
};

TEST_F(HistoryRowsTest, UnsyncedRecordsComeBackAsStored) {
  EXPECT_TRUE(unsyncedIds().empty());
  insert(1, Value(0));
  insert(2, Value(1));
  insert(3, Value());  // NULL is neither synced nor waiting
  insert(4, Value(0), Value());
  // Only rows with isSynced 0 come back: row 2 is synced, row 3 is NULL, and row 4 is listed
  // despite its NULL sent time.
  EXPECT_EQ(unsyncedIds(), (std::vector<int64_t>{1, 4}));

  auto records = NWCacheStore::fetchUnsyncedHistory(db());
  const DeviceOpHistory& first = *records[0];
  EXPECT_EQ(first.deviceUid, "load-1");
  EXPECT_EQ(first.command, 3);
  EXPECT_EQ(first.isSynced, 0);
  EXPECT_EQ(first.respReceivedState, -1);
  EXPECT_EQ(first.respReceivedTime, -1.0);
  EXPECT_EQ(first.commandSentTime, 1700000000.25);  // bit for bit: never through text
  EXPECT_FALSE(first.userUid);
  // The tenant is not a column here, so it keeps the default-constructed value.
  EXPECT_EQ(first.tenantUid, DeviceOpHistory().tenantUid);
  EXPECT_FALSE(records[1]->commandSentTime);
}

TEST_F(HistoryRowsTest, MarkingIsByRecordAndNeedsAnId) {
  insert(0, Value(0));
  insert(7, Value(0));
  struct Case {
    const char* name;
    std::optional<int64_t> id;
    bool outcome;
    std::vector<int64_t> left;
  };
  // The cases run in order on the same rows: once 7 is marked, marking it again or an unknown id
  // still succeeds, and row 0 always stays.
  const Case cases[] = {
      {"match", 7, true, {0}},
      {"again", 7, true, {0}},
      {"no such record", 9, true, {0}},
      // Without an id nothing runs: the record of id 0 is not this one.
      {"absent id", std::nullopt, false, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    EXPECT_EQ(NWCacheStore::markHistorySynced(db(), c.id), c.outcome);
    EXPECT_EQ(unsyncedIds(), c.left);
    EXPECT_EQ(logLines(), std::vector<std::string>{c.outcome ? "Updated" : "Update Error"});
  }
}

// With the table gone, the fetch returns empty and logs nothing, while the mark fails with one
// "Update Error" line.
TEST_F(HistoryRowsTest, WithoutTheTableNothingIsReadOrMarked) {
  ASSERT_TRUE(db().run("DROP TABLE \"DeviceOpHistory\""));
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedHistory(db()).empty());
  EXPECT_FALSE(NWCacheStore::markHistorySynced(db(), 1));
  EXPECT_EQ(logLines(), std::vector<std::string>{"Update Error"});
}

}  // namespace
