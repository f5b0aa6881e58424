#pragma once
// A sign-in through the demo home's cloud in a process of its own (this
// test program again, running CloudProcess.ServesTheDemoHomeWhileItsParentLives):
// what the cloud keeps of the tokens it issues and the digests it checks is
// then never in the memory a memory test scans here. A cloud in this process
// (as the launcher runs it) leaves the tokens behind in its own threads: its
// records of tokens and requests, and the freed strings and TLS buffers of
// its idle server workers, which no request of the phone reuses; so a count
// there finds them after a full sign-out as after any unfinished sign-in,
// none of them the application's. Each run gives the
// homeowner a password of its own, and the salts of the mesh pass phrase are
// made from it, so no earlier test of the program has held any of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "AppFixture.hpp"
#include "SecretCounts.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSettings.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/URLSession.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/LoginViewController.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/PeerProcess.hpp"
#include "support/ProcessMemory.hpp"
#include "utilities/AlertViewController.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"

namespace app_test {

// The homeowner's password for this run, masked (each byte XOR kMask, as
// hex): the digest of the demo home's own password is in the memory of every
// earlier test of this program, and the password handed over in the clear
// would leave copies in this one.
inline constexpr const char* kCloudPassword = "RAZAD_TEST_CLOUD_PASSWORD";
// When given (masked the same way), the cloud also keeps a first person
// (kFirstPerson): their place, finished by an installer (authorisation
// status 3), and salts made from this password.
inline constexpr const char* kFirstPassword = "RAZAD_TEST_FIRST_PASSWORD";
inline constexpr const char* kFirstPerson = "9400000001";
// When given (masked the same way: the salt, a blank, the hash salt), the
// homeowner's salts in place of those made from the password.
inline constexpr const char* kShortSalts = "RAZAD_TEST_SHORT_SALTS";
// When given (masked the same way), the code every one-time password gets.
inline constexpr const char* kCode = "RAZAD_TEST_CLOUD_CODE";
inline constexpr const char* kCloudAddresses = "cloud.txt";
// Written by the parent, removed by the cloud once its access tokens expired.
inline constexpr const char* kExpireTokens = "expire";
// Written by the parent ("serverError <path part>"), removed by the cloud
// once the next request whose path holds that part is set to fail so.
inline constexpr const char* kFault = "fault";

// The pass phrase's salts that the cloud of a run gives a person, made from
// their password: no earlier test of this program has held them. Longer than
// 32 characters, so that a freed copy whose first bytes the allocator
// overwrote is found by its tail.
std::string runSalt(std::string_view password, const char* label);
// A secret as the cloud process is given it: masked, as hex.
std::string maskedHex(std::string_view plain);
// The key the keychain keeps under `item` as its cipher holds it (32 raw
// bytes), masked; empty when there is none.
razad_test::MaskedSecret storedKey(const std::string& item);

class CloudElsewhereTest : public AppFixture {
 protected:
  using MaskedSecret = razad_test::MaskedSecret;
  using Keychain = platform::Keychain;

