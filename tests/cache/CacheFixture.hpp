/*
 * Base fixture for the cache tests. It extends AppTest and routes the platform log's NWCache
 * channel into a mutex-guarded list, so tests can check exact log lines even when the cache queue
 * logs from its own thread. Helpers reach the shared CacheManager's connection and cipher.
 * openCache must run before any direct store call, because it creates the tables and then clears
 * the log. The builders make small model trees with readable uids. Tests rely on their default
 * values, such as place-1, SWITCH boards and one fixed gateway MAC.
 */
#pragma once
// The cache tests' fixture: a fresh home folder, a signed-in user, the
// cache's log lines captured, and small builders of place trees.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Place.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace cache_test {

inline const std::string kUserA = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
inline const std::string kUserB = "0a1b2c3d-7d4a-4e2b-9c3d-0123456789ab";

class CacheTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Lines from every other channel are dropped. The lock is needed because the sink can be
    // called from the cache queue thread while the test reads the list.
    platform::Log::setSink([this](std::string_view channel, std::string_view message) {
      if (channel != "NWCache") return;
      std::lock_guard lock(logMutex_);
      log_.emplace_back(message);
    });
  }

  // Only writes the userUid default. Switching users between kUserA and kUserB is done by calling
  // this again.
  void signIn(const std::string& user = kUserA) { platform::UserDefaults::standard().set("userUid", user); }
  CacheManager& cache() { return CacheManager::shared(); }
  CacheConnection& db() { return *cache().connection(); }
  // The first cipher fetched is kept for the rest of the test. A later signIn of another user does
  // not change what this returns.
  Cryptogrpahy& crypto() {
    if (!crypto_) crypto_ = cache().getCrypto();
    return *crypto_;
  }
  // Signs in, opens the cache and creates every table.
  void openCache() {
    signIn();
    ASSERT_TRUE(cache().connection());
    ASSERT_TRUE(cache().getCrypto());
    drain();  // the check of the rows that a new cipher queues
    NWCacheStore::setupTables(db());
    // Clearing here means table creation and the queued check leave no lines for the tests' log
    // assertions.
    clearLog();
  }

  std::vector<std::string> logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
  }
  void clearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
  }

  // Rows of one table, or of a query, as raw stored values.
  std::vector<CacheConnection::Row> rows(const std::string& sql, const std::vector<CacheConnection::Blob>& bind = {}) {
    std::vector<CacheConnection::Row> out;
    // Uses EXPECT rather than ASSERT, so a failing query is reported and the test goes on with an
    // empty list.
    EXPECT_TRUE(db().run(sql, bind, &out)) << sql;
    return out;
  }
  // Counts by fetching every row of the table. The table name is quoted, so mixed-case names such
  // as "WifiFan" work.
  size_t count(const std::string& table) { return rows("SELECT * FROM \"" + table + "\"").size(); }

 private:
  // Guards log_ because the sink and the readers can run on different threads.
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Filled lazily by crypto().
  std::shared_ptr<Cryptogrpahy> crypto_;
};

// --- Builders of small trees (uids are readable texts).
inline std::shared_ptr<Device> load(const std::string& uuid, const std::string& board, int64_t ordinal,
                                    const std::string& place = "place-1") {
  auto d = std::make_shared<Device>();
  d->uuid = uuid;
  d->switchboardUid = board;
  d->ordinal = ordinal;
  d->name = "Load " + uuid;
  d->placeUid = place;
  return d;
}

inline std::shared_ptr<SmartDevice> board(const std::string& uid, const std::string& room, int64_t deviceId) {
  auto b = std::make_shared<SmartDevice>();
  b->uid = uid;
  b->roomUid = room;
  b->deviceId = deviceId;
  b->name = "Board " + uid;
  b->deviceType = "SWITCH";
  // Boards default to SWITCH and synced. Tests that need another kind or place overwrite these
  // fields after building.
  b->isSynced = 1;
  return b;
}

inline std::shared_ptr<Room> room(const std::string& uuid, const std::string& floor, int64_t id,
                                  std::vector<std::shared_ptr<SmartDevice>> boards) {
  auto r = std::make_shared<Room>();
  r->uuid = uuid;
  r->floorUid = floor;
  r->id = id;
  r->name = "Room " + uuid;
  r->switchboards = std::move(boards);
  return r;
}

inline std::shared_ptr<Floor> floor(const std::string& uuid, std::vector<std::shared_ptr<Room>> rooms,
                                    const std::string& place = "place-1") {
  auto f = std::make_shared<Floor>();
  f->uuid = uuid;
  f->placeUid = place;
  f->name = "Floor " + uuid;
  f->rooms = std::move(rooms);
  return f;
}

// The default uuid matches the place-1 default of load and floor, so trees built from defaults
// hang together.
inline std::shared_ptr<Place> place(std::vector<std::shared_ptr<Floor>> floors, const std::string& uuid = "place-1") {
  auto p = std::make_shared<Place>();
  p->uuid = uuid;
  p->name = "Home";
  p->floors = std::move(floors);
  return p;
}

inline std::shared_ptr<GatewayDevice> gateway(const std::string& smartDeviceUid, int64_t deviceId) {
  auto g = std::make_shared<GatewayDevice>();
  g->smartDeviceUid = smartDeviceUid;
  g->deviceId = deviceId;
  // Every gateway built here has this MAC, which is the value CacheManagerEntriesTest expects from
  // fetchGatewayMac.
  g->macAddress = "AA:BB:CC:DD:EE:01";
  g->gatewayStatus = 2;
  return g;
}

inline std::shared_ptr<WifiFan> wifiFan(const std::string& smartDeviceUid, const std::string& mac) {
  auto f = std::make_shared<WifiFan>();
  f->smartDeviceUid = smartDeviceUid;
  f->macAddress = mac;
  f->name = "Fan " + smartDeviceUid;
  f->wifiFanStatus = 1;
  return f;
}

}  // namespace cache_test
