// After a sign-out, nothing of the user's secrets stays in the process's
// memory, live or freed: not the cache key as the keychain's file writes it
// (hex text), not the access and refresh tokens, not the password digest.
// Every copy the scan finds must be the application's: the secrets are made
// by the test and reach the application only through its own stores, or,
// for a sign-in through the cloud, the simulated cloud runs in a process of
// its own (it keeps its own records of the tokens it issues).
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "DemoHomeFixture.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSettings.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/URLSession.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/LoginViewController.hpp"
#include "sim/cloud/CloudData.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/ChildProcess.hpp"
#include "support/ProcessMemory.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"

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
  // Read back from the files, as the next start reads them.
  Keychain::shared().reload();
  platform::UserDefaults::standard().reload();
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  ASSERT_GT(countInProcessMemory(access), 0u);  // the scan finds what is held

  delegate->signOut();
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  drain();  // and whatever the sign-out set going ends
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
  ASSERT_TRUE(runUntil([] { return !Keychain::shared().contains(keychain_item::kPassword); },
                       "the reset forgetting the password"));
  drain();
  EXPECT_EQ(countInProcessMemory(digest), 0u);
}

// ---- A sign-in through a cloud in another process ----

constexpr const char* kCloudFolder = "RAZAD_TEST_CLOUD_FOLDER";
// The homeowner's password for this run: the digest of the demo home's own
// password is in the memory of every earlier test of this program.
constexpr const char* kCloudPassword = "RAZAD_TEST_CLOUD_PASSWORD";
constexpr const char* kCloudAddresses = "cloud.txt";
constexpr const char* kStopCloud = "stop";

// This test program again, serving only the demo home's cloud; its process
// id, or -1.
pid_t spawnCloud(const std::string& folder, const std::string& password) {
  razad_test::ChildOptions options;
  options.variables = {{kCloudFolder, folder}, {kCloudPassword, password}};
  options.output = razad_test::ChildOptions::kDiscard;
  return razad_test::startThisProgram("CloudProcess.ServesTheDemoHomeUntilStopped", options);
}

// The child: the demo home's cloud, its addresses written for the parent,
// served until the parent asks it to stop (two minutes at most).
class CloudProcess : public razad_test::AppTest {};

