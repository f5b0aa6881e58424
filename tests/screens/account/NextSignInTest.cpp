// Whatever way a sign-in ended after the cloud granted its token, the next
// person who signs in, by whatever road, lands in their own account and asks
// the cloud with their own token only. One table: each way a first person's
// sign-in can end after its grant, against each road the next person takes
// from the screen it left. An ending that shows the login screen keeps
// nothing of the first person: no mesh place (which seals their pass phrase
// and network key), no token, and, once it stored their session's settings,
// not the user name and password digest either. Each row prints which
// account the road opened, whose token its requests carried and the places
// the mesh store holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AccountHarness.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "screens/account/UserProfileViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "support/RefusingRenames.hpp"
#include "support/TestCaseNames.hpp"

namespace account_test {
namespace {

// How the first person's sign-in ends, after the cloud granted its token.
enum class Ending {
  userRequestFailed,
  statusRefused,
  settingsRefused,
  journalRefused,
  cacheRefused,
  killed,
  passwordChanged
};
// The road the next person takes from the screen it left.
enum class Road { anotherPerson, registration, installerAfterCode, samePerson };

const char* nameOf(Ending ending) {
  switch (ending) {
    case Ending::userRequestFailed: return "user request failed";
    case Ending::statusRefused: return "status refused";
    case Ending::settingsRefused: return "settings refused";
    case Ending::journalRefused: return "journal refused";
    case Ending::cacheRefused: return "cache refused";
    case Ending::killed: return "killed";
    case Ending::passwordChanged: return "password changed from the profile";
  }
  return "";
}

const char* nameOf(Road road) {
  switch (road) {
    case Road::anotherPerson: return "another person's login";
    case Road::registration: return "registration and its code";
    case Road::installerAfterCode: return "a code, then the installer's finished place";
    case Road::samePerson: return "the same person again";
  }
  return "";
}

struct Person {
  std::string name;
  std::string mobile;
  std::string password;
  std::string uuid;
  std::string place;  // empty: none
};

class NextSignInTest : public AccountHarness, public ::testing::WithParamInterface<std::tuple<Ending, Road>> {
 protected:
  Person addPerson(const std::string& name, const std::string& mobile, bool verified, bool place,
                   std::optional<int64_t> installerStatus) {
    Person person{name, mobile, "secret123", "", ""};
    person.uuid = verified ? cloud().addUser(mobile, sha512(person.password), name)
                           : cloud().addUnverifiedUser(mobile, sha512(person.password), name);
    if (place) person.place = cloud().addPlace(person.uuid, name + "'s home");
    if (installerStatus) cloud().addInstallerAuthorisation(person.place, installerStatus);
    people_[person.uuid] = person.name;
    return person;
  }
  // The names of the places in the mesh store.
  static std::vector<std::string> meshPlaceNames() {
    std::vector<std::string> names;
    auto places = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZPlaceEntity");
    if (places)
      for (const auto& place : *places)
        if (const auto* name = place->valueForKey("name").asString()) names.push_back(*name);
    return names;
  }
  static size_t meshPlacesOf(const Person& person) {
    const auto names = meshPlaceNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), person.name + "'s home"));
  }
  std::string whose(const std::string& uuid) const {
    auto it = people_.find(uuid);
    return it == people_.end() ? (uuid.empty() ? "no one" : "someone unknown") : it->second;
  }

  // The person types into the sign-in screen in front, as it stands, and
  // taps Login.
  void signInOnTheScreenInFront(const Person& person) {
    auto login = visible<LoginViewController>();
    ASSERT_TRUE(login) << screenText();
    login->userNameTextField.lock()->setText("");
    login->passwordTextField.lock()->setText("");
    login->userNameTextField.lock()->typeText(person.mobile);
    login->passwordTextField.lock()->typeText(person.password);
    login->login();
  }
  void enterTheCode() {
    auto otp = visible<VerifyOTpViewController>();
    ASSERT_TRUE(otp) << screenText();
    AccountHarness::enterTheCode(*otp);
    drain();
    otp->didTapOnAlertAction();
  }
  bool onLoginWithTheSavedDataAlert() {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(window().rootViewController());
    return alert() && alert()->title() == "Failed to initialize the application's saved data" && navigation &&
           std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
  }

  void end(Ending ending, Person& first);
  void take(Road road, const Person& first, Person& next);

  std::map<std::string, std::string> people_;
};

