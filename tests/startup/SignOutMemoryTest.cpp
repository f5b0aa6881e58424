// After a sign-out, nothing of the user's secrets stays in the process's
// memory, live or freed: not the cache key (32 raw bytes, looked for by its
// two halves), not the access and refresh tokens, not the password digest,
// not the mesh network pass phrase, nor what it is made from (its salts and
// the text whose digest it is) or what is derived from it (the network key,
// also reversed); of the cache IV (kept per phone) only the keychain's own
// item. A password reset leaves nothing of the new password's digest, a
// registration nothing of its digest but the keychain's item.
// Every copy the scan finds must be the application's: the secrets are made
// by the test and reach the application only through its own stores, or,
// for a sign-in through the cloud, the simulated cloud runs in a process of
// its own (it keeps its own records of the tokens it issues).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "CloudElsewhere.hpp"
#include "DemoHomeFixture.hpp"
#include "SecretCounts.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZManagedObjectContext.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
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
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "sim/cloud/CloudData.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/PeerProcess.hpp"
#include "support/ProcessMemory.hpp"
#include "utilities/AlertViewController.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"

namespace app_test {
namespace {

using platform::Keychain;
using razad_test::MaskedSecret;
using razad_test::countInProcessMemory;
using razad_test::countWholeInProcessMemory;

// A random secret of `bytes` bytes as hex text, stored under `item` the way
// the application stores it; the plain copies are cleared.
MaskedSecret storeRandomSecret(const char* item, size_t bytes) {
  auto raw = platform::crypto::randomBytes(bytes);
  std::string text = platform::toHex(raw);
  platform::clearBytes(raw);
  Keychain::shared().set(item, text);
  return MaskedSecret::take(text);
}

// Base64 form of the base text with the salt put in at the stored position
// and the hash salt after it, masked (the salts here are hex, one byte a
// character).
MaskedSecret assembledPassPhraseText() {
  const auto position = Keychain::shared().string(keychain_item::kPassphrasePosition);
  auto salt = Keychain::shared().string(keychain_item::kPassphraseSalt);
  auto hashSalt = Keychain::shared().string(keychain_item::kPassphraseHashSalt);
  std::string plain;
  if (position && salt && hashSalt) {
    const std::string baseText = platform::Settings::string(PassphraseUtil::kBaseTextSetting, "");
    const std::string encoded = PassphraseUtil::base64Encode(platform::bytesOf(baseText));
    const size_t split = std::min(encoded.size(), static_cast<size_t>(std::stoul(*position)));
    plain.reserve(encoded.size() + salt->size() + hashSalt->size());
    plain.append(encoded, 0, split).append(*salt).append(encoded, split).append(*hashSalt);
  }
  if (salt) platform::clearText(*salt);
  if (hashSalt) platform::clearText(*hashSalt);
  return MaskedSecret::take(plain);
}

// The network key the mesh library derived from the pass phrase, as it
// holds it (16 raw bytes) and reversed (the key that seals the packets),
// masked.
MaskedSecret networkKey(bool reversedKey) {
  const auto& registry = DIZDeviceManager::sharedInstance();
  const platform::Bytes& key = reversedKey ? registry.getReverseNetworkKeyHash() : registry.getNetworkKeyHash();
  std::string plain(key.begin(), key.end());
  return MaskedSecret::take(plain);
}

// Switch frames for the mesh: each builds the pass phrase afresh from the
// stored values and hands it to the mesh library (no bridge need take them).
void sendMeshFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame)
    sendMeshFrame(2 + frame % 3, platform::Bytes{0x7E, 0x10, 0x01, static_cast<uint8_t>(frame % 2), 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF});
}

// What the mesh library made of the signed-in user's pass phrase (the
// network key, as held and reversed, each also by its halves) and the text
// the pass phrase is the digest of, masked.
struct MeshSecrets {
  std::vector<Named> held() const {
    return {{"network key first half", &keyHalves.first},
            {"network key second half", &keyHalves.second},
            {"reversed network key first half", &reversedHalves.first},
            {"reversed network key second half", &reversedHalves.second}};
  }
  // Built for every frame and never kept: looked for only once signed out.
  std::vector<Named> built() const {
    return {{"network key", &key}, {"reversed network key", &reversedKey}, {"assembled text", &assembled}};
  }
  std::vector<Named> all() const {
    std::vector<Named> all = held();
    for (const Named& named : built()) all.push_back(named);
    return all;
  }

