// Both reset screens: the number that starts a reset and the new password.
#include <gtest/gtest.h>

#include <future>

#include "AccountHarness.hpp"
#include "platform/StoreJournal.hpp"
#include "support/RefusingRenames.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/account/AccountRules.hpp"

namespace account_test {
namespace {

// Adds nothing to the harness; each test sets up its own cloud user and screens.
class PasswordResetTest : public AccountHarness {};

TEST_F(PasswordResetTest, TheNumberFieldAndItsButton) {
  auto host = std::make_shared<platform::ui::ViewController>();
  show(host);
  // Opened with the flag false; the profile-started test below passes it as true.
  auto forgot = ForgotPassword::open(*host, false);
  ASSERT_TRUE(forgot);
  auto field = forgot->userNameTextField.lock();
  auto submit = forgot->loginButton.lock();
  // Nine digits keep the button at half opacity. The button follows the length of the text
  // proposed, so even a refused tenth character lights it.
  field->typeText("987654321");
  EXPECT_EQ(submit->alpha(), 0.5);
  EXPECT_FALSE(field->insertText("a"));  // refused, yet ten characters were proposed
  EXPECT_EQ(submit->alpha(), 1.0);
  // The tenth digit is taken and an eleventh refused, so the field stops at ten.
  EXPECT_TRUE(field->insertText("0"));
  EXPECT_FALSE(field->insertText("1"));
  EXPECT_EQ(field->text(), "9876543210");

  // An empty number is answered with the Invalid alert.
  field->setText("");
  forgot->loginBtnAction();
  auto shown = alert();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title(), "Invalid");
  EXPECT_EQ(shown->message, "Please Enter Phone number");
}

// One screen tries two numbers. An unknown number is refused and changes nothing; then the
// homeowner's number signs the session out before the code screen opens.
TEST_F(PasswordResetTest, AnAcceptedNumberClearsTheSessionAndOpensResetVerification) {
  const std::string uuid = addHomeowner();
  platform::Keychain::shared().set("UserName", kMobile);
  platform::Keychain::shared().set("Password", sha512(kPassword));
  defaults().set("view.type", "zone");
  defaults().set("profilePic.user", "picture");
  defaults().set("config.macAddress", "AA:BB:CC:DD:EE:FF");
  auto login = LoginViewController::instantiate();
  show(login);
  login->forgotPasswordAction();
  auto forgot = visible<ForgotPassword>();
  ASSERT_TRUE(forgot);
  forgot->userNameTextField.lock()->typeText("9999999999");
  forgot->loginBtnAction();
  drain();
  EXPECT_EQ(lastToast(), "User not found");
  EXPECT_TRUE(hasUsageEvent("setnew_password"));
  EXPECT_EQ(keychain("UserName"), kMobile);  // untouched by a refused reset

  // The gateway flag is set first, so the test can see the accepted reset clear it.
  ConnectivityManager::shared().wifiManager.isGWConncted = true;
  forgot->userNameTextField.lock()->setText(kMobile);
  forgot->loginBtnAction();
  drain();
  EXPECT_FALSE(ConnectivityManager::shared().wifiManager.isGWConncted);  // the roads stop before the wipe
  auto otp = visible<VerifyOTpViewController>();
  ASSERT_TRUE(otp);
  // The code screen gets the homeowner's user id and is marked as part of a reset.
  EXPECT_EQ(otp->uuid(), uuid);
  EXPECT_EQ(otp->fromForgotPassword(), true);
  EXPECT_FALSE(keychain("UserName"));
  EXPECT_FALSE(keychain("Password"));
  // The view type is left present but empty, while the picture and gateway address keys are
  // removed outright.
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "");
  EXPECT_FALSE(defaults().boolean("isGatewayExist"));
  EXPECT_FALSE(defaults().contains("profilePic.user"));
  EXPECT_FALSE(defaults().contains("config.macAddress"));
}