// The first person's sign-in, ended as `ending`; the login screen in front.
void NextSignInTest::end(Ending ending, Person& first) {
  const int grantsBefore = cloud().passwordGrants();
  const std::string cacheFile = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  switch (ending) {
    case Ending::userRequestFailed:
      cloud().injectFault(sim::CloudFault::serverError, "/api/user");
      typeAndLogin(first.mobile, first.password);
      drain();
      EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
      break;
    case Ending::statusRefused:
      cloud().injectFault(sim::CloudFault::serverError, "/status/");
      typeAndLogin(first.mobile, first.password);
      ASSERT_TRUE(runUntil([&] { return lastToast() == "Failed, try again"; }, "the refused status"));
      break;
    case Ending::settingsRefused:
    case Ending::journalRefused:
    case Ending::cacheRefused: {
      std::optional<razad_test::RefusingRenames> refused;
      if (ending == Ending::settingsRefused)
        refused.emplace(std::vector<std::string>{"Preferences.json", platform::kStoreJournalName});
      else if (ending == Ending::journalRefused)
        refused.emplace(platform::kStoreJournalName);
      else
        std::filesystem::create_directories(cacheFile);
      typeAndLogin(first.mobile, first.password);
      ASSERT_TRUE(runUntil([&] { return onLoginWithTheSavedDataAlert(); }, "the refusal"));
      drain();
      refused.reset();
      std::filesystem::remove(cacheFile);
      answerAlert("Failed to initialize the application's saved data", "OK");
      break;
    }
    case Ending::killed:
      // A new start's login screen over the files a kill leaves once the
      // grant is stored, the user's reply still on its way.
      ASSERT_NO_FATAL_FAILURE(
          killedWhileWaitingFor("/api/user", [&] { typeAndLogin(first.mobile, first.password); }));
      ASSERT_TRUE(keychain("token.login")) << "the kill keeps the grant";
      show(LoginViewController::instantiate());
      break;
    case Ending::passwordChanged: {
      typeAndLogin(first.mobile, first.password);
      ASSERT_TRUE(runUntil([&] { return onHomeTabs(); }, "the first person's home"));
      drain();
      auto profile = UserProfileViewController::instantiate();
      show(profile);
      profile->didTapOnForgotPassword();
      auto forgot = visible<ForgotPassword>();
      ASSERT_TRUE(forgot);
      forgot->userNameTextField.lock()->typeText(first.mobile);
      forgot->loginBtnAction();
      drain();
      enterTheCode();
      drain();
      auto screen = visible<SetNewPasswordViewController>();
      ASSERT_TRUE(screen) << screenText();
      first.password = "changed123";
      screen->passwordTextField.lock()->typeText(first.password);
      screen->confirmPasswordField.lock()->typeText(first.password);
      screen->didTapOnSetPasswordButton();
      drain();
      screen->didTapOnAlertAction();
      drain();
      ASSERT_FALSE(keychain("refreshToken.login")) << "the reset signs the session out, its tokens";
      ASSERT_FALSE(keychain(("cryptography-key." + first.uuid).c_str())) << "and its cache key";
      break;
    }
  }
  ASSERT_GT(cloud().passwordGrants(), grantsBefore) << "the cloud granted the first sign-in a token";
  ASSERT_TRUE(visible<LoginViewController>()) << screenText();
  // Nothing of the first person for whoever comes next: no mesh place, no
  // token (but a kill's, which the next start or sign-in drops), and after
  // an ending that had stored their session, not their credentials.
  EXPECT_EQ(meshPlacesOf(first), 0u) << nameOf(ending);
  if (ending != Ending::killed) {
    EXPECT_FALSE(keychain("refreshToken.login")) << nameOf(ending);
  }
  if (ending != Ending::userRequestFailed && ending != Ending::killed) {
    EXPECT_FALSE(keychain("UserName")) << nameOf(ending);
    EXPECT_FALSE(keychain("Password")) << nameOf(ending);
    EXPECT_NE(defaults().stringIfPresent("Name"), first.name) << nameOf(ending);
  }
}