  MaskedSecret key = networkKey(false);
  MaskedSecret reversedKey = networkKey(true);
  std::pair<MaskedSecret, MaskedSecret> keyHalves = halves(key);
  std::pair<MaskedSecret, MaskedSecret> reversedHalves = halves(reversedKey);
  MaskedSecret assembled = assembledPassPhraseText();
};

class SignOutMemoryTest : public DemoHomeFixture {};

TEST_F(SignOutMemoryTest, NoSecretOfTheUserStaysInMemory) {
  launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  const auto [cacheKeyStart, cacheKeyEnd] = halves(storedKey(keychain_item::kCacheKeyPrefix + home->userUuid()));
  ASSERT_GT(countInProcessMemory(cacheKeyEnd), 0u);  // the cipher holds the key

  // A renewal stores tokens, a sign-in the password digest, the tokens and
  // the pass phrase's salts with the session's defaults in one batch (through
  // the journal). The salts are longer than 32 characters, so that a freed
  // copy whose first bytes the allocator overwrote is found by its tail.
  const MaskedSecret access = storeRandomSecret(keychain_item::kToken, 24);
  MaskedSecret refresh, digest, salt, hashSalt;
  {
    platform::StoreWriteBatch batch;
    refresh = storeRandomSecret(keychain_item::kRefreshToken, 24);
    digest = storeRandomSecret(keychain_item::kPassword, 64);
    salt = storeRandomSecret(keychain_item::kPassphraseSalt, 24);
    hashSalt = storeRandomSecret(keychain_item::kPassphraseHashSalt, 24);
    platform::UserDefaults::standard().set(user_default::kViewType, std::string("zone"));
  }
  Keychain::shared().set("unrelated", "change");  // one more write of the whole file
  // Read back from the files, as the next start reads them.
  Keychain::shared().reload();
  platform::UserDefaults::standard().reload();
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  ASSERT_GT(countInProcessMemory(access), 0u);  // the scan finds what is held

  sendMeshFrames(4);
  drain();
  const MeshSecrets mesh;
  std::vector<Named> held = mesh.held();
  held.push_back({"salt", &salt});
  held.push_back({"hash salt", &hashSalt});
  const std::vector<size_t> whileHeld = printCounts(held, "while signed in");
  for (size_t i = 0; i < held.size(); ++i) ASSERT_GT(whileHeld[i], 0u) << held[i].name << " while signed in";
  printCounts(mesh.built(), "while signed in");

  delegate->signOut();
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  drain();  // and whatever the sign-out set going ends
  std::vector<Named> secrets{{"cache key first half", &cacheKeyStart},
                             {"cache key second half", &cacheKeyEnd},
                             {"access token", &access},
                             {"refresh token", &refresh},
                             {"password digest", &digest},
                             {"salt", &salt},
                             {"hash salt", &hashSalt}};
  for (const Named& named : mesh.all()) secrets.push_back(named);
  expectNoneLeft(secrets, "after sign-out");
}

// A new DHM key (24 bytes), by its two halves. Whole blocks of the random
// source: it keeps the last part of a block it gave in part (here the key's
// last bytes) until its next call.
platform::Bytes newDhmKey(std::pair<MaskedSecret, MaskedSecret>& masked) {
  platform::Bytes key = platform::crypto::randomBytes(32);
  key.resize(24);
  std::string keyText = platform::stringOf(key);
  masked = halves(MaskedSecret::take(keyText));
  return key;
}

