// The signed-in home's cache made unreadable, then new starts of the
// launcher over the same home folder: the unreadable file is kept beside the
// new one under a name that says what it is, and the home shows its rooms
// again, at this start and the next. Unreadable as bytes that are not a
// database (its log files gone), or as rows written under a key or IV that
// is no longer there: one the cipher cannot take in the keychain, or the
// keychain lost with the cache kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "CacheFileRows.hpp"
#include "LauncherProcess.hpp"
#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "support/AppTest.hpp"

namespace {

namespace fs = std::filesystem;

class DamagedCacheRestartTest : public razad_test::AppTest {
 protected:
  static std::string script(const char* name) { return std::string(RAZAD_SOURCE_DIR) + "/tests/apps/" + name; }
  fs::path cacheFolder() const { return fs::path(home()) / "NWCache"; }

  // Bytes that no database starts with, the size of a small cache file.
  static std::string noise() {
    std::string bytes(8192, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
  }

  std::vector<std::string> setAside(const std::string& why = "not-a-database") const {
    return razad_test::entriesStartingWith(cacheFolder().string(), "KastrelSS.sqlite3." + why + "-");
  }

  // The rows of each place table in the cache file.
  std::map<std::string, int> rowCounts() const {
    return razad_test::cacheRowCounts(home(), {"place", "floors", "room", "switchboards"});
  }

  // The texts that show the home empty: never on a screen after a start.
  static void expectTheHome(const razad_test::LauncherRun& run, const std::string& which) {
    EXPECT_TRUE(run.succeeded()) << which << "\n" << run.printed;
    for (const char* empty : {"No Floors", "No smart device found", "No smart switch found"})
      EXPECT_EQ(run.printed.find(empty), std::string::npos) << which << ": " << empty;
  }
};

TEST_F(DamagedCacheRestartTest, ACacheThatIsNotADatabaseIsSetAsideAndTheHomeDownloadedAgain) {
  const auto signIn = razad_test::runLauncherScript(home(), script("restart/sign_in.txt"));
  ASSERT_TRUE(signIn.succeeded()) << signIn.printed;

  const fs::path file = cacheFolder() / "KastrelSS.sqlite3";
  ASSERT_TRUE(fs::exists(file));
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << noise();
  }
  fs::remove(cacheFolder() / "KastrelSS.sqlite3-wal");
  fs::remove(cacheFolder() / "KastrelSS.sqlite3-shm");

  for (int start = 1; start <= 2; ++start)
    expectTheHome(razad_test::runLauncherScript(home(), script("restart/home.txt")), "start " + std::to_string(start));

  const auto kept = setAside();
  ASSERT_EQ(kept.size(), 1u);  // the second start found a sound file
  std::string keptBytes;
  ASSERT_TRUE(platform::FileManager::readText(kept.front(), keptBytes));
  EXPECT_EQ(keptBytes, noise());
}

// What changed in the keychain between the sign-in and the next start, the
// launcher runs after it, and the log line that names the material replaced
// (none when the keychain is gone).
struct KeyCase {
  const char* name;
  std::function<void(platform::Json& keychain)> change;  // nothing: the file removed
  std::vector<const char*> runs;
  const char* named;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

class UnreadableRowsRestartTest : public DamagedCacheRestartTest, public ::testing::WithParamInterface<KeyCase> {};

const KeyCase kKeyCases[] = {
    {"an IV shorter than a block",
     [](platform::Json& keychain) { keychain["cryptography-iv"] = {{"text", "0123"}}; },
     {"restart/home.txt", "restart/home.txt"},
     "NWCache - the item cryptography-iv in the keychain cannot be used (4 bytes, at least 16 needed)"},
    {"a key of five bytes",
     [](platform::Json& keychain) {
       for (auto it = keychain.begin(); it != keychain.end(); ++it)
         if (it.key().rfind("cryptography-key.", 0) == 0) it.value() = {{"data", "0102030405"}};
     },
     {"restart/home.txt", "restart/home.txt"},
     "NWCache - the user's cache key in the keychain cannot be used (5 bytes, 16, 24 or 32 needed)"},
    {"the keychain lost, the cache kept", nullptr, {"restart/sign_in.txt", "restart/home.txt"}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Keys, UnreadableRowsRestartTest, ::testing::ValuesIn(kKeyCases));

// The rows written before cannot be read any more: the first start after the
// change names the material replaced, sets the cache aside and downloads the
// place again (or signs in anew, without a keychain), and every later start
// shows it from the phone, with the place's rows once.
TEST_P(UnreadableRowsRestartTest, TheCacheIsSetAsideAndThePlaceDownloadedOnce) {
  const KeyCase& row = GetParam();
  const auto signIn = razad_test::runLauncherScript(home(), script("restart/sign_in.txt"));
  ASSERT_TRUE(signIn.succeeded()) << signIn.printed;
  const std::map<std::string, int> downloaded = {{"place", 1}, {"floors", 2}, {"room", 4}, {"switchboards", 10}};
  ASSERT_EQ(rowCounts(), downloaded);

  const fs::path keychainFile = fs::path(home()) / "Library" / "keychain.json";
  if (row.change) {
    std::string text;
    ASSERT_TRUE(platform::FileManager::readText(keychainFile.string(), text));
    auto keychain = platform::parseJson(text);
    ASSERT_TRUE(keychain && keychain->is_object());
    row.change(*keychain);
    std::ofstream(keychainFile, std::ios::trunc) << keychain->dump();
  } else {
    ASSERT_TRUE(fs::remove(keychainFile));
  }

  std::vector<razad_test::LauncherRun> runs;
  for (const char* run : row.runs) {
    runs.push_back(razad_test::runLauncherScript(home(), script(run)));
    expectTheHome(runs.back(), run);
  }
  if (row.named) {
    EXPECT_NE(runs.front().log.find(row.named), std::string::npos) << runs.front().log;
  }
  EXPECT_NE(runs.front().log.find("cannot be read with the user's key; set aside as"), std::string::npos)
      << runs.front().log;
  EXPECT_EQ(setAside("unreadable-rows").size(), 1u);  // the later start found the rows readable
  EXPECT_EQ(rowCounts(), downloaded);
}

}  // namespace