// The next person's road from the login screen in front, to its next screen.
void NextSignInTest::take(Road road, const Person& first, Person& next) {
  switch (road) {
    case Road::anotherPerson:
    case Road::samePerson:
      next = road == Road::samePerson ? first : addPerson("Bina", "9400000002", true, true, std::nullopt);
      signInOnTheScreenInFront(next);
      ASSERT_TRUE(runUntil([&] { return onHomeTabs(); }, "a home"));
      break;
    case Road::registration: {
      next = Person{"Chitra", "9400000003", "secret456", "", ""};
      visible<LoginViewController>()->registerAction();
      auto screen = visible<NewRegistrationViewController>();
      ASSERT_TRUE(screen);
      fillRegistration(*screen, next.name, "chitra@example.com", next.mobile, next.password, next.password);
      screen->termsAndCoditionAction();
      screen->registerAction();
      drain();
      cloud().withData([&](auto& data) {
        if (auto* user = data.userByName(next.mobile)) next.uuid = user->uuid;
      });
      people_[next.uuid] = next.name;
      enterTheCode();
      ASSERT_TRUE(runUntil([&] { return onHomeTabs() || visible<HomeNameViewController>(); }, "a next screen"));
      break;
    }
    case Road::installerAfterCode:
      next = addPerson("Devi", "9400000004", false, true, 3);
      signInOnTheScreenInFront(next);
      drain();
      enterTheCode();
      ASSERT_TRUE(runUntil([&] { return onHomeTabs(); }, "a home"));
      break;
  }
  drain();
}

TEST_P(NextSignInTest, TheNextPersonLandsInTheirOwnAccountWithTheirOwnRequests) {
  const auto [ending, road] = GetParam();
  Person first = addPerson("Asha", "9400000001", true, true, ending == Ending::statusRefused ? std::optional<int64_t>(3)
                                                                                             : std::nullopt);
  ASSERT_NO_FATAL_FAILURE(end(ending, first));
  cloud().clearRequests();
  Person next;
  ASSERT_NO_FATAL_FAILURE(take(road, first, next));

  const std::string opened = whose(defaults().stringIfPresent("userUid").value_or(""));
  const std::string screen = onHomeTabs() ? "home" : visible<HomeNameViewController>() ? "home name" : screenText();
  std::set<std::string> askedAs;
  std::vector<std::string> statusUpdates;
  for (const auto& request : cloud().requests()) {
    if (request.header("Authorization").rfind("Bearer ", 0) == 0) askedAs.insert(whose(request.bearerUser));
    if (request.path.find("/status/") != std::string::npos) statusUpdates.push_back(request.path);
  }
  std::string asked;
  for (const auto& person : askedAs) asked += (asked.empty() ? "" : ", ") + person;
  std::string places;
  for (const auto& name : meshPlaceNames()) places += (places.empty() ? "" : ", ") + name;
  std::printf("%s / %s: opened %s's %s; asked as %s; %zu status update(s); mesh places: %s\n", nameOf(ending),
              nameOf(road), opened.c_str(), screen.c_str(), asked.c_str(), statusUpdates.size(), places.c_str());
  if (next.uuid != first.uuid) {
    EXPECT_EQ(meshPlacesOf(first), 0u);
  }

  EXPECT_EQ(opened, next.name);
  EXPECT_EQ(askedAs, std::set<std::string>{next.name});
  EXPECT_EQ(screen, next.place.empty() ? "home name" : "home");
  if (!next.place.empty()) {
    EXPECT_EQ(keychain("PlaceUID"), next.place);
  }
  for (const auto& path : statusUpdates) EXPECT_NE(path.find(next.place), std::string::npos) << path;
}

INSTANTIATE_TEST_SUITE_P(
    EveryEndingAndRoad, NextSignInTest,
    ::testing::Combine(::testing::Values(Ending::userRequestFailed, Ending::statusRefused, Ending::settingsRefused,
                                         Ending::journalRefused, Ending::cacheRefused, Ending::killed,
                                         Ending::passwordChanged),
                       ::testing::Values(Road::anotherPerson, Road::registration, Road::installerAfterCode,
                                         Road::samePerson)),
    [](const ::testing::TestParamInfo<std::tuple<Ending, Road>>& info) {
      return razad_test::testCaseName(std::string(nameOf(std::get<0>(info.param))) + "_" +
                                      nameOf(std::get<1>(info.param)));
    });

}  // namespace
}  // namespace account_test
