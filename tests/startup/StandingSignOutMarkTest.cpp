// A sign-out that stored its first write but cannot remove all that its mark
// names (the cache refuses to delete its rows, or the mesh store its places)
// signs the homeowner out all the same: the login screen says what is left
// and when it goes. While the store keeps refusing, the mark holds every next
// comer out: each row takes one road from that login screen (another
// person's login, a registration and its code, a new start, a password reset,
// whose sign-out comes after the mark's) and checks what the person sees and
// what is left (a registration is held before it is sent, so no code is
// spent and nothing of the new person is stored, even after a new start);
// then the store takes writes again, and the same road finishes the mark
// first and goes on whole.
#include <algorithm>
#include <string>
#include <vector>

#include "DemoHomeFixture.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "support/CapturedLog.hpp"
#include "support/StoreFilesByHand.hpp"
#include "support/TestCaseNames.hpp"
#include "utilities/AlertViewController.hpp"

namespace app_test {
namespace {

using platform::Keychain;

using Refusing = razad_test::StoreRefusing;
using razad_test::nameOf;
// The road from the login screen the sign-out left.
enum class Road { anotherPerson, registration, start, passwordReset };

const char* nameOf(Road road) {
  switch (road) {
    case Road::anotherPerson: return "another person's login";
    case Road::registration: return "a registration and its code";
    case Road::start: return "a new start";
    case Road::passwordReset: return "a password reset";
  }
  return "";
}

class StandingSignOutMarkFixture : public DemoHomeFixture {
 protected:
  static void refuse(Refusing refusing, bool on) {
    ASSERT_EQ(razad_test::refuseDeletions(platform::FileManager::home(), refusing, on), "");
  }

  // The alert in front, or null.
  static std::shared_ptr<platform::ui::AlertController> alert() {
    auto top = root();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return std::dynamic_pointer_cast<platform::ui::AlertController>(top);
  }
  static std::string alertText() {
    auto shown = alert();
    return shown ? shown->title().value_or("") + ": " + shown->message.value_or("") : "no alert";
  }
  void dismissAlert() {
    if (auto shown = alert()) shown->tapAction("OK");
    drain();
  }
  template <typename Screen>
  static std::shared_ptr<Screen> onTop() {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root());
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
  }

  // The cache keys in the keychain's file.
  static size_t cacheKeys() {
    std::string stored;
    platform::readStoreFile(platform::FileManager::libraryDir(), "keychain.json", stored);
    const std::string item = "\"" + std::string(keychain_item::kCacheKeyPrefix);
    size_t keys = 0;
    for (size_t at = stored.find(item); at != std::string::npos; at = stored.find(item, at + 1)) ++keys;
    return keys;
  }
  bool firstKeyLeft() const {
    return Keychain::shared().contains(keychain_item::kCacheKeyPrefix + home->userUuid());
  }
  // The places as the mesh store's file holds them.
  std::vector<std::string> meshPlaceNames() {
    drain();
    return razad_test::meshPlaceNames(platform::FileManager::home());
  }
  static std::vector<std::string> setAside() {
    return razad_test::entriesStartingWith(platform::FileManager::nwCacheDir(),
                                           std::string(CacheManager::kFileName) + ".");
  }
  // A new start over the same home folder.
  std::shared_ptr<AppDelegate> startAgain(std::shared_ptr<AppDelegate>& delegate) {
    delegate.reset();
    drain();
    platform::Singletons::resetAll();
    return delegate = launch();
  }

  // The road taken while the store refuses: held; what stays is checked by
  // the caller.
  void takeWhileRefused(Road road, std::shared_ptr<AppDelegate>& delegate);
  // The same road once the store takes writes again: it goes on whole.
  void takeOnceWritable(Road road, std::shared_ptr<AppDelegate>& delegate);