TEST_F(CloudProcess, ServesTheDemoHomeUntilStopped) {
  const char* folder = std::getenv(kCloudFolder);
  if (!folder) GTEST_SKIP() << "run by CloudElsewhereTest.ASignInThroughTheCloudLeavesNothingOfItself";
  sim::SimulatedCloud::prepareClient();  // the client's credentials, as the application's side has them
  sim::DemoHome home;
  home.start();
  if (const char* password = std::getenv(kCloudPassword))
    home.cloud().withData([&](sim::CloudData& data) { data.user(home.userUuid())->password = sha512(password); });
  const std::string addresses = home.cloud().apiBaseUrl() + "\n" + home.cloud().certificateFolder() + "\n" +
                                home.cloud().origin() + "\n" + home.cloud().certificate().certificatePath + "\n";
  ASSERT_TRUE(platform::FileManager::writeAtomically(std::string(folder) + "/" + kCloudAddresses, addresses));
  for (int tick = 0; tick < 6000 && !platform::FileManager::exists(std::string(folder) + "/" + kStopCloud); ++tick) {
    platform::RunLoop::main().runFor(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  home.stop();
}

class CloudElsewhereTest : public AppFixture {
 protected:
  void TearDown() override {
    if (cloud_ > 0) {
      platform::FileManager::writeAtomically(folder_ + "/" + kStopCloud, "");
      razad_test::waitForChild(cloud_);
    }
    if (!folder_.empty()) razad_test::removeTree(folder_);
    AppFixture::TearDown();
  }
  // Starts the cloud process, the homeowner's password `password` there, and
  // points the application at it.
  bool startCloud(const std::string& password) {
    folder_ = razad_test::makeTempDir("razad-cloud-");
    cloud_ = spawnCloud(folder_, password);
    if (cloud_ <= 0) return false;
    std::string text;
    for (int tick = 0; tick < 1500 && !platform::FileManager::readText(folder_ + "/" + kCloudAddresses, text); ++tick)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::istringstream lines(text);
    std::string base, certificates, origin, certificate;
    if (!std::getline(lines, base) || !std::getline(lines, certificates) || !std::getline(lines, origin) ||
        !std::getline(lines, certificate))
      return false;
    sim::SimulatedCloud::prepareClient();
    platform::Settings::set(cloud_settings::kBaseUrl, base);
    platform::Settings::set(cloud_settings::kCertificatesDir, certificates);
    platform::Settings::set(Reachability::kProbeUrlSetting, origin + "/");
    platform::URLSessionConfiguration probe;
    probe.anchorCertificatePaths = {certificate};
    platform::URLSession::configureShared(probe);
    onNetwork(platform::ConnectionKind::WiFi, std::string("HomeWiFi"));
    return true;
  }

  std::string folder_;
  pid_t cloud_ = -1;
};

// The demo homeowner signs in on the sign-in screen through the cloud (the
// password digest goes out, the tokens and the place come back, the cache
// key is made), the home shows, and they sign out.
TEST_F(CloudElsewhereTest, ASignInThroughTheCloudLeavesNothingOfItself) {
  auto random = platform::crypto::randomBytes(8);
  const std::string password = platform::toHex(random) + "a1";  // letters and digits, as the screen asks
  std::string digestText = sha512(password);
  const MaskedSecret digest = MaskedSecret::take(digestText);
  ASSERT_TRUE(startCloud(password));
  auto delegate = launch();
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root());
  ASSERT_TRUE(navigation);
  auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
  ASSERT_TRUE(login);
  login->userNameTextField.lock()->typeText(sim::DemoHome::kUserName);
  login->passwordTextField.lock()->typeText(password);
  login->login();
  ASSERT_TRUE(runUntil([&] { return shownScene() == "HomeTabBarController"; }, "the home after the sign-in"));
  drain();

  auto& keychain = Keychain::shared();
  auto masked = [](std::optional<std::string> text) {
    std::string plain = text.value_or("");
    if (text) platform::clearText(*text);
    return MaskedSecret::take(plain);
  };
  const MaskedSecret access = masked(keychain.string(keychain_item::kToken));
  const MaskedSecret refresh = masked(keychain.string(keychain_item::kRefreshToken));
  ASSERT_TRUE(keychain.contains(keychain_item::kPassword));
  auto user = platform::UserDefaults::standard().stringIfPresent(user_default::kUserUid);
  ASSERT_TRUE(user);
  auto key = keychain.data(keychain_item::kCacheKeyPrefix + *user);
  ASSERT_TRUE(key);
  std::string keyText = platform::toHex(*key);
  platform::clearBytes(*key);
  const MaskedSecret cacheKey = MaskedSecret::take(keyText);
  for (const MaskedSecret* secret : {&access, &refresh}) ASSERT_GT(secret->size(), 0u);
  ASSERT_GT(countInProcessMemory(access), 0u);
  ASSERT_GT(countInProcessMemory(digest), 0u);

  delegate->signOut();
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  drain();  // and whatever the sign-out set going ends
  const size_t counts[] = {countInProcessMemory(cacheKey), countInProcessMemory(access),
                           countInProcessMemory(refresh), countInProcessMemory(digest)};
  std::printf("after sign-out: cache key %zu, access token %zu, refresh token %zu, password digest %zu\n", counts[0],
              counts[1], counts[2], counts[3]);
  EXPECT_EQ(counts[0], 0u);
  EXPECT_EQ(counts[1], 0u);
  EXPECT_EQ(counts[2], 0u);
  EXPECT_EQ(counts[3], 0u);
}

}  // namespace
}  // namespace app_test