// Secrets sealed in the mesh store, as a place's download and a batten's
// association store them (the place's pass phrase, the batten's DHM key, and
// the key that a second association gave it in place of the first), saved,
// then read back: by a second context on the store, which opens them all,
// and by the main context, which merges that context's save while it holds
// an unsaved change of the place. Once signed out nothing of them is left,
// nor of the key they were sealed under, which the sign-out replaces: the
// store's files keep the deleted rows, and that key would open them.
TEST_F(SignOutMemoryTest, SecretsSealedInTheMeshStoreLeaveNothingOnceSignedOut) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  auto& store = DIZDatabaseManager::sharedInstance();
  std::pair<MaskedSecret, MaskedSecret> firstKey, dhmKey;
  auto batten = associateBatten(newDhmKey(firstKey));
  ASSERT_TRUE(batten);
  auto place = batten->toOne("place");
  auto raw = platform::crypto::randomBytes(20);
  std::string phrase = platform::toHex(raw);  // 40 characters
  platform::clearBytes(raw);
  place->setValue("passPhrase", phrase);
  const MaskedSecret passPhrase = MaskedSecret::take(phrase);
  ASSERT_TRUE(store.saveContext());
  batten->setValue("dhmKey", newDhmKey(dhmKey));  // associated again
  ASSERT_TRUE(store.saveContext());
  place->setValue("name", "Our home");  // unsaved while the merge comes
  {
    DIZManagedObjectContext other(store.persistentStoreCoordinator());
    auto mirrored = other.existingObjectWithID(batten->objectID());
    ASSERT_TRUE(mirrored);
    mirrored->setValue("name", "Hall batten");
    ASSERT_TRUE(other.save());
  }
  ASSERT_TRUE(runUntil([&] { return batten->valueForKey("name") == platform::Value("Hall batten"); },
                       "the main context's merge"));
  ASSERT_TRUE(store.saveContext());
  place.reset();
  batten.reset();
  const auto [storeKeyStart, storeKeyEnd] = halves(storedKey(keychain_item::kPlaceStoreKey));
  const std::vector<Named> secrets{{"pass phrase", &passPhrase},
                                   {"DHM key first half", &dhmKey.first},
                                   {"DHM key second half", &dhmKey.second},
                                   {"store key first half", &storeKeyStart},
                                   {"store key second half", &storeKeyEnd},
                                   {"first DHM key first half", &firstKey.first},
                                   {"first DHM key second half", &firstKey.second}};
  const std::vector<size_t> whileHeld = printCounts(secrets, "read back");
  for (size_t i = 0; i < 5; ++i) ASSERT_GT(whileHeld[i], 0u) << secrets[i].name << " read back";

  ASSERT_TRUE(signOutToLogin(*delegate));
  expectNoneLeft(secrets, "after sign-out");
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


// The demo homeowner signs in through the cloud (whose reply carries the pass
// phrase's salts, made for this run), the home shows, a few frames go out
// over the mesh (each builds the pass phrase and hands it to the mesh
// library, which derives the network key from it), and they sign out. The IV
// is the phone's, not the user's: the keychain keeps it for the next sign-in,
// and its item is all that is left (once the keychain lets it go, nothing is).
TEST_F(CloudElsewhereTest, ASignInThroughTheCloudLeavesNothingOfItself) {
  MaskedSecret digest, cacheKey;
  auto delegate = signIn(digest, cacheKey);
  ASSERT_TRUE(delegate);
  const MaskedSecret access = stored(keychain_item::kToken);
  const MaskedSecret refresh = stored(keychain_item::kRefreshToken);
  const MaskedSecret passPhrase = meshPassPhrase();
  const auto [cacheKeyStart, cacheKeyEnd] = halves(cacheKey);
  const auto [ivStart, ivEnd] = halves(stored(keychain_item::kCacheIv));
  ASSERT_TRUE(Keychain::shared().contains(keychain_item::kPassword));
  for (const MaskedSecret* secret : {&access, &refresh, &passPhrase, &ivEnd}) ASSERT_GT(secret->size(), 0u);
  sendMeshFrames(20);
  drain();
  const MeshSecrets mesh;
  std::vector<Named> held{{"access token", &access},
                          {"password digest", &digest},
                          {"pass phrase", &passPhrase},
                          {"salt", &salt_},
                          {"hash salt", &hashSalt_},
                          {"cache key first half", &cacheKeyStart},
                          {"cache key second half", &cacheKeyEnd},
                          {"IV first half", &ivStart},
                          {"IV second half", &ivEnd}};
  for (const Named& named : mesh.held()) held.push_back(named);
  const std::vector<size_t> whileHeld = printCounts(held, "while signed in");
  for (size_t i = 0; i < held.size(); ++i) ASSERT_GT(whileHeld[i], 0u) << held[i].name << " while signed in";
  printCounts(mesh.built(), "while signed in");
  printCounts({{"password", &password_}}, "while signed in, the login screen gone");

  std::vector<Named> secrets{{"cache key first half", &cacheKeyStart},
                             {"cache key second half", &cacheKeyEnd},
                             {"access token", &access},
                             {"refresh token", &refresh},
                             {"password", &password_},
                             {"password digest", &digest},
                             {"pass phrase", &passPhrase},
                             {"salt", &salt_},
                             {"hash salt", &hashSalt_}};
  for (const Named& named : mesh.all()) secrets.push_back(named);
  expectNoneLeftAfterSignOut(*delegate, secrets, "after sign-out");
  const std::vector<Named> iv{{"IV first half", &ivStart}, {"IV second half", &ivEnd}};
  printCounts(iv, "after sign-out, the keychain's IV item kept");
  Keychain::shared().remove(keychain_item::kCacheIv);
  expectNoneLeft(iv, "after sign-out, the keychain's IV item let go");
}