  // From the login screen, or again from the registration's screen in front.
  void fillInAndRegister() {
    auto screen = onTop<NewRegistrationViewController>();
    if (!screen) {
      auto login = onTop<LoginViewController>();
      ASSERT_TRUE(login) << platform::ui::Renderer::render().text;
      login->registerAction();
      screen = onTop<NewRegistrationViewController>();
    }
    ASSERT_TRUE(screen);
    const std::pair<std::weak_ptr<platform::ui::FloatingLabelTextField>, const char*> fields[] = {
        {screen->userNameTextField, "Meera"},        {screen->emaiTextFeild, "meera@example.com"},
        {screen->phoneNumberTextField, kNewMobile},  {screen->passwordTextField, "meera2024"},
        {screen->confirmPasswordTextField, "meera2024"}};
    for (const auto& [slot, text] : fields) {
      auto field = slot.lock();
      field->setText(text);
      screen->textFieldDidEndEditing(*field);
    }
    if (screen->isTermsSelected) screen->termsAndCoditionAction();
    screen->registerAction();
  }
  void registerAndEnterTheCode() {
    ASSERT_NO_FATAL_FAILURE(fillInAndRegister());
    ASSERT_TRUE(runUntil([] { return onTop<VerifyOTpViewController>() != nullptr; }, "the code's screen"))
        << alertText();
    enterTheCode();
  }
  // What the new person would leave in the keychain.
  static void expectNothingOfTheNewPerson() {
    for (const char* item : {keychain_item::kUserName, keychain_item::kPassword, keychain_item::kToken,
                             keychain_item::kRefreshToken})
      EXPECT_FALSE(Keychain::shared().contains(item)) << item;
  }
  void enterTheCode() {
    auto code = onTop<VerifyOTpViewController>();
    ASSERT_TRUE(code);
    const std::string digits = home->cloud().oneTimePassword();
    for (size_t i = 0; i < code->numberFields.size(); ++i) {
      code->numberFields[i].lock()->setText("");
      code->numberFields[i].lock()->typeText(digits.substr(i, 1));
    }
    code->verifyOtp();
    ASSERT_TRUE(runUntil([] { return verifiedAlert() != nullptr; }, "the code verified"));
    verifiedAlert()->didTapOnActionButton();  // "You have successfully verified your OTP": OK
    drain();
  }
  // The application's own alert over the screen in front, while shown.
  static std::shared_ptr<AlertViewController> verifiedAlert() {
    auto top = root();
    for (const auto& child : top ? top->children() : std::vector<platform::ui::ViewControllerPtr>{})
      if (auto shown = std::dynamic_pointer_cast<AlertViewController>(child)) return shown;
    return nullptr;
  }
  // From the login screen, or again from the reset's screen in front.
  void resetThePassword() {
    auto forgot = onTop<ForgotPassword>();
    if (!forgot) {
      auto login = onTop<LoginViewController>();
      ASSERT_TRUE(login) << platform::ui::Renderer::render().text;
      forgot = ForgotPassword::open(*login, false);
      ASSERT_TRUE(forgot);
      forgot->userNameTextField.lock()->setText(sim::DemoHome::kUserName);
    }
    forgot->requestPasswordReset();
  }

  static constexpr const char* kNewMobile = "9123456789";
};

class StandingSignOutMarkTest : public StandingSignOutMarkFixture,
                                public ::testing::WithParamInterface<std::tuple<Refusing, Road>> {};

void StandingSignOutMarkFixture::takeWhileRefused(Road road, std::shared_ptr<AppDelegate>& delegate) {
  switch (road) {
    case Road::anotherPerson:
      ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoNewcomers::kUserName, sim::DemoNewcomers::kPassword));
      drain();
      EXPECT_EQ(alertText(), std::string(LoginViewController::kSignInHeldTitle) + ": " +
                                 local_data::kSignOutHeldMessage);
      // Nothing of the person who tried is stored.
      for (const char* item : {keychain_item::kUserName, keychain_item::kPassword, keychain_item::kToken})
        EXPECT_FALSE(Keychain::shared().contains(item)) << item;
      EXPECT_TRUE(home->cloud().requests("/api/user").empty()) << "the cloud was asked";
      break;
    case Road::registration:
      // Held before anything is stored or sent: no account, no code to spend.
      ASSERT_NO_FATAL_FAILURE(fillInAndRegister());
      drain();
      EXPECT_EQ(alertText(), std::string(LoginViewController::kRegistrationHeldTitle) + ": " +
                                 local_data::kSignOutHeldMessage);
      EXPECT_TRUE(onTop<NewRegistrationViewController>()) << "the registration's screen stays";
      EXPECT_TRUE(home->cloud().requests("/user/register").empty()) << "the registration was sent";
      EXPECT_TRUE(home->cloud().requests("/user/otp").empty()) << "a code was verified";
      expectNothingOfTheNewPerson();
      // Nor after a new start over the same home folder.
      dismissAlert();
      startAgain(delegate);
      EXPECT_EQ(shownScene(), "LoginViewController");
      expectNothingOfTheNewPerson();
      break;
    case Road::start:
      startAgain(delegate);
      EXPECT_EQ(shownScene(), "LoginViewController");
      EXPECT_EQ(alertText(), std::string(AppDelegate::kSignOutFailedTitle) + ": " + local_data::kSignOutHeldMessage);
      break;
    case Road::passwordReset:
      ASSERT_NO_FATAL_FAILURE(resetThePassword());
      ASSERT_TRUE(runUntil([] { return alert() != nullptr; }, "what the reset says"));
      EXPECT_EQ(alertText(), std::string(ForgotPassword::kResetFailedTitle) + ": " + local_data::kSignOutHeldMessage);
      EXPECT_TRUE(onTop<ForgotPassword>()) << "the reset's screen stays";
      EXPECT_TRUE(home->cloud().requests("/user/forgotPassword").empty()) << "a code was asked for";
      break;
  }
}