// The accepted reset signs the person out before its code's screen opens;
// the request's overlay covers the screen until then, so no second Submit
// can start a second reset meanwhile.
TEST_F(PasswordResetTest, TheOverlayStaysUntilTheResetsSignOutEnds) {
  // The homeowner is in the cloud, so the reset is accepted and its sign-out begins.
  addHomeowner();
  auto login = LoginViewController::instantiate();
  show(login);
  login->forgotPasswordAction();
  auto forgot = visible<ForgotPassword>();
  ASSERT_TRUE(forgot);
  // The cache queue held busy: the sign-out's rows wait behind its work.
  std::promise<void> release;
  // A block that waits on the shared future occupies the cache queue until `release` is set, which
  // holds the sign-out back.
  CacheManager::shared().cacheDispatchQueue().async([held = release.get_future().share()] { held.wait(); });
  forgot->userNameTextField.lock()->typeText(kMobile);
  forgot->loginBtnAction();
  // Waits only for the sign-out to start, not to finish.
  ASSERT_TRUE(razad_test::runUntil([] { return local_data::signOutUnderway(); }, "the reset's sign-out begun"));
  // The main queue's work queued with the reply's handling (the overlay's
  // among it) has run once a block queued after it has: the overlay stays.
  bool turned = false;
  platform::DispatchQueue::main().async([&turned] { turned = true; });
  ASSERT_TRUE(razad_test::runUntil([&] { return turned; }, "the main queue's turn"));
  // The render still shows the overlay and no code-screen text, so the overlay waits on the
  // sign-out, not just on the reply.
  const auto seen = platform::ui::Renderer::render();
  EXPECT_TRUE(seen.blockedByOverlay);
  EXPECT_EQ(seen.text.find("Enter the OTP"), std::string::npos) << seen.text;

  // Freeing the cache queue lets the sign-out end; then the code screen opens and the overlay
  // goes.
  release.set_value();
  ASSERT_TRUE(razad_test::runUntil([&] { return visible<VerifyOTpViewController>() != nullptr; }, "the code's screen"));
  drain();
  EXPECT_FALSE(platform::ui::Renderer::render().blockedByOverlay);
}

// A reset whose sign-out can store nothing (the settings journal refused):
// the person is told why, on the reset's screen, and stays signed in; no
// code's screen opens.
TEST_F(PasswordResetTest, AResetWhoseSignOutStoresNothingSaysWhy) {
  // No password is stored here: the keychain's user name alone shows at the end that the person is
  // still signed in.
  addHomeowner();
  platform::Keychain::shared().set("UserName", kMobile);
  auto login = LoginViewController::instantiate();
  show(login);
  login->forgotPasswordAction();
  auto forgot = visible<ForgotPassword>();
  ASSERT_TRUE(forgot);
  forgot->userNameTextField.lock()->typeText(kMobile);
  {
    // Renames of the store journal are refused only inside this block. The sign-out fails while
    // the block lives, and the drain below runs with renames allowed again.
    razad_test::RefusingRenames refused(platform::kStoreJournalName);
    forgot->loginBtnAction();
    ASSERT_TRUE(razad_test::runUntil([this] { return alert() != nullptr; }, "what the reset says"));
  }
  drain();
  EXPECT_EQ(alert()->title(), ForgotPassword::kResetFailedTitle);
  EXPECT_EQ(alert()->message, ForgotPassword::kResetNotStoredMessage);
  ASSERT_TRUE(forgot->navigationController());
  EXPECT_EQ(forgot->navigationController()->topViewController(), forgot) << "the reset's screen stays";
  // The user name survives, so the refused sign-out removed nothing.
  EXPECT_EQ(keychain("UserName"), kMobile);
}

// What Back does on a profile-started reset depends on the view type. With one set, it pops; with
// it empty, the sign-in screen replaces the whole navigation.
TEST_F(PasswordResetTest, BackFromAProfileStartedResetLandsOnTheSignIn) {
  auto profile = std::make_shared<platform::ui::ViewController>();
  auto navigation = show(profile);
  auto forgot = ForgotPassword::open(*profile, true);
  ASSERT_TRUE(forgot);
  defaults().set("view.type", "zone");
  forgot->didTapOnBackButton();
  EXPECT_EQ(visibleScreen(), profile);  // before a reset: back pops

  // The reset screen is pushed again because the first Back popped it off.
  navigation->pushViewController(forgot, false);
  defaults().set("view.type", "");
  forgot->didTapOnBackButton();
  EXPECT_TRUE(visible<LoginViewController>());
  EXPECT_NE(window().rootViewController(), navigation);
}

