// Everything under the home folder is private to the user whatever the
// umask: folders 0700, files 0600.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::FileManager;

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 01000000;  // absent: no mode matches
  return st.st_mode & 07777;
}

// A umask that would leave everything open to everyone, for one test.
class PrivateFilesTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    saved_ = ::umask(0);
    AppTest::SetUp();
  }
  void TearDown() override {
    AppTest::TearDown();
    ::umask(saved_);
  }

 private:
  mode_t saved_ = 022;
};

TEST_F(PrivateFilesTest, TheHomeFolderAndItsFoldersAreClosedEvenWhenTheyExisted) {
  const std::string home = razad_test::makeTempDir();
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((home + "/Library").c_str(), 0777), 0);
  FileManager::setHome(home);
  for (const char* sub : {"", "/Documents", "/Documents/Log", "/Library", "/Caches", "/NWCache"})
    EXPECT_EQ(modeOf(home + sub), 0700u) << sub;

  ASSERT_TRUE(FileManager::createDirectories(home + "/a/b/c"));
  for (const char* sub : {"/a", "/a/b", "/a/b/c"}) EXPECT_EQ(modeOf(home + sub), 0700u) << sub;
  razad_test::removeTree(home);
}

TEST_F(PrivateFilesTest, EveryWriterLeavesItsFileToTheOwner) {
  const std::string dir = FileManager::documentsDir();
  ASSERT_TRUE(FileManager::writeAtomically(dir + "/whole", "x"));
  ASSERT_TRUE(FileManager::appendText(dir + "/appended", "x"));
  std::ofstream(dir + "/older") << "x";  // made under the open umask: 0666
  ASSERT_EQ(modeOf(dir + "/older"), 0666u);
  ASSERT_TRUE(FileManager::appendText(dir + "/older", "y"));
  platform::UserDefaults::standard().set("k", platform::Value("v"));
  ASSERT_TRUE(platform::Keychain::shared().set("k", "v"));

  for (const std::string& path : {dir + "/whole", dir + "/appended", dir + "/older",
                                  FileManager::libraryDir() + "/Preferences.json",
                                  FileManager::libraryDir() + "/keychain.json"})
    EXPECT_EQ(modeOf(path), 0600u) << path;
}

// For stores that a library of their own creates (SQLite): the file is made
// private before the library opens it, or closed down when it exists.
TEST_F(PrivateFilesTest, MakePrivateCreatesOrClosesDown) {
  const std::string fresh = FileManager::nwCacheDir() + "/store.sqlite";
  ASSERT_TRUE(FileManager::makePrivate(fresh));
  EXPECT_EQ(modeOf(fresh), 0600u);
  std::string text;
  ASSERT_TRUE(FileManager::readText(fresh, text));
  EXPECT_TRUE(text.empty());

  const std::string existing = FileManager::nwCacheDir() + "/old.sqlite";
  std::ofstream(existing) << "data";
  ASSERT_TRUE(FileManager::makePrivate(existing));
  EXPECT_EQ(modeOf(existing), 0600u);
  ASSERT_TRUE(FileManager::readText(existing, text));
  EXPECT_EQ(text, "data");  // left as it was

  const std::string folder = FileManager::nwCacheDir() + "/open";
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ASSERT_TRUE(FileManager::makePrivate(folder));
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_FALSE(FileManager::makePrivate(FileManager::nwCacheDir() + "/absent/file"));
}

}  // namespace
