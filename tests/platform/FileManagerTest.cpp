/*
 * Tests FileManager's choice of home folder, its atomic write (a temporary file beside the target,
 * then a rename), reading, appending and removal, and the cleanup of stale temporaries and of
 * copies set aside. A rename hook installed through platform::detail stands in for the rename
 * step, so a test can watch the temporary or make the step fail. TearDown clears the hook. Each
 * test starts with FileManager's home equal to the fixture's home(), and a test that changes it
 * sets it back.
 */
#include "platform/FileManager.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/StaleTemporaries.hpp"
#include "support/AppTest.hpp"

using platform::FileManager;

namespace {

namespace fs = std::filesystem;

class FileManagerTest : public razad_test::AppTest {
 protected:
  // The hook is cleared before the base teardown, even when an assertion ended the test early, so
  // a hook holding this test's locals is never called after they are gone.
  void TearDown() override {
    platform::detail::setRenameHookForTesting(nullptr);
    AppTest::TearDown();
  }
  // Files in `dir` whose names start with `prefix`.
  static int countStartingWith(const std::string& dir, const std::string& prefix) {
    return static_cast<int>(razad_test::entriesStartingWith(dir, prefix).size());
  }
};

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is recorded only when the variable is set, so the destructor can tell "was
  // unset" (empty optional) from "was set to empty text". A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the caller's name must outlive this object. Every caller here
  // passes a literal.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(FileManagerTest, SetHomeCreatesTheStandardFolders) {
  EXPECT_EQ(FileManager::home(), home());
  for (const auto& dir : {FileManager::documentsDir(), FileManager::logDir(), FileManager::libraryDir(),
                          FileManager::cachesDir(), FileManager::nwCacheDir()})
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
  // The log folder sits inside Documents, while NWCache sits directly under home.
  EXPECT_EQ(FileManager::logDir(), home() + "/Documents/Log");
  EXPECT_EQ(FileManager::nwCacheDir(), home() + "/NWCache");
}

