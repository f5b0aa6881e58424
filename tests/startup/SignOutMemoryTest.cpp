// After a sign-out, nothing of the user's secrets stays in the process's
// memory, live or freed: not the cache key as the keychain's file writes it
// (hex text), not the access and refresh tokens, not the password digest.
// The secrets here are made by the test and reach the application only
// through its own stores, so every copy the scan finds is the application's
// (the simulated cloud keeps its own records of the tokens it issues).
#include "DemoHomeFixture.hpp"
#include "app/model/StoredKeys.hpp"
#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "support/ProcessMemory.hpp"

namespace app_test {
namespace {

using platform::Keychain;
using razad_test::MaskedSecret;
using razad_test::countInProcessMemory;

// A random secret of `bytes` bytes as hex text, stored under `item` the way
// the application stores it; the plain copies are cleared.
MaskedSecret storeRandomSecret(const char* item, size_t bytes) {
  auto raw = platform::crypto::randomBytes(bytes);
  std::string text = platform::toHex(raw);
  platform::clearBytes(raw);
  Keychain::shared().set(item, text);
  return MaskedSecret::take(text);
}

class SignOutMemoryTest : public DemoHomeFixture {};

TEST_F(SignOutMemoryTest, NoSecretOfTheUserStaysInMemory) {
  launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  // The cache key, as hex text: what the keychain's file holds of it.
  auto key = Keychain::shared().data(keychain_item::kCacheKeyPrefix + home->userUuid());
  ASSERT_TRUE(key);
  std::string keyText = platform::toHex(*key);
  platform::clearBytes(*key);
  const MaskedSecret cacheKey = MaskedSecret::take(keyText);

  // A renewal stores tokens, a sign-in the password digest and the tokens
  // with the session's defaults in one batch (through the journal).
  const MaskedSecret access = storeRandomSecret(keychain_item::kToken, 24);
  MaskedSecret refresh, digest;
  {
    platform::StoreWriteBatch batch;
    refresh = storeRandomSecret(keychain_item::kRefreshToken, 24);
    digest = storeRandomSecret(keychain_item::kPassword, 64);
    platform::UserDefaults::standard().set(user_default::kViewType, std::string("zone"));
  }
  Keychain::shared().set("unrelated", "change");  // one more write of the whole file
  // The next start reads them back from the file.
  platform::Singletons::resetAll();
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  ASSERT_GT(countInProcessMemory(access), 0u);  // the scan finds what is held

  delegate->signOut();
  drain();
  ASSERT_EQ(shownScene(), "LoginViewController");
  EXPECT_EQ(countInProcessMemory(cacheKey), 0u);
  EXPECT_EQ(countInProcessMemory(access), 0u);
  EXPECT_EQ(countInProcessMemory(refresh), 0u);
  EXPECT_EQ(countInProcessMemory(digest), 0u);
}

// A password reset forgets the credentials (it keeps the cache key and the
// tokens): the password digest is gone from memory too.
TEST_F(SignOutMemoryTest, APasswordResetLeavesNoPasswordDigest) {
  launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  const MaskedSecret digest = storeRandomSecret(keychain_item::kPassword, 64);
  for (const char* change : {"one", "two", "three"}) Keychain::shared().set("unrelated", change);
  ASSERT_GT(countInProcessMemory(digest), 0u);

  // From the profile, inside the home tab's navigation.
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root());
  ASSERT_TRUE(tabs);
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(navigation);
  auto reset = ForgotPassword::open(*navigation->topViewController(), true);
  ASSERT_TRUE(reset);
  reset->userNameTextField.lock()->setText(sim::DemoHome::kUserName);
  reset->requestPasswordReset();
  drain();
  ASSERT_FALSE(Keychain::shared().contains(keychain_item::kPassword));
  EXPECT_EQ(countInProcessMemory(digest), 0u);
}

}  // namespace
}  // namespace app_test