TEST_F(PasswordResetTest, NewPasswordRulesAndTheResetRequest) {
  const std::string uuid = addHomeowner();
  auto navigation = show(std::make_shared<platform::ui::ViewController>());
  auto otp = VerifyOTpViewController::open(*navigation->topViewController(), std::nullopt, std::nullopt, std::nullopt,
                                           false);
  auto screen = SetNewPasswordViewController::open(*otp, "", "", uuid);
  drain();
  auto password = screen->passwordTextField.lock();
  auto confirmation = screen->confirmPasswordField.lock();
  auto button = screen->setNewpasswordButton.lock();

  // Typing thirty-one characters leaves thirty, the field's limit.
  password->typeText(std::string(31, 'a'));
  EXPECT_EQ(password->text(), std::string(30, 'a'));
  password->setText("");
  // A blank, a dot and a two-byte sequence are each refused, while a closing bracket is allowed,
  // as in the rule's own cases.
  for (const char* refused : {" ", ".", "\xC3\xA9"}) EXPECT_FALSE(password->insertText(refused)) << refused;
  EXPECT_TRUE(password->insertText("]"));
  password->setText("");

  // The confirmation is typed first, so the password's typing completes the match. Without a
  // digit, the password label shows the rule text and the button stays dimmed.
  confirmation->typeText("abcdefgh");
  password->typeText("abcdefgh");  // matches, but without a digit
  EXPECT_EQ(button->alpha(), 0.5);
  EXPECT_EQ(screen->passwordErrorLabel.lock()->text(), kPasswordRuleText);
  password->setText("");
  // With the rule met and both fields equal, the button reaches full opacity.
  password->typeText("newpass12");
  confirmation->setText("");
  confirmation->typeText("newpass12");
  EXPECT_EQ(button->alpha(), 1.0);
  password->deleteBackward();  // the password changes after both matched
  EXPECT_EQ(button->alpha(), 0.5);
  EXPECT_EQ(screen->confirmPasswordErrorLabel.lock()->text(), "Password mismatch");
  // Restores the match with "newpass12" before the request.
  password->typeText("2");

  screen->didTapOnSetPasswordButton();
  drain();
  EXPECT_EQ(customAlertText(), "Password was reset successfully");
  // The request carries the user id and the SHA-512 digest of the new password, not the password
  // itself.
  auto body = platform::parseJson(cloud().requests("/user/resetPassword").at(0).body);
  EXPECT_EQ((*body)["uuid"], uuid);
  EXPECT_EQ((*body)["password"], sha512("newpass12"));
  // OK after a successful reset ends on the sign-in screen.
  screen->didTapOnAlertAction();
  drain();
  EXPECT_TRUE(visible<LoginViewController>());
}

TEST_F(PasswordResetTest, NewPasswordFailuresAndBack) {
  auto navigation = show(std::make_shared<platform::ui::ViewController>());
  auto otp = VerifyOTpViewController::open(*navigation->topViewController(), std::nullopt, std::nullopt, std::nullopt,
                                           false);
  // An unknown user id, with only the password field filled.
  auto screen = SetNewPasswordViewController::open(*otp, "", "", std::string("no-such-user"));
  screen->passwordTextField.lock()->setText("newpass12");
  screen->didTapOnSetPasswordButton();
  drain();
  // The cloud's refusal leaves the overlay up in its error state, showing the cloud's message.
  EXPECT_TRUE(overlay().visible);
  EXPECT_EQ(overlay().status, "User not found");  // the overlay's error state
  EXPECT_TRUE(hasUsageEvent("setnew_password"));
  // Back pops to the code screen that opened this one.
  screen->didTapOnBackButton();
  EXPECT_EQ(visibleScreen(), otp);
}

}  // namespace
}  // namespace account_test