TEST_F(FileManagerTest, HomeComesFromTheEnvironmentWhenNotSet) {
  const std::string base = razad_test::makeTempDir();
  // With an empty home, home() is resolved again from the environment, as the three scopes show.
  // RAZAD_HOME wins over XDG_DATA_HOME. Without it, home is XDG_DATA_HOME plus "/razad". A
  // relative XDG_DATA_HOME is passed over for HOME plus "/.local/share/razad". The standard
  // folders are created under whichever home is resolved.
  FileManager::setHome("");
  {
    ScopedEnv razad("RAZAD_HOME", (base + "/explicit").c_str());
    ScopedEnv xdg("XDG_DATA_HOME", (base + "/xdg").c_str());
    EXPECT_EQ(FileManager::home(), base + "/explicit");
    EXPECT_TRUE(fs::is_directory(base + "/explicit/Library"));
  }
  {
    ScopedEnv razad("RAZAD_HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (base + "/xdg").c_str());
    EXPECT_EQ(FileManager::home(), base + "/xdg/razad");
  }
  {
    ScopedEnv razad("RAZAD_HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv user("HOME", (base + "/user").c_str());
    EXPECT_EQ(FileManager::home(), base + "/user/.local/share/razad");
    EXPECT_TRUE(fs::is_directory(base + "/user/.local/share/razad/NWCache"));
  }
  // The fixture's home is restored before base is removed, so nothing later points into a deleted
  // folder.
  FileManager::setHome(home());
  razad_test::removeTree(base);
}

TEST_F(FileManagerTest, AtomicWriteReplacesTheFileWithTheGivenMode) {
  const std::string path = FileManager::libraryDir() + "/state.json";
  ASSERT_TRUE(FileManager::writeAtomically(path, "old contents"));
  // The length 9 keeps the embedded NUL, so this checks that binary data survives whole and that
  // the given mode 0640 replaces the earlier file's mode.
  ASSERT_TRUE(FileManager::writeAtomically(path, std::string("new\0bytes", 9), 0640));
  platform::Bytes bytes;
  ASSERT_TRUE(FileManager::readFile(path, bytes));
  EXPECT_EQ(bytes, platform::bytesOf(std::string_view("new\0bytes", 9)));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // After a successful write, no "state.json.tmp-" file is left beside the target.
  EXPECT_EQ(countStartingWith(FileManager::libraryDir(), "state.json.tmp-"), 0);
}

TEST_F(FileManagerTest, FailedRenameLeavesTheOldFileWhole) {
  const std::string path = FileManager::libraryDir() + "/state.json";
  ASSERT_TRUE(FileManager::writeAtomically(path, "old contents"));
  std::string seenTemp;
  // Returning -1 makes writeAtomically fail at the rename, after the temporary is fully written.
  // The hook reads the temporary back to show that.
  platform::detail::setRenameHookForTesting([&](const std::string& from, const std::string& to) {
    seenTemp = from;
    EXPECT_EQ(to, path);
    std::string partial;
    EXPECT_TRUE(FileManager::readText(from, partial));  // the new data is complete before the rename
    EXPECT_EQ(partial, "new contents");
    return -1;
  });
  EXPECT_FALSE(FileManager::writeAtomically(path, "new contents"));
  std::string text;
  ASSERT_TRUE(FileManager::readText(path, text));
  EXPECT_EQ(text, "old contents");
  // rfind from position 0 is a prefix test: the temporary is named after the target plus ".tmp-"
  // and a suffix.
  EXPECT_EQ(seenTemp.rfind(path + ".tmp-", 0), 0u);
  EXPECT_FALSE(FileManager::exists(seenTemp));  // the temporary file is cleaned up
}

// A kill between writing the temporary and renaming it leaves the temporary;
// the next start removes it and nothing else.
TEST_F(FileManagerTest, StaleTemporariesOfAtomicWritesAreRemovedAndNothingElse) {
  const std::string library = FileManager::libraryDir();
  std::string killedTemp;
  // Copying the temporary and then failing the rename leaves a file as a killed process would. The
  // failed write still removes its own temporary, so only the copy remains.
  platform::detail::setRenameHookForTesting([&](const std::string& from, const std::string&) {
    killedTemp = from + "-kept";
    fs::copy_file(from, killedTemp);  // as if the process died here
    return -1;
  });
  ASSERT_FALSE(FileManager::writeAtomically(library + "/keychain.json", "secret items"));
  platform::detail::setRenameHookForTesting(nullptr);
  // Stripping the 5-character "-kept" gives back the temporary's own name. The copy is renamed to
  // it so it looks exactly like a leftover.
  const std::string leftByKill = killedTemp.substr(0, killedTemp.size() - 5);
  fs::rename(killedTemp, leftByKill);
  ASSERT_TRUE(platform::isAtomicReplaceTemporary(fs::path(leftByKill).filename().string()));

  const std::vector<std::string> stale = {library + "/Preferences.json.tmp-Zz9yY8",
                                          FileManager::nwCacheDir() + "/mark.tmp-000000"};
  // Each kept name differs from the stale pattern in one way: a 5- or 7-character suffix, a
  // trailing extension, no base name, or an underscore in the suffix. keychain.json itself is also
  // kept. The stale names show that a 6-character suffix of letters or digits, in either case, is
  // what gets removed.
  const std::vector<std::string> kept = {library + "/keychain.json", library + "/notes.tmp-abcde",
                                         library + "/x.tmp-abcdef.bak", library + "/.tmp-abcdef",
                                         library + "/a.tmp-ab_def", library + "/a.tmp-abcdefg"};
  for (const auto& path : stale) ASSERT_TRUE(FileManager::writeAtomically(path, "x"));
  for (const auto& path : kept) ASSERT_TRUE(FileManager::writeAtomically(path, "x"));
  // A symlink whose name looks stale must survive, so removal does not act on links.
  const std::string linked = library + "/link.tmp-abcdef";
  fs::create_symlink(library + "/keychain.json", linked);

  // The 3 are the kill's leftover and the two stale names. The search covers the home tree,
  // NWCache included. A folder that does not exist gives 0 rather than an error.
  EXPECT_EQ(platform::removeStaleTemporaries(home()), 3u);
  EXPECT_FALSE(FileManager::exists(leftByKill));
  for (const auto& path : stale) EXPECT_FALSE(FileManager::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(FileManager::exists(path)) << path;
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(countStartingWith(library, "keychain.json.tmp-"), 0);
  EXPECT_EQ(platform::removeStaleTemporaries(home() + "/no/such/folder"), 0u);
}

// Removing what was set aside for one reason keeps exactly the copy named,
// with its companions, also beside the copies of the same second, whose names
// start with its own ("-2", "-3"...), and nothing set aside for another.
TEST_F(FileManagerTest, RemovingCopiesSetAsideKeepsTheOneNamedAndOthersReasons) {
  const std::string path = home() + "/store.db";
  std::vector<std::string> made;
  for (const char* why : {"damaged", "damaged", "damaged", "other"}) {
    ASSERT_TRUE(FileManager::writeAtomically(path, why));
    ASSERT_TRUE(FileManager::writeAtomically(path + "-wal", why));
    auto aside = FileManager::setAside(path, why, {"-wal"});
    ASSERT_TRUE(aside);
    made.push_back(*aside);
  }
  ASSERT_TRUE(FileManager::writeAtomically(path, "live"));

  // With a copy named, removeSetAside drops the other "damaged" copies and their "-wal" companions
  // but keeps made[1] and the "other" copy. With none named (the call after), every "damaged" copy
  // goes. The live store.db is kept both times.
  FileManager::removeSetAside(path, "damaged", {"-wal"}, made[1]);
  EXPECT_EQ(razad_test::entriesStartingWith(home(), "store.db"),
            (std::vector<std::string>{path, made[1], made[1] + "-wal", made[3], made[3] + "-wal"}));
  FileManager::removeSetAside(path, "damaged", {"-wal"});
  EXPECT_EQ(razad_test::entriesStartingWith(home(), "store.db"),
            (std::vector<std::string>{path, made[3], made[3] + "-wal"}));
}

TEST_F(FileManagerTest, WriteIntoAMissingFolderFails) {
  // writeAtomically returns false rather than making the missing parent folders.
  EXPECT_FALSE(FileManager::writeAtomically(home() + "/no/such/folder/file", "x"));
}

TEST_F(FileManagerTest, ReadAppendAndRemove) {
  const std::string path = FileManager::logDir() + "/today.log";
  std::string text;
  // Reading an absent file returns false, both as text and as bytes.
  EXPECT_FALSE(FileManager::readText(path, text));
  platform::Bytes bytes;
  EXPECT_FALSE(FileManager::readFile(path, bytes));
  // appendText creates the file when it is absent, then adds to its end.
  EXPECT_TRUE(FileManager::appendText(path, "one\n"));
  EXPECT_TRUE(FileManager::appendText(path, "two\n"));
  ASSERT_TRUE(FileManager::readText(path, text));
  EXPECT_EQ(text, "one\ntwo\n");
  EXPECT_TRUE(FileManager::removeItem(path));
  EXPECT_FALSE(FileManager::exists(path));
  // Removing something already gone returns false.
  EXPECT_FALSE(FileManager::removeItem(path));

  EXPECT_TRUE(FileManager::createDirectories(home() + "/a/b/c"));
  EXPECT_TRUE(FileManager::removeItem(home() + "/a"));  // folders with their contents
  EXPECT_FALSE(FileManager::exists(home() + "/a"));
}

}  // namespace