// The cloud may give salts shorter than the count's shortest pattern: a
// salt of 5 characters and a hash salt of 7 are looked for with the bytes
// that always stand beside them, the length word and closing 0 of the
// string object that holds each (the keychain's item while signed in) and
// their JSON key and closing quote (the reply that carried them). How often
// each form stands here by chance is measured before the sign-in and held to
// at most one in a million runs (measured so: 0 for each). Once signed out,
// no form of either is left.
TEST_F(CloudElsewhereTest, ShortSaltsLeaveNothingOnceSignedOut) {
  constexpr double kMostChance = 1e-6;
  constexpr std::string_view kCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const MaskedSecret salt = razad_test::randomSecret(5, kCharacters);
  const MaskedSecret hashSalt = razad_test::randomSecret(7, kCharacters);
  const struct {
    const char* name;
    const MaskedSecret* secret;
    std::string key;
  } salts[] = {{"salt", &salt, "\"passphraseSalt\":\""}, {"hash salt", &hashSalt, "\"passphraseHashSalt\":\""}};
  std::vector<MaskedSecret> forms;
  std::vector<Named> inText, all;
  for (const auto& s : salts) {
    const size_t length = s.secret->size();
    const std::string word = razad_test::lengthWordOf(length), end(1, '\0');
    EXPECT_LE(razad_test::chanceOfAFalseFind(word, length, kCharacters, end), kMostChance) << s.name;
    EXPECT_LE(razad_test::chanceOfAFalseFind(s.key, length, kCharacters, "\""), kMostChance) << s.name;
    forms.push_back(s.secret->beside(word, end));
    forms.push_back(s.secret->beside(s.key, "\""));
  }
  for (size_t i = 0; i < forms.size(); ++i)
    all.push_back({std::string(salts[i / 2].name) + (i % 2 == 0 ? " in its text" : " in its reply"), &forms[i]});
  {
    std::string both;
    for (const auto& s : salts)
      for (char c : s.secret->masked())
        both.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ MaskedSecret::kMask));
    both.insert(salt.size(), " ");
    cloudVariables_.emplace_back(kShortSalts, maskedHex(both));
    platform::clearText(both);
  }
  MaskedSecret digest, cacheKey;
  auto delegate = signIn(digest, cacheKey);
  ASSERT_TRUE(delegate);
  const std::vector<size_t> whileHeld = printCounts(all, "while signed in");
  EXPECT_GT(whileHeld[0], 0u) << "the salt's keychain item";
  EXPECT_GT(whileHeld[2], 0u) << "the hash salt's keychain item";
  expectNoneLeftAfterSignOut(*delegate, all, "after sign-out");
}

