// The REST client's response cache: replies kept on disk outlive the cache
// that stored them, within the disk capacity, in private files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "mesh/client_restful/impl/RIVOzavURLCache.hpp"
#include "platform/FileManager.hpp"
#include "support/AppTest.hpp"

namespace {

// Each cache in these tests uses the same folder under the caches directory, so a new cache object
// reads what an earlier one wrote.
class URLCacheTest : public razad_test::AppTest {
 protected:
  std::string folder() const { return platform::FileManager::cachesDir() + "/diz_rest_lib_url_cache"; }
  static RIVOzavURLCache::Entry reply(const std::string& body) {
    return {{200, {{"Content-Type", "application/json"}}, "http://127.0.0.1:9/x"}, platform::bytesOf(body)};
  }
};

// The storing cache is a temporary that is gone before `next` is built, so the hit below can only
// come from disk. Memory starts at 0 and becomes 7, the byte length of {"n":1}, once the disk hit
// is loaded. The header is read back under a lower-case name. Each file must have mode 0600.
TEST_F(URLCacheTest, AStoredReplyIsReadBackByTheNextCacheOnTheSameFolder) {
  RIVOzavURLCache(4194304, 33554432, folder()).storeCachedResponse("http://127.0.0.1:9/a?b=1", reply(R"({"n":1})"));
  RIVOzavURLCache next(4194304, 33554432, folder());
  EXPECT_EQ(next.currentMemoryUsage(), 0u);
  auto hit = next.cachedResponseForURL("http://127.0.0.1:9/a?b=1");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->response.statusCode, 200);
  EXPECT_EQ(hit->response.headers.at("content-type"), "application/json");
  EXPECT_EQ(hit->response.url, "http://127.0.0.1:9/x");
  EXPECT_EQ(platform::stringOf(hit->body), R"({"n":1})");
  EXPECT_EQ(next.currentMemoryUsage(), 7u);  // kept in memory again
  EXPECT_FALSE(next.cachedResponseForURL("http://127.0.0.1:9/a?b=2"));

  for (const auto& file : std::filesystem::directory_iterator(folder())) {
    struct stat st {};
    ASSERT_EQ(::stat(file.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file.path();
  }
}

// Forty 50-byte bodies exceed the 4000-byte disk, so older entries are dropped: the newest, h/39,
// survives and h/0 does not. A body of 4000/20+1 = 201 bytes is kept in memory only, so a fresh
// cache misses it. A file overwritten with truncated JSON reads as a miss.
TEST_F(URLCacheTest, TheDiskKeepsToItsCapacityAndRefusesWhatItCannotRead) {
  const uint64_t capacity = 4000;
  RIVOzavURLCache cache(4194304, capacity, folder());
  for (int i = 0; i < 40; ++i) cache.storeCachedResponse("http://h/" + std::to_string(i), reply(std::string(50, 'x')));
  EXPECT_LE(cache.currentDiskUsage(), capacity);
  EXPECT_GT(cache.currentDiskUsage(), 0u);
  RIVOzavURLCache next(4194304, capacity, folder());
  EXPECT_TRUE(next.cachedResponseForURL("http://h/39"));
  EXPECT_FALSE(next.cachedResponseForURL("http://h/0"));

  // Larger than a twentieth of the disk: kept in memory only.
  cache.storeCachedResponse("http://h/big", reply(std::string(capacity / 20 + 1, 'y')));
  EXPECT_TRUE(cache.cachedResponseForURL("http://h/big"));
  EXPECT_FALSE(RIVOzavURLCache(4194304, capacity, folder()).cachedResponseForURL("http://h/big"));

  // A damaged file is no entry.
  for (const auto& file : std::filesystem::directory_iterator(folder()))
    ASSERT_TRUE(platform::FileManager::writeAtomically(file.path().string(), "{\"url\":"));
  EXPECT_FALSE(RIVOzavURLCache(4194304, capacity, folder()).cachedResponseForURL("http://h/39"));
}

}  // namespace
