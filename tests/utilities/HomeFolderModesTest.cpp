// After a run that touches every writer of the home folder (preferences, the
// keychain, the daily and rolling logs, usage events, the local cache), every
// folder in it is 0700 and every file 0600, even under a umask that leaves
// new files open to everyone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cache/CacheManager.hpp"
#include "cache/CacheSeams.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/StoredPlace.hpp"
#include "utilities/UsageEventFile.hpp"

namespace {

class HomeFolderModesTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    saved_ = ::umask(0);
    AppTest::SetUp();
    registerCacheSeams();
    platform::Log::setSink({});  // the debug console logger stays quiet
  }
  void TearDown() override {
    AppTest::TearDown();
    ::umask(saved_);
  }

 private:
  mode_t saved_ = 022;
};

TEST_F(HomeFolderModesTest, EverythingARunWritesIsPrivate) {
  platform::UserDefaults::standard().set("userUid", platform::Value("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab"));
  platform::Keychain::shared().set("PlaceUID", "9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6");
  NWLog::setup(NWDebugLevel::debug, 2, 86400);
  NWLog::startLog("Razad Ezed 05-03-2024");
  NWLog::info("started");
  UsageEventFile().logEvent("launch", std::nullopt);
  ASSERT_TRUE(CacheManager::shared().connection());
  updateCurrentPlaceFlag(true);
  drain();

  namespace fs = std::filesystem;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(home())) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    const unsigned expected = S_ISDIR(st.st_mode) ? 0700 : 0600;
    EXPECT_EQ(st.st_mode & 07777, expected) << entry.path();
    if (!S_ISDIR(st.st_mode)) ++files;
  }
  EXPECT_GE(files, 6u);  // preferences, keychain, two logs, usage events, the cache
  struct stat st {};
  ASSERT_EQ(::stat(home().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