// A session whose access token expired several times (each time a request
// was refused, the token renewed with the refresh token, and the request sent
// again) leaves none of its tokens after the sign-out.
TEST_F(CloudElsewhereTest, ASessionThatRenewedItsTokenLeavesNothingOfIt) {
  constexpr int kRenewals = 4;
  MaskedSecret digest, cacheKey;
  auto delegate = signIn(digest, cacheKey);
  ASSERT_TRUE(delegate);
  std::vector<MaskedSecret> tokens;  // access, refresh, access, refresh, ...
  tokens.push_back(stored(keychain_item::kToken));
  tokens.push_back(stored(keychain_item::kRefreshToken));
  for (int renewal = 1; renewal <= kRenewals; ++renewal) {
    ASSERT_TRUE(expireAccessTokens());
    bool answered = false;
    IotHubRestCallHandler::shared().getLiveStatus([&](const CloudReply&) { answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }, "the reply after a renewal"));
    drain();
    tokens.push_back(stored(keychain_item::kToken));
    tokens.push_back(stored(keychain_item::kRefreshToken));
    ASSERT_NE(tokens[tokens.size() - 2].masked(), tokens[tokens.size() - 4].masked()) << "renewal " << renewal;
  }
  ASSERT_GT(countInProcessMemory(tokens.back()), 0u);

  const auto [cacheKeyStart, cacheKeyEnd] = halves(cacheKey);
  std::vector<Named> secrets{
      {"cache key first half", &cacheKeyStart}, {"cache key second half", &cacheKeyEnd}, {"password digest", &digest}};
  for (size_t i = 0; i < tokens.size(); ++i)
    secrets.push_back({(i % 2 == 0 ? "access token " : "refresh token ") + std::to_string(i / 2), &tokens[i]});
  expectNoneLeftAfterSignOut(*delegate, secrets, "after " + std::to_string(kRenewals) + " renewals and sign-out");
}

// The signed-in homeowner resets their password from the profile: the code
// sent to their number, then the new password, whose digest goes to the
// cloud. Back on the login screen nothing is left of the new digest (nor of
// the old one, which the reset forgot), nor of the code, made for this run:
// 4 digits, looked for with their JSON key and closing quote as the body
// that verifies them carries them (seen while that request waits), how often
// that stands here by chance measured first and held to at most one in a
// million runs (measured so: 0).
TEST_F(CloudElsewhereTest, APasswordResetLeavesNothingOfTheNewPassword) {
  constexpr std::string_view kDigits = "0123456789";
  const std::string key = "\"otp\": \"";
  EXPECT_LE(razad_test::chanceOfAFalseFind(key, 4, kDigits, "\""), 1e-6);
  const MaskedSecret code = razad_test::randomSecret(4, kDigits);
  const MaskedSecret codeInBody = code.beside(key, "\"");
  const auto digit = [&code](size_t i) {
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code.masked()[i]) ^ MaskedSecret::kMask));
  };
  {
    std::string plain;
    for (size_t i = 0; i < code.size(); ++i) plain += digit(i);
    cloudVariables_.emplace_back(kCode, maskedHex(plain));
    platform::clearText(plain);
  }
  MaskedSecret oldDigest, cacheKey;
  ASSERT_TRUE(signIn(oldDigest, cacheKey));
  auto profile = onTop<platform::ui::ViewController>();
  ASSERT_TRUE(profile);
  auto forgot = ForgotPassword::open(*profile, true);
  ASSERT_TRUE(forgot);
  forgot->userNameTextField.lock()->setText(sim::DemoHome::kUserName);
  forgot->requestPasswordReset();
  ASSERT_TRUE(runUntil([&] { return onTop<VerifyOTpViewController>() != nullptr; }, "the code's screen"));
  auto verify = onTop<VerifyOTpViewController>();
  for (size_t i = 0; i < verify->numberFields.size(); ++i) verify->numberFields[i].lock()->typeText(digit(i));
  ASSERT_TRUE(pauseCloud());
  verify->verifyOtp();
  const size_t codeInFlight = printCounts({{"code", &codeInBody}}, "the code waiting for the cloud")[0];
  resumeCloud();
  ASSERT_GT(codeInFlight, 0u) << "the code on its way to the cloud";
  verify.reset();
  ASSERT_TRUE(tapCustomAlert("the code verified"));
  ASSERT_TRUE(runUntil([&] { return onTop<SetNewPasswordViewController>() != nullptr; }, "the new password's screen"));
  auto screen = onTop<SetNewPasswordViewController>();
  MaskedSecret newDigest, newPassword;
  {
    std::string password = CloudElsewhereTest::newPassword(newDigest);
    enterPassword(*screen->passwordTextField.lock(), password);
    enterPassword(*screen->confirmPasswordField.lock(), password);
    newPassword = MaskedSecret::take(password);
  }
  // While the request waits for the cloud, its body holds the new digest.
  ASSERT_TRUE(pauseCloud());
  screen->didTapOnSetPasswordButton();
  const size_t inFlight = printCounts({{"new password digest", &newDigest}}, "the reset waiting for the cloud")[0];
  resumeCloud();
  ASSERT_GT(inFlight, 0u) << "the new digest on its way to the cloud";
  ASSERT_TRUE(tapCustomAlert("the reset's success"));
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after the reset"));
  drain();
  screen.reset();
  expectNoneLeft({{"new password", &newPassword},
                  {"new password digest", &newDigest},
                  {"old password", &password_},
                  {"old password digest", &oldDigest},
                  {"code", &codeInBody}},
                 "after the reset");
}

