// The installer flow's first steps: the intro, the phone-number screen with
// its field rule and reply table, the one-time password screen and what the
// launch opens for each step.
#include <gtest/gtest.h>

#include "InstallerFixture.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TextRange.hpp"
#include "platform/ui/Window.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "setup/mesh/AccesGrantedViewController.hpp"
#include "setup/mesh/ConfigurationViewController.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "setup/mesh/OtpVerificationViewController.hpp"
#include "setup/mesh/ProceedConfigurationViewController.hpp"
#include "startup/FirstScreen.hpp"

namespace installer_test {
namespace {

using platform::Json;
using namespace platform::ui;

// The fixture as it is: a signed-in owner with one place on the simulated cloud, and no
// authorisation until a test calls authorise.
class InstallerAccessTest : public InstallerFixture {};

TEST_F(InstallerAccessTest, PhoneFieldTakesUpToTenDigits) {
  // Each case types at the end of a field; the edit must be digits only and leave at most ten
  // characters, so "987654321" plus "0" passes while an eleventh digit, a letter or a dot is
  // refused.
  struct Case {
    const char* text;
    const char* typed;
    bool accepted;
    const char* shown;  // the field's text after the edit is refused or before it is applied
  } cases[] = {
      {"98765", "4", true, "98765"},       {"98765", "a", false, "98765"},
      {"9876543210", "1", false, "9876543210"}, {"", "12.5", false, ""},
      {"98.", "7", false, "98 "},           {"987654321", "0", true, "987654321"},
  };
  // The function only judges an edit and does not apply an accepted one, so "98765" stays as it
  // was; a refused edit can still rewrite the field, as "98." comes back as "98 ".
  for (const auto& c : cases) {
    TextField field;
    field.setText(c.text);
    // A zero-length range at the UTF-16 length of the text is an insertion point at its end.
    const TextRange end{utf16Length(c.text), 0};
    EXPECT_EQ(ElectricianVerifyViewController::phoneFieldAccepts(field, end, c.typed), c.accepted) << c.text << c.typed;
    EXPECT_EQ(field.text(), c.shown) << c.text;
  }
}

TEST_F(InstallerAccessTest, VerifyReplyTable) {
  auto screen = launchAt<ElectricianVerifyViewController>("electrician");
  ASSERT_TRUE(screen);
  auto* navigation = screen->navigationController();
  ASSERT_TRUE(navigation);
  // A value from before, so the cases can show that no failed or partial reply replaces it.
  defaults().set("PlaceAuthUID", "earlier");
  // Only a numeric 999 with a string message shows the cloud's message; an absent or non-object
  // reply gets the generic toast, and every other object, including a numeric 200, a non-string
  // message or the code "401" as text, gets the phone-number toast.
  struct Case {
    CloudReply reply;
    const char* toast;
  } cases[] = {
      {std::nullopt, "Something went wrong. Please try again"},
      {Json::array(), "Something went wrong. Please try again"},
      {Json{{"code", 999}, {"message", "Request timed out"}}, "Request timed out"},
      {Json{{"code", 999}, {"message", 5}}, "Enter a valid Electrician Mobile number"},
      {Json{{"code", 200}, {"uuid", "u"}, {"otp", "1234"}}, "Enter a valid Electrician Mobile number"},
      {Json{{"code", "401"}, {"message", "Unknown"}}, "Enter a valid Electrician Mobile number"},
  };
  for (const auto& c : cases) {
    screen->handleVerifyReply(c.reply);
    drain();
    EXPECT_EQ(lastToast(), c.toast);
    // No case pushes a screen: the navigation stack keeps the verify screen alone.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
  }
  // Success without the authorisation's code: recorded as the flow's step, nothing opened.
  screen->handleVerifyReply(Json{{"code", "200"}, {"uuid", "7c1e2a4b-0d3f-4e5a-9b6c-1d2e3f4a5b6c"}});
  drain();
  EXPECT_EQ(viewType(), "electrician");
  // The reply's uuid is not stored without the code, so the earlier value stays.
  EXPECT_EQ(defaults().stringIfPresent("PlaceAuthUID"), "earlier");
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(InstallerAccessTest, GeneratedPasswordOpensThePasswordScreenAndStaysOutOfTheDefaults) {
  defaults().set("view.type", "zone");
  show(std::make_shared<ViewController>());
  ASSERT_TRUE(ProceedConfigurationViewController::open(*visibleScreen(), false));
  EXPECT_TRUE(hasUsageEvent("Config_ProceedConfig"));
  ASSERT_TRUE(expect("Smart Switch setup"));
  ASSERT_TRUE(tap("Proceed"));
  ASSERT_TRUE(visible<ElectricianVerifyViewController>());
  EXPECT_EQ(viewType(), "zone");  // pushed with back navigation: not the flow's step

  ASSERT_TRUE(tap("Generate OTP"));
  // An empty number is refused on the phone before any request reaches the cloud.
  EXPECT_EQ(lastToast(), "Enter Electrician Phone number");
  EXPECT_TRUE(cloud().requests("verifyElectrician").empty());

  // A stale place id, which the verify reply must replace with the fixture's place.
  defaults().set("placeUid", "left over");
  ASSERT_TRUE(type("f1", "9123456780"));
  ASSERT_TRUE(tap("Generate OTP"));
  settle();
  auto otp = visible<OtpVerificationViewController>();
  ASSERT_TRUE(otp) << screenText();
  // The four digits shown are the one-time password, which is kept in the keychain and never
  // written to the defaults.
  EXPECT_EQ(otp->shownDigits(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(viewType(), "verify");
  EXPECT_TRUE(isUuidText(defaults().stringIfPresent("PlaceAuthUID").value_or("")));
  EXPECT_EQ(defaults().stringIfPresent("placeUid"), placeUid);
  EXPECT_EQ(defaults().stringIfPresent("otp.firstName"), "Ravi");
  EXPECT_EQ(defaults().stringIfPresent("otp.phoneNUmber"), "9123456780");
  EXPECT_EQ(platform::Keychain::shared().string("otp.otp"), "1234");
  EXPECT_FALSE(defaults().stringIfPresent("otp.otp"));
}

TEST_F(InstallerAccessTest, LaunchOpensTheStepOfTheFlow) {
  authorise(std::nullopt, "12");  // too short to replace the stored code
  // The keychain's code is the one the password screen must show on launch, not the "12" given to
  // the cloud.
  platform::Keychain::shared().set("otp.otp", "5678");
  struct Case {
    const char* viewType;
    const char* kind;
  } cases[] = {{"electrician", "ElectricianVerifyViewController"},
               {"verify", "OtpVerificationViewController"},
               {"configuration", "ConfigurationViewController"}};
  for (const auto& c : cases) {
    // Installs into the window the first screen the launch would pick for that step.
    ASSERT_TRUE(FirstScreen::forViewType(c.viewType).install(window()));
    auto screen = visibleScreen();
    ASSERT_TRUE(screen);
    EXPECT_STREQ(screen->kind(), c.kind);
    EXPECT_EQ(viewType(), c.viewType);  // each screen records its own step as it loads
    if (auto otp = std::dynamic_pointer_cast<OtpVerificationViewController>(screen)) {
      EXPECT_EQ(otp->shownDigits(), (std::vector<std::string>{"5", "6", "7", "8"}));
    }
    drain();
    // The shared agent may be polling after a screen loads; stopping its timer keeps each case's
    // polls out of the next.
    ElectricianConfigAgent::shared().stopStatusTimer();
  }
}

TEST_F(InstallerAccessTest, PasswordScreenWaitsForTheInstallerThenGrantsAccess) {
  authorise(std::nullopt, "4821");
  // The user's first and last names appear joined without a space in the granted-access text.
  PlaceAuthConfig config;
  config.userDet = std::make_shared<User>();
  config.userDet->firstName = "Ravi";
  config.userDet->lastName = "Kumar";
  show(std::make_shared<platform::ui::ViewController>());
  auto otp = OtpVerificationViewController::open(*visibleScreen(), config, {"4", "8", "2", "1"}, {});
  ASSERT_TRUE(otp);
  settle();
  EXPECT_TRUE(hasUsageEvent("Config_VerifyElectrician"));
  const size_t atLoad = cloud().requests("/placeAuth/configStatus/").size();
  EXPECT_EQ(atLoad, 1u);  // the screen's own request

  // A new code and status 4 keep the screen and change the digits.
  otp->didReceiveConfigStatus(Json{{"status", 4}, {"otp", "9071"}});
  EXPECT_EQ(otp->shownDigits(), (std::vector<std::string>{"9", "0", "7", "1"}));
  EXPECT_TRUE(visible<OtpVerificationViewController>());

  runFor(1.8);  // 2.8 s since it appeared
  drain();
  // The first tick of the three-second timer has not come yet, so only the load's request exists.
  EXPECT_EQ(cloud().requests("/placeAuth/configStatus/").size(), atLoad);
  setStatus(2);
  // The cloud's authorisation loses its place id, so the status reply that grants access names no
  // place.
  cloud().withData([&](sim::CloudData& data) {
    data.placeAuths[authUid].erase("placeUid");
    return 0;
  });
  // Half a second more passes the 3 s tick, whose poll returns status 2 and opens the
  // granted-access screen.
  settle(0.5);
  auto granted = visible<AccesGrantedViewController>();
  ASSERT_TRUE(granted) << screenText();
  EXPECT_FALSE(defaults().stringIfPresent("placeUid"));  // the reply named no place
  ASSERT_TRUE(expect("You have successfully granted access to RaviKumar"));
  // Granting access stops and clears the agent's timer, so seven more seconds add no poll.
  EXPECT_FALSE(ElectricianConfigAgent::shared().timer);
  const size_t polled = cloud().requests("/placeAuth/configStatus/").size();
  settle(7);
  EXPECT_EQ(cloud().requests("/placeAuth/configStatus/").size(), polled);
  ASSERT_TRUE(tap("Proceed"));
  EXPECT_TRUE(visible<ConfigurationViewController>());
}

TEST_F(InstallerAccessTest, GoingHomeFromThePasswordScreenKeepsTheStep) {
  authorise(std::nullopt);
  ASSERT_TRUE(launchAt<OtpVerificationViewController>("verify"));
  defaults().set("profilePic.user", "picture");
  // Leaving for home marks the configuration as in progress and drops the stored profile picture.
  ASSERT_TRUE(tap("Go to Home"));
  EXPECT_TRUE(defaults().boolean("config.process"));
  EXPECT_FALSE(defaults().stringIfPresent("profilePic.user"));
  // The home tab's zone screen, in view with the flag already set, now
  // follows the configuration in place of the password screen.
  EXPECT_TRUE(std::dynamic_pointer_cast<ZoneViewController>(ElectricianConfigAgent::shared().delegate.lock()));
}

}  // namespace
}  // namespace installer_test
