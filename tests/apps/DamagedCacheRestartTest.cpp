// The signed-in home's cache file replaced by bytes that are not a database
// (its log files gone), then new starts of the launcher over the same home
// folder: the damaged file is kept beside the new one under a name that says
// what it is, and the home shows its rooms again, at this start and the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LauncherProcess.hpp"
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

  std::vector<std::string> setAside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cacheFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("KastrelSS.sqlite3.not-a-database-", 0) == 0) names.push_back(name);
    }
    return names;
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

  for (int start = 1; start <= 2; ++start) {
    const auto run = razad_test::runLauncherScript(home(), script("restart/home.txt"));
    EXPECT_TRUE(run.succeeded()) << "start " << start << "\n" << run.printed;
    for (const char* empty : {"No Floors", "No smart device found", "No smart switch found"})
      EXPECT_EQ(run.printed.find(empty), std::string::npos) << "start " << start << ": " << empty;
  }

  const auto kept = setAside();
  ASSERT_EQ(kept.size(), 1u);  // the second start found a sound file
  std::ifstream in(cacheFolder() / kept.front(), std::ios::binary);
  const std::string keptBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(keptBytes, noise());
}

}  // namespace