  void TearDown() override {
    cloud_.reset();
    AppFixture::TearDown();
  }
  // Starts the cloud process, the homeowner's password `password` there (and
  // the first person's `firstPassword`, when given), and points the
  // application at it.
  bool startCloud(std::string_view password, std::optional<std::string_view> firstPassword = std::nullopt) {
    cloud_.emplace();
    razad_test::PeerProcess::Variables variables{{kCloudPassword, maskedHex(password)}};
    if (firstPassword) variables.emplace_back(kFirstPassword, maskedHex(*firstPassword));
    variables.insert(variables.end(), cloudVariables_.begin(), cloudVariables_.end());
    if (!cloud_->start("CloudProcess.ServesTheDemoHomeWhileItsParentLives", variables)) return false;
    const auto lines = cloud_->lines(kCloudAddresses);
    if (!lines || lines->size() < 4) return false;
    const std::string &base = (*lines)[0], &certificates = (*lines)[1], &origin = (*lines)[2],
                      &certificate = (*lines)[3];
    sim::SimulatedCloud::prepareClient();
    // The mesh pass phrase of this run: the demo home's own is in the memory
    // of every earlier test of this program that ran the demo home here.
    auto baseText = platform::crypto::randomBytes(24);
    platform::Settings::set(PassphraseUtil::kBaseTextSetting, platform::toHex(baseText));
    platform::clearBytes(baseText);
    platform::Settings::set(cloud_settings::kBaseUrl, base);
    platform::Settings::set(cloud_settings::kCertificatesDir, certificates);
    platform::Settings::set(Reachability::kProbeUrlSetting, origin + "/");
    platform::URLSessionConfiguration probe;
    probe.anchorCertificatePaths = {certificate};
    platform::URLSession::configureShared(probe);
    onNetwork(platform::ConnectionKind::WiFi, std::string("HomeWiFi"));
    return true;
  }
  // The cloud process stops where it is, and goes on: a request sent
  // meanwhile waits for its reply, its body held by the exchange.
  bool pauseCloud() { return cloud_->pause(); }
  void resumeCloud() { cloud_->resume(); }
  // The cloud's access tokens expire; true once done.
  bool expireAccessTokens() { return askCloud(kExpireTokens, ""); }
  // The cloud's next request whose path holds `pathPart` fails (HTTP 500);
  // true once set.
  bool failNextRequest(const std::string& pathPart) { return askCloud(kFault, "serverError " + pathPart); }
  // Writes the request `name` in the cloud's folder and waits until the
  // cloud took it (removed it).
  bool askCloud(const char* name, const std::string& text) {
    const std::string request = cloud_->folder() + "/" + name;
    if (!platform::FileManager::writeAtomically(request, text)) return false;
    for (int tick = 0; tick < 1500 && platform::FileManager::exists(request); ++tick)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !platform::FileManager::exists(request);
  }

  // A password of `length` characters for this run (letters and digits, as
  // the screens ask) and its digest, masked: no earlier test of this program
  // has held either. The longest the sign-in and the reset take; the
  // registration takes 15 at most.
  static std::string newPassword(MaskedSecret& digest, size_t length = 30) {
    auto random = platform::crypto::randomBytes((length - 1) / 2);
    std::string password = platform::toHex(random);
    platform::clearBytes(random);
    platform::reserveCleared(password, 2);
    password.resize(length - 2);
    password.append("a1");
    std::string digestText = sha512(password);
    digest = MaskedSecret::take(digestText);
    return password;
  }

  // Enters a password in a secure field as a person does, through the field:
  // its first half given as the field's text, the rest typed key by key (its
  // delegate asked at each), then its last character erased and typed again.
  static void enterPassword(platform::ui::TextField& field, std::string_view password) {
    std::string piece;
    piece.reserve(password.size());  // grown, it would leave copies
    const size_t half = password.size() / 2;
    piece.assign(password.substr(0, half));
    field.setText(piece);
    piece.assign(password.substr(half));
    field.typeText(piece);
    field.deleteBackward();
    piece.assign(password.substr(password.size() - 1));
    field.typeText(piece);
    platform::clearText(piece);
  }
  // Pastes a password in a field as one change.
  static void pastePassword(platform::ui::TextField& field, std::string_view password) {
    std::string whole(password);
    field.becomeFirstResponder();
    field.paste(whole);
    platform::clearText(whole);
  }