// A newcomer who first tried a password on the login screen registers,
// typing their password and pasting its confirmation: the digest of the
// password goes to the cloud and into the keychain, where the sign-in after
// the code's verification reads it. Once they go back to the login screen
// (which empties its fields), the keychain's item is all that is left, and
// once the keychain lets it go, nothing is.
TEST_F(CloudElsewhereTest, ARegistrationLeavesOnlyTheKeychainsDigest) {
  ASSERT_TRUE(startCloud("password1"));
  launch();
  auto login = onTop<LoginViewController>();
  ASSERT_TRUE(login);
  MaskedSecret tried, triedDigest;
  {
    std::string plain = newPassword(triedDigest);
    enterPassword(*login->passwordTextField.lock(), plain);
    tried = MaskedSecret::take(plain);
  }
  login->registerAction();
  auto registration = onTop<NewRegistrationViewController>();
  ASSERT_TRUE(registration);
  MaskedSecret digest, password;
  {
    std::string plain = newPassword(digest, 15);
    for (const auto& [slot, text] : {std::pair{registration->userNameTextField, "Asha"},
                                     std::pair{registration->emaiTextFeild, "asha@example.com"},
                                     std::pair{registration->phoneNumberTextField, "9876543210"}})
      slot.lock()->typeText(text);
    enterPassword(*registration->passwordTextField.lock(), plain);
    pastePassword(*registration->confirmPasswordTextField.lock(), plain);
    registration->view()->endEditing(true);
    password = MaskedSecret::take(plain);
  }
  registration->termsAndCoditionAction();
  registration->registerAction();
  ASSERT_TRUE(runUntil([&] { return onTop<VerifyOTpViewController>() != nullptr; }, "the code's screen"));
  drain();
  EXPECT_EQ(printCounts({{"password", &password}}, "on the code's screen")[0], 2u) << "the two fields' own texts only";
  registration.reset();
  auto* navigation = onTop<VerifyOTpViewController>()->navigationController();
  ASSERT_TRUE(navigation);
  navigation->popToRootViewController(false);
  ASSERT_TRUE(onTop<LoginViewController>());
  drain();
  const std::vector<Named> registered{
      {"registration digest", &digest}, {"password", &password}, {"password tried", &tried}};
  const std::vector<size_t> kept = printCounts(registered, "back on the login screen, the keychain's item kept");
  ASSERT_GT(kept[0], 0u);
  EXPECT_EQ(kept[1], 0u) << "the password, once its screen is gone";
  EXPECT_EQ(kept[2], 0u) << "the password tried, once its field was emptied";
  Keychain::shared().remove(keychain_item::kPassword);
  expectNoneLeft(registered, "after the registration, the keychain's item let go");
}

// The cloud process lives only as long as the pipe from its parent: when the
// parent ends, the kernel closes the pipe as stop() does.
TEST_F(CloudElsewhereTest, TheCloudEndsWithItsParent) {
  ASSERT_TRUE(startCloud("password1"));
  cloud_->stop();
  EXPECT_TRUE(cloud_->endedWell(std::chrono::seconds(60))) << "the cloud still runs a minute after its parent ended";
}

}  // namespace
}  // namespace app_test