void StandingSignOutMarkFixture::takeOnceWritable(Road road, std::shared_ptr<AppDelegate>& delegate) {
  switch (road) {
    case Road::anotherPerson:
      ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoNewcomers::kUserName, sim::DemoNewcomers::kPassword));
      ASSERT_TRUE(runUntil([] { return shownScene() == "HomeTabBarController"; }, "the other homeowner's home"))
          << alertText();
      EXPECT_EQ(platform::UserDefaults::standard().stringIfPresent(user_default::kUserUid),
                home->newcomers().userUuid());
      EXPECT_EQ(cacheKeys(), 1u) << "the other homeowner's own";
      break;
    case Road::registration:
      // Registered anew from the login screen: the code, then the new
      // account's home name, which a new start shows again.
      ASSERT_NO_FATAL_FAILURE(registerAndEnterTheCode());
      ASSERT_TRUE(runUntil([] { return shownScene() == "HomeNameViewController"; }, "the new account's home name"))
          << alertText();
      startAgain(delegate);
      EXPECT_EQ(shownScene(), "HomeNameViewController");
      EXPECT_EQ(Keychain::shared().string(keychain_item::kUserName), std::string(kNewMobile));
      break;
    case Road::start:
      startAgain(delegate);
      EXPECT_EQ(shownScene(), "LoginViewController");
      EXPECT_EQ(alertText(), "no alert");
      break;
    case Road::passwordReset:
      ASSERT_NO_FATAL_FAILURE(resetThePassword());
      ASSERT_TRUE(runUntil([] { return onTop<VerifyOTpViewController>() != nullptr; }, "the code's screen"))
          << alertText();
      break;
  }
}