  // The demo homeowner signs in on the sign-in screen (the password digest
  // goes out, the tokens and the place come back, the cache key is made)
  // until the home shows; the digest and cache key of the session, masked.
  // The password typed is kept masked (password_).
  std::shared_ptr<AppDelegate> signIn(MaskedSecret& digest, MaskedSecret& cacheKey) {
    std::string password = newHomeownerPassword(digest);
    const platform::ClearedOnExit cleared{[&password] { platform::clearText(password); }};
    if (!startCloud(password)) return nullptr;
    auto delegate = launch();
    if (!logInOnTheScreenInFront(sim::DemoHome::kUserName, password, password_)) return nullptr;
    if (!runUntil([&] { return shownScene() == "HomeTabBarController"; }, "the home after the sign-in"))
      return nullptr;
    drain();
    auto user = platform::UserDefaults::standard().stringIfPresent(user_default::kUserUid);
    cacheKey = storedKey(keychain_item::kCacheKeyPrefix + user.value_or(""));
    return cacheKey.size() > 0 ? delegate : nullptr;
  }

  // A password for the run's homeowner (newPassword) and its digest; the
  // salts the cloud gives them, masked (salt_, hashSalt_).
  std::string newHomeownerPassword(MaskedSecret& digest) {
    std::string password = newPassword(digest);
    for (auto [label, masked] : {std::pair{"salt", &salt_}, std::pair{"hash salt", &hashSalt_}}) {
      std::string plain = runSalt(password, label);
      *masked = MaskedSecret::take(plain);
    }
    return password;
  }

  // Types `userName` and `password` into the login screen in front (its
  // fields emptied first) and taps Login. The password is cleared, kept
  // masked in `typed`. False when no login screen is in front, or when the
  // scan does not find the field's own text.
  bool logInOnTheScreenInFront(const char* userName, std::string& password, MaskedSecret& typed) {
    auto login = onTop<LoginViewController>();
    if (!login) return false;
    login->userNameTextField.lock()->setText("");
    login->passwordTextField.lock()->setText("");
    login->userNameTextField.lock()->typeText(userName);
    enterPassword(*login->passwordTextField.lock(), password);
    typed = MaskedSecret::take(password);
    if (razad_test::countInProcessMemory(typed) == 0) return false;
    login->login();
    return true;
  }

  // The keychain item `item`, masked (empty when there is none).
  static MaskedSecret stored(const char* item) {
    auto text = Keychain::shared().string(item);
    std::string plain = text.value_or("");
    if (text) platform::clearText(*text);
    return MaskedSecret::take(plain);
  }

  // The mesh network pass phrase of the signed-in user, masked.
  static MaskedSecret meshPassPhrase() {
    std::string plain = PassphraseUtil::makeNetworkPassphrase().text();
    return MaskedSecret::take(plain);
  }
  // The screen on top: of the home's selected tab, or of the navigation at
  // the root.
  template <typename Screen>
  static std::shared_ptr<Screen> onTop() {
    auto top = root();
    if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(top))
      top = tabs->selectedViewController();
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(top))
      top = navigation->topViewController();
    return std::dynamic_pointer_cast<Screen>(top);
  }
  // The application's own alert (a success, a verified code), while shown.
  static std::shared_ptr<AlertViewController> customAlert() {
    auto top = root();
    if (!top) return nullptr;
    for (const auto& child : top->children())
      if (auto alert = std::dynamic_pointer_cast<AlertViewController>(child)) return alert;
    return nullptr;
  }
  // Taps the action button of the alert once it shows.
  ::testing::AssertionResult tapCustomAlert(const char* what) {
    auto shown = runUntil([] { return customAlert() != nullptr; }, what);
    if (shown) customAlert()->didTapOnActionButton();
    return shown;
  }

  // Signs out: none of `secrets` is left.
  void expectNoneLeftAfterSignOut(AppDelegate& delegate, const std::vector<Named>& secrets, const std::string& run) {
    ASSERT_TRUE(signOutToLogin(delegate));
    expectNoneLeft(secrets, run);
  }

  std::optional<razad_test::PeerProcess> cloud_;
  // More of the cloud's environment, for the next startCloud.
  razad_test::PeerProcess::Variables cloudVariables_;
  // The pass phrase's salts and the password of the run's homeowner, masked
  // (signIn).
  MaskedSecret salt_, hashSalt_, password_;
};

}  // namespace app_test
