// A sign-in that the cloud granted but that ends without its next screen
// keeps nothing of its person in the process's memory, live or freed: not
// the tokens of its grant, not the salts of the pass phrase (nor the pass
// phrase they make) that its reply carried, and, where the ending forgets
// the credentials it was sent with, not the password digest. One table: each
// way such a sign-in ends (the refused status update, settings, journal and
// user request, and a kill with a start after it), counted at the login
// screen the ending leaves and again once the next person signed in and their
// home shows (by then neither the typed password nor the digest of the first
// person is left anywhere either). The cloud runs in a process of its own
// (CloudElsewhere.hpp), so every copy found is the application's.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CloudElsewhere.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "support/RefusingRenames.hpp"
#include "support/TestCaseNames.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace app_test {
namespace {

using razad_test::MaskedSecret;

enum class Ending { statusRefused, settingsRefused, journalRefused, userRequestRefused, killed };

const char* nameOf(Ending ending) {
  switch (ending) {
    case Ending::statusRefused: return "status refused";
    case Ending::settingsRefused: return "settings refused";
    case Ending::journalRefused: return "journal refused";
    case Ending::userRequestRefused: return "user request refused";
    case Ending::killed: return "killed and started again";
  }
  return "";
}

void PrintTo(Ending ending, std::ostream* out) { *out << nameOf(ending); }

// Whether the ending forgets the credentials the sign-in was sent with (one
// that stored nothing of the reply, a refused user request or a kill before
// it, keeps them for the login screen's next try).
bool forgetsCredentials(Ending ending) { return ending != Ending::userRequestRefused && ending != Ending::killed; }

// What the first person's sign-in made of them, masked.
struct FirstPerson {
  MaskedSecret password, digest, salt, hashSalt, passPhrase, access, refresh;

  // Gone once the sign-in ended.
  std::vector<Named> ofTheGrantAndReply() const {
    return {{"access token", &access},
            {"refresh token", &refresh},
            {"salt", &salt},
            {"hash salt", &hashSalt},
            {"pass phrase", &passPhrase}};
  }
  std::vector<Named> all() const {
    std::vector<Named> all = ofTheGrantAndReply();
    all.push_back({"password digest", &digest});
    all.push_back({"password", &password});
    return all;
  }
};

class UnfinishedSignInMemoryTest : public CloudElsewhereTest, public ::testing::WithParamInterface<Ending> {
 protected:
  // The first person's password, its digest, the salts their reply carries
  // and the pass phrase made of them, masked; the password is returned.
  static std::string newFirstPerson(FirstPerson& first) {
    std::string password = newPassword(first.digest);
    std::string salt = runSalt(password, "salt"), hashSalt = runSalt(password, "hash salt");
    constexpr long kPosition = 3;  // the cloud's passphraseRandomPos
    const std::string baseText = platform::Settings::string(PassphraseUtil::kBaseTextSetting, "");
    platform::SecretText passPhrase = PassphraseUtil::assemble(baseText, kPosition, salt, hashSalt);
    std::string phrase;
    passPhrase.swap(phrase);
    first.passPhrase = MaskedSecret::take(phrase);
    first.salt = MaskedSecret::take(salt);
    first.hashSalt = MaskedSecret::take(hashSalt);
    return password;
  }

  static std::string toast() {
    const auto& label = Helper::banner().label();
    return label && label->window() ? label->text().value_or("") : "";
  }
  static std::shared_ptr<platform::ui::AlertController> alert() {
    auto delegate = platform::ui::Application::shared().delegate();
    return delegate && delegate->window
               ? std::dynamic_pointer_cast<platform::ui::AlertController>(delegate->window->topPresentedController())
               : nullptr;
  }

