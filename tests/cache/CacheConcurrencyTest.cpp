// The one connection used from the main thread and the cache queue at once:
// the queue writes and reads whole place trees while the main thread reads
// and writes the place's gateway flag directly and asks for the cipher. Run
// under ThreadSanitizer (a build with -fsanitize=thread) this must report
// nothing; in any build every write must land and every tree read be whole.
#include <atomic>

#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

class CacheConcurrencyTest : public CacheTest {};

// A place of `rooms` rooms of two boards with three loads each.
std::shared_ptr<Place> busyHome(int rooms) {
  std::vector<std::shared_ptr<Room>> list;
  for (int r = 0; r < rooms; ++r) {
    const std::string roomUid = "r-" + std::to_string(r);
    std::vector<std::shared_ptr<SmartDevice>> boards;
    for (int b = 0; b < 2; ++b) {
      const std::string uid = roomUid + "-b" + std::to_string(b);
      auto board = cache_test::board(uid, roomUid, 100 * r + b);
      for (int l = 1; l <= 3; ++l) board->devices.push_back(load(uid + "-l" + std::to_string(l), uid, l));
      boards.push_back(board);
    }
    list.push_back(room(roomUid, "f-1", r, boards));
  }
  return place({floor("f-1", list)});
}

TEST_F(CacheConcurrencyTest, TheMainThreadAndTheCacheQueueWriteAtOnce) {
  // The tables exist before the race starts: a write on the main thread that
  // overtook a queued set-up would find no table, however fast the machine.
  openCache();
  constexpr int kRounds = 20;
  constexpr int kRooms = 6;
  std::atomic<int> saved{0};
  std::atomic<int> wholeReads{0};
  for (int i = 0; i < kRounds; ++i) {
    cache().savePlace(CacheManager::Places{busyHome(kRooms)}, [&](bool ok) { saved += ok ? 1 : 0; });
    cache().fetchPlaceTree("place-1", [&](std::optional<CacheManager::Places> places) {
      if (!places || places->size() != 1) return;
      size_t loads = 0;
      for (const auto& r : places->front()->floors.front()->rooms) {
        for (const auto& b : *r->switchboards) loads += b->devices.size();
      }
      if (loads == kRooms * 2 * 3) ++wholeReads;
    });
  }
  // Meanwhile, on the main thread, the direct reader and writer.
  int flagWrites = 0;
  for (int i = 0; i < 200; ++i) {
    auto crypto = cache().getCrypto();
    ASSERT_TRUE(crypto);
    if (NWCacheStore::updatePlaceGateway(*cache().connection(), i % 2, "place-1", *crypto)) ++flagWrites;
    NWCacheStore::fetchGatewayEnabled(*cache().connection(), "place-1", *crypto);
  }
  drain();
  EXPECT_EQ(saved.load(), kRounds);
  EXPECT_EQ(wholeReads.load(), kRounds);
  EXPECT_EQ(flagWrites, 200);
  EXPECT_EQ(count("devices"), static_cast<size_t>(kRooms * 2 * 3));
}

TEST_F(CacheConcurrencyTest, TheCipherIsSharedWithoutARaceWhileTheUserChanges) {
  signIn(kUserA);
  std::atomic<int> ciphers{0};
  for (int i = 0; i < 200; ++i) {
    cache().cacheDispatchQueue().async([&] {
      if (auto crypto = cache().getCrypto()) ciphers += crypto->decrypt(crypto->encrypt("abc")) == "abc" ? 1 : 0;
    });
    signIn(i % 2 ? kUserA : kUserB);
    auto crypto = cache().getCrypto();
    ASSERT_TRUE(crypto);
    EXPECT_EQ(crypto->decrypt(crypto->encrypt("abc")), "abc");
  }
  drain();
  EXPECT_EQ(ciphers.load(), 200);
}

}  // namespace
