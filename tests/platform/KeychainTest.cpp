/*
 * Tests Keychain's file store, Library/keychain.json: items must persist with mode 0600, removals
 * must reach the file, several removals must go in one write, and a failed write must leave memory
 * and disk unchanged. It also checks that an open mode is tightened on load and that unusable
 * contents are named on the log. A freshly constructed Keychain loads the file, so it shows what
 * reached disk. The rename hook counts or fails the atomic write's rename, and TearDown clears it.
 */
#include "platform/Keychain.hpp"

#include <gtest/gtest.h>
#include <cstdio>
#include <sys/stat.h>

#include "platform/FileManager.hpp"
#include "support/AppTest.hpp"
#include "support/CapturedLog.hpp"

using platform::Bytes;
using platform::Keychain;

namespace {

class KeychainTest : public razad_test::AppTest {
 protected:
  void TearDown() override {
    platform::detail::setRenameHookForTesting(nullptr);
    AppTest::TearDown();
  }
  std::string file() const { return home() + "/Library/keychain.json"; }
  // A missing file fails the current test, and the zeroed stat then gives mode 0.
  unsigned fileMode() const {
    struct stat st {};
    EXPECT_EQ(::stat(file().c_str(), &st), 0);
    return st.st_mode & 0777;
  }
};

TEST_F(KeychainTest, ItemsPersistInAnOwnerOnlyFile) {
  auto& k = Keychain::shared();
  EXPECT_TRUE(k.set("UserName", "alice@example.test"));
  EXPECT_TRUE(k.set("Password", "s3cret"));
  EXPECT_TRUE(k.setData("cryptography-iv", Bytes{0x00, 0x01, 0xfe, 0xff}));
  EXPECT_EQ(fileMode(), 0600u);

  Keychain fresh;
  EXPECT_EQ(fresh.string("UserName"), "alice@example.test");
  EXPECT_EQ(fresh.string("Password"), "s3cret");
  EXPECT_EQ(fresh.data("cryptography-iv"), (Bytes{0x00, 0x01, 0xfe, 0xff}));
  // Text items also read back as their bytes.
  EXPECT_EQ(fresh.data("Password"), platform::bytesOf("s3cret"));  // text reads as data too
  EXPECT_FALSE(fresh.string("token.login").has_value());
  EXPECT_FALSE(fresh.data("token.login").has_value());
}

TEST_F(KeychainTest, RemovalIsPersisted) {
  auto& k = Keychain::shared();
  k.set("UserName", "alice");
  k.set("PlaceUID", "p-1");
  EXPECT_TRUE(k.remove("UserName"));
  // remove returns true when the key is already absent.
  EXPECT_TRUE(k.remove("UserName"));  // nothing left to remove is not a failure
  {
    Keychain fresh;
    EXPECT_FALSE(fresh.contains("UserName"));
    EXPECT_EQ(fresh.string("PlaceUID"), "p-1");
  }
  EXPECT_TRUE(k.removeAll());
  k.reload();
  EXPECT_FALSE(k.contains("PlaceUID"));
  EXPECT_EQ(fileMode(), 0600u);
}

TEST_F(KeychainTest, SeveralItemsGoWithOneWrite) {
  auto& k = Keychain::shared();
  k.set("UserName", "alice");
  k.set("Password", "hash");
  k.set("PlaceUID", "p-1");
  int writes = 0;
  // The hook counts each atomic write by its rename and then does the real rename, so the writes
  // still land.
  platform::detail::setRenameHookForTesting([&](const std::string& from, const std::string& to) {
    ++writes;
    return ::rename(from.c_str(), to.c_str());
  });
  // Removing three keys, one of them absent, makes one write. Removing only an absent key writes
  // nothing, so writes stays 1.
  EXPECT_TRUE(k.removeItems({"UserName", "Password", "absent"}));
  EXPECT_TRUE(k.removeItems({"absent"}));  // nothing to remove: nothing written
  platform::detail::setRenameHookForTesting({});
  EXPECT_EQ(writes, 1);
  Keychain fresh;
  EXPECT_FALSE(fresh.contains("UserName") || fresh.contains("Password"));
  EXPECT_EQ(fresh.string("PlaceUID"), "p-1");
}

TEST_F(KeychainTest, FailedWriteKeepsTheOldItemInMemoryAndOnDisk) {
  auto& k = Keychain::shared();
  ASSERT_TRUE(k.set("token.login", "old"));
  platform::detail::setRenameHookForTesting([](const std::string&, const std::string&) { return -1; });
  // With the rename failing, set and remove both return false and memory keeps "old". The reload
  // after the hook is cleared shows the disk kept it too.
  EXPECT_FALSE(k.set("token.login", "new"));
  EXPECT_FALSE(k.remove("token.login"));
  EXPECT_EQ(k.string("token.login"), "old");
  platform::detail::setRenameHookForTesting(nullptr);
  k.reload();
  EXPECT_EQ(k.string("token.login"), "old");
}

TEST_F(KeychainTest, FileReadableByOthersIsClosedDownOnLoad) {
  Keychain::shared().set("UserName", "alice");
  // Loading a 0644 file resets it to 0600 and still reads its items.
  ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
  Keychain fresh;
  EXPECT_EQ(fresh.string("UserName"), "alice");
  EXPECT_EQ(fileMode(), 0600u);
}

// A file that is JSON but whose items are not what the keychain keeps is
// named on the log with what was done, as a malformed one is.
TEST_F(KeychainTest, AFileOfUnusableItemsIsNamedOnTheLog) {
  struct Case {
    const char* contents;
    const char* said;  // after "<file>: "
    std::optional<std::string> userName;
  };
  // Items are kept as {"text": ...} or {"data": hex}. A file that is not an object starts empty. A
  // file whose items are all unusable (a number, a non-string text, an array) also starts empty. A
  // single bad hex item is left out while the good text item stays.
  for (const Case& c : {
           Case{"[1, 2]", "not a JSON object; starting empty", std::nullopt},
           Case{R"({"UserName": 5, "Password": {"text": 7}, "key": ["00"]})",
                "3 item(s) neither text nor hex data; starting empty", std::nullopt},
           Case{R"({"UserName": {"text": "alice"}, "key": {"data": "not hex"}})",
                "1 item(s) neither text nor hex data; those left out", "alice"},
       }) {
    ASSERT_TRUE(platform::FileManager::writeAtomically(file(), c.contents));
    // CapturedLog collects the Keychain channel from here on, so only this load's message is
    // compared.
    razad_test::CapturedLog log("Keychain");
    Keychain keychain;
    EXPECT_EQ(log.lines(), std::vector<std::string>{file() + ": " + c.said}) << c.contents;
    EXPECT_EQ(keychain.string("UserName"), c.userName) << c.contents;
  }
}

}  // namespace