  // The first person signs in and the sign-in ends as `ending`; the login
  // screen in front.
  void end(Ending ending, std::string& password, FirstPerson& first);
};

void UnfinishedSignInMemoryTest::end(Ending ending, std::string& password, FirstPerson& first) {
  std::optional<razad_test::RefusingRenames> refused;
  switch (ending) {
    case Ending::statusRefused: {
      ASSERT_TRUE(failNextRequest("/status/"));
      break;
    }
    case Ending::settingsRefused:
      refused.emplace(std::vector<std::string>{"Preferences.json", platform::kStoreJournalName});
      break;
    case Ending::journalRefused: refused.emplace(platform::kStoreJournalName); break;
    case Ending::userRequestRefused:
    case Ending::killed: {
      ASSERT_TRUE(failNextRequest("/api/user"));
      break;
    }
  }
  ASSERT_TRUE(logInOnTheScreenInFront(kFirstPerson, password, first.password));
  // The grant stored, the user's reply still on its way.
  ASSERT_TRUE(runUntil([] { return Keychain::shared().contains(keychain_item::kRefreshToken); }, "the grant"));
  first.access = stored(keychain_item::kToken);
  first.refresh = stored(keychain_item::kRefreshToken);
  ASSERT_GT(first.access.size(), 0u);
  std::optional<std::string> killedWith;  // the files as a kill now leaves them
  if (ending == Ending::killed) {
    killedWith = razad_test::makeTempDir();
    std::filesystem::copy(platform::FileManager::libraryDir(), *killedWith,
                          std::filesystem::copy_options::recursive);
  }
  ASSERT_TRUE(runUntil([] { return !SignInAttempt::isUnderway(); }, "the sign-in's end"));
  drain();
  refused.reset();
  if (ending == Ending::settingsRefused || ending == Ending::journalRefused) {
    auto shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "Failed to initialize the application's saved data");
    ASSERT_TRUE(shown->tapAction("OK"));
  }
  if (ending == Ending::statusRefused) {
    EXPECT_EQ(toast(), "Failed, try again");
  }
  if (killedWith) {
    // Started again over the files the kill left.
    const std::string library = platform::FileManager::libraryDir();
    std::filesystem::remove_all(library);
    std::filesystem::copy(*killedWith, library, std::filesystem::copy_options::recursive);
    razad_test::removeTree(*killedWith);
    Keychain::shared().reload();
    platform::UserDefaults::standard().reload();
    ASSERT_TRUE(Keychain::shared().contains(keychain_item::kRefreshToken)) << "the kill keeps the grant";
    launch();
    EXPECT_FALSE(Keychain::shared().contains(keychain_item::kRefreshToken)) << "the start drops it";
  }
  drain();
  ASSERT_TRUE(onTop<LoginViewController>()) << nameOf(ending);
}

TEST_P(UnfinishedSignInMemoryTest, NothingOfTheFirstPersonStaysPastTheNextPersonsSignIn) {
  const Ending ending = GetParam();
  FirstPerson first;
  MaskedSecret nextDigest, nextPassword;
  std::string firstPassword = newFirstPerson(first);
  std::string nextPasswordText = newHomeownerPassword(nextDigest);
  const platform::ClearedOnExit cleared{[&] {
    platform::clearText(firstPassword);
    platform::clearText(nextPasswordText);
  }};
  ASSERT_TRUE(startCloud(nextPasswordText, firstPassword));
  launch();
  ASSERT_NO_FATAL_FAILURE(end(ending, firstPassword, first));

  std::vector<Named> gone = first.ofTheGrantAndReply();
  if (forgetsCredentials(ending)) gone.push_back({"password digest", &first.digest});
  expectNoneLeft(gone, std::string("at the login screen, ") + nameOf(ending));
  printCounts(first.all(), std::string("at the login screen, ") + nameOf(ending));

  ASSERT_TRUE(logInOnTheScreenInFront(sim::DemoHome::kUserName, nextPasswordText, nextPassword));
  ASSERT_TRUE(runUntil([&] { return shownScene() == "HomeTabBarController"; }, "the next person's home"));
  drain();
  expectNoneLeft(first.all(), std::string("after the next person's sign-in, ") + nameOf(ending));
}

INSTANTIATE_TEST_SUITE_P(EveryEnding, UnfinishedSignInMemoryTest,
                         ::testing::Values(Ending::statusRefused, Ending::settingsRefused, Ending::journalRefused,
                                           Ending::userRequestRefused, Ending::killed),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return razad_test::testCaseName(nameOf(info.param));
                         });

}  // namespace
}  // namespace app_test
