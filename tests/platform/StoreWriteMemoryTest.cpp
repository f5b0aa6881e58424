// A write of the settings copies the keychain's file text no more than it
// must: as the file is put in place, a secret it holds stands in the
// keychain's item and in that one text alone, whether the keychain's file is
// written by itself, with the defaults as one (through the journal), or
// beside the files of a journal that stood. Each copy more is one more place
// a dump finds it, and one more copy through the processor's registers. A
// journal that stands is read back as the stores' files; what the reading
// held of a secret goes with the secret.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"
#include "support/ProcessMemory.hpp"

namespace {

using platform::Keychain;
using platform::StoreWriteBatch;
using platform::UserDefaults;
using razad_test::MaskedSecret;

bool endsWith(const std::string& path, const std::string& name) {
  return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

class StoreWriteMemoryTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::detail::setRenameHookForTesting([this](const std::string& from, const std::string& to) {
      if (refuseDefaults && endsWith(to, "/Preferences.json")) return -1;
      if (refuseKeychain && endsWith(to, "/keychain.json")) return -1;
      if (counted && endsWith(to, "/keychain.json")) placesAsWritten = razad_test::countInProcessMemory(*counted);
      return std::rename(from.c_str(), to.c_str());
    });
  }
  void TearDown() override {
    platform::detail::setRenameHookForTesting(nullptr);
    AppTest::TearDown();
  }

  // Stores a new random token under `item` inside a batch, with `alongside`
  // changes; the places it stands in as the keychain's file is put in place.
  size_t placesAsTheTokenIsWritten(const char* item, const std::function<void()>& alongside) {
    auto raw = platform::crypto::randomBytes(24);
    std::string plain = platform::toHex(raw);
    platform::clearBytes(raw);
    placesAsWritten = 0;
    {
      StoreWriteBatch batch;
      alongside();
      Keychain::shared().set(item, plain);
      const MaskedSecret token = MaskedSecret::take(plain);
      counted = &token;
      const bool stored = batch.close();
      counted = nullptr;
      EXPECT_TRUE(stored);
    }
    return placesAsWritten;
  }

  bool refuseDefaults = false;
  bool refuseKeychain = false;
  const MaskedSecret* counted = nullptr;
  size_t placesAsWritten = 0;
};

TEST_F(StoreWriteMemoryTest, AWriteHoldsTheKeychainsTextOnceAsItPutsTheFileInPlace) {
  EXPECT_EQ(placesAsTheTokenIsWritten("token.login", [] {}), 2u) << "the keychain's file alone";
  EXPECT_EQ(placesAsTheTokenIsWritten("refreshToken.login", [] { UserDefaults::standard().set("userUid", "u-1"); }),
            2u)
      << "with the defaults, through the journal";

  // A journal left standing: the defaults' file could not be put in place.
  refuseDefaults = true;
  {
    StoreWriteBatch batch;
    UserDefaults::standard().set("PlaceUID", "p-1");
    Keychain::shared().set("UserName", "alice");
  }
  refuseDefaults = false;
  ASSERT_TRUE(platform::FileManager::exists(platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName));
  EXPECT_EQ(placesAsTheTokenIsWritten("token.login", [] {}), 2u) << "beside the files of the journal that stood";
  EXPECT_FALSE(platform::FileManager::exists(platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName));
}

// A journal left standing with the token (neither file could be put in
// place) is what the keychain reads as its file, at a reload and at each
// write beside it, through the journal's text and its JSON. Once the token
// is removed (the write that puts the files in place at last), no copy of it
// is left of those reads.
TEST_F(StoreWriteMemoryTest, AJournalReadBackLeavesNoCopyOfItsSecret) {
  auto raw = platform::crypto::randomBytes(24);
  std::string plain = platform::toHex(raw);
  platform::clearBytes(raw);
  const std::string journal = platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName;
  refuseDefaults = refuseKeychain = true;
  {
    StoreWriteBatch batch;
    UserDefaults::standard().set("PlaceUID", "p-1");
    Keychain::shared().set("token.login", plain);
  }
  const MaskedSecret token = MaskedSecret::take(plain);
  ASSERT_TRUE(platform::FileManager::exists(journal));
  Keychain::shared().set("UserName", "alice");  // a write beside the journal, which reads it too
  Keychain::shared().reload();
  // The defaults' read takes the journal's keychain text too. On a thread of
  // its own, whose freed blocks no later read of the journal here takes
  // again: what it leaves is only what it did not clear.
  std::thread([] { UserDefaults::standard().reload(); }).join();
  ASSERT_TRUE(platform::FileManager::exists(journal));
  ASSERT_TRUE(Keychain::shared().contains("token.login")) << "read back from the journal";
  ASSERT_GT(razad_test::countInProcessMemory(token), 0u) << "the keychain's item";

  refuseDefaults = refuseKeychain = false;
  ASSERT_TRUE(Keychain::shared().remove("token.login"));
  ASSERT_FALSE(platform::FileManager::exists(journal));
  EXPECT_EQ(razad_test::countInProcessMemory(token), 0u);
}

}  // namespace