TEST_P(StandingSignOutMarkTest, HoldsTheNextRoadUntilItCanBeFinished) {
  const auto [refusing, road] = GetParam();
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  ASSERT_TRUE(firstKeyLeft());
  razad_test::CapturedLog log;

  // The Logout: signed out, the login screen says what is left.
  ASSERT_NO_FATAL_FAILURE(refuse(refusing, true));
  delegate->signOut();
  ASSERT_TRUE(runUntil([] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  drain();
  EXPECT_EQ(alertText(), std::string(AppDelegate::kSignOutUnfinishedTitle) + ": " +
                             local_data::kSignOutUnfinishedMessage);
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kUserName));
  EXPECT_EQ(Keychain::shared().string(keychain_item::kSignOutUnderway), home->userUuid());
  dismissAlert();

  ASSERT_NO_FATAL_FAILURE(takeWhileRefused(road, delegate));
  // What the person is told names the cause, and calls nothing theirs that
  // is the homeowner's.
  EXPECT_NE(alertText().find("This phone could not store or remove data"), std::string::npos) << alertText();
  EXPECT_EQ(alertText().find("Your details"), std::string::npos) << alertText();
  const std::vector<std::string> placesWhileRefused = meshPlaceNames();
  std::printf("%s refused / %s: %s; mesh places:", nameOf(refusing), nameOf(road), alertText().c_str());
  for (const auto& name : placesWhileRefused) std::printf(" %s", name.c_str());
  std::printf("\n");
  // The mark stands, naming the homeowner alone; nothing of the next comer
  // is in the cache or set aside.
  EXPECT_EQ(Keychain::shared().string(keychain_item::kSignOutUnderway), home->userUuid());
  EXPECT_FALSE(platform::UserDefaults::standard().contains(user_default::kUserUid));
  EXPECT_EQ(setAside(), std::vector<std::string>{});
  EXPECT_FALSE(log.contains("cannot be read"));
  EXPECT_FALSE(log.contains("set aside"));
  // The places the mark names stay while the mesh store refuses, and no
  // other (the mark holds every sign-in out).
  for (const auto& name : placesWhileRefused) EXPECT_NE(name, sim::DemoNewcomers::kPlaceName);
  if (refusing == Refusing::meshPlaces) {
    EXPECT_NE(std::count(placesWhileRefused.begin(), placesWhileRefused.end(), sim::DemoHome::kPlaceName), 0)
        << "the places the store kept";
  }
  dismissAlert();

  ASSERT_NO_FATAL_FAILURE(refuse(refusing, false));
  ASSERT_NO_FATAL_FAILURE(takeOnceWritable(road, delegate));
  drain();
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_FALSE(firstKeyLeft());
  for (const auto& name : meshPlaceNames()) EXPECT_NE(name, sim::DemoHome::kPlaceName);
  EXPECT_EQ(setAside(), std::vector<std::string>{});
  EXPECT_FALSE(log.contains("cannot be read"));
  EXPECT_FALSE(log.contains("set aside"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryStoreAndRoad, StandingSignOutMarkTest,
    ::testing::Combine(::testing::Values(Refusing::cacheRows, Refusing::meshPlaces),
                       ::testing::Values(Road::anotherPerson, Road::registration, Road::start, Road::passwordReset)),
    [](const ::testing::TestParamInfo<std::tuple<Refusing, Road>>& info) {
      return razad_test::testCaseName(std::string(nameOf(std::get<0>(info.param))) + "_" +
                                      nameOf(std::get<1>(info.param)));
    });

// A password reset from the profile whose sign-out stored its first write
// but could not remove all that its mark names: the person is signed out, so
// the reset goes on to the code's screen, which says what is left, and no
// second code is asked for. A new start over the same home folder shows the
// login screen, held while the store refuses; once it takes writes again,
// the next start finishes the sign-out and says nothing.
class UnfinishedResetSignOutTest : public StandingSignOutMarkFixture,
                                   public ::testing::WithParamInterface<Refusing> {};

TEST_P(UnfinishedResetSignOutTest, GoesOnToTheCodeAndSaysWhatIsLeft) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root());
  ASSERT_TRUE(tabs);
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(navigation);
  ASSERT_NO_FATAL_FAILURE(refuse(GetParam(), true));
  auto forgot = ForgotPassword::open(*navigation->topViewController(), true);
  ASSERT_TRUE(forgot);
  forgot->userNameTextField.lock()->setText(sim::DemoHome::kUserName);
  forgot->requestPasswordReset();
  forgot.reset();
  ASSERT_TRUE(runUntil(
      [&] { return std::dynamic_pointer_cast<VerifyOTpViewController>(navigation->topViewController()) != nullptr; },
      "the code's screen"))
      << alertText();
  drain();
  EXPECT_EQ(alertText(), std::string(ForgotPassword::kSignOutUnfinishedTitle) + ": " +
                             local_data::kSignOutUnfinishedMessage);
  EXPECT_EQ(home->cloud().requests("/user/forgotPassword").size(), 1u);
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kUserName));
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kToken));
  EXPECT_EQ(Keychain::shared().string(keychain_item::kSignOutUnderway), home->userUuid());
  dismissAlert();
  navigation.reset();
  tabs.reset();

  startAgain(delegate);
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_EQ(alertText(), std::string(AppDelegate::kSignOutFailedTitle) + ": " + local_data::kSignOutHeldMessage);
  dismissAlert();
  ASSERT_NO_FATAL_FAILURE(refuse(GetParam(), false));
  startAgain(delegate);
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_EQ(alertText(), "no alert");
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_FALSE(firstKeyLeft());
}

INSTANTIATE_TEST_SUITE_P(EveryStore, UnfinishedResetSignOutTest,
                         ::testing::Values(Refusing::cacheRows, Refusing::meshPlaces),
                         [](const ::testing::TestParamInfo<Refusing>& info) {
                           return razad_test::testCaseName(nameOf(info.param));
                         });

}  // namespace
}  // namespace app_test
