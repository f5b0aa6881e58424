// The one-time-password screen: its digit fields, count-down, verification
// and what follows it.
#include <gtest/gtest.h>

#include "AccountHarness.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "utilities/SelectionAlertManager.hpp"

namespace account_test {
namespace {

// The tests below share two steps: opening the code screen on a plain host screen, and filling its
// four digit fields.
class OtpVerificationTest : public AccountHarness {
 protected:
  std::shared_ptr<VerifyOTpViewController> showOtp(std::optional<std::string> uuid, bool forgot = false,
                                                   std::optional<std::string> mobile = std::string(kMobile),
                                                   std::optional<std::string> email = std::string("asha@gmail.com")) {
    auto navigation = show(std::make_shared<platform::ui::ViewController>());
    // Opens the screen over the host's top screen with the given number, address, user and reset
    // flag. The default number and address are the ones the description test expects.
    auto otp = VerifyOTpViewController::open(*navigation->topViewController(), mobile, email, uuid, forgot);
    drain();  // the details reach the screen on the main queue
    return otp;
  }
  void typeDigits(VerifyOTpViewController& otp, const std::string& digits) {
    // Types one character into each of the four fields in turn, so `digits` must hold at least
    // four characters.
    for (size_t i = 0; i < 4; ++i) otp.numberFields[i].lock()->typeText(digits.substr(i, 1));
  }
};

// Each runFor(1) advances one firing of the count-down. The label shows 29 after the first firing
// and 00 after the thirtieth. Only the thirty-first hides the label, shows Resend, stops the timer
// and leaves counter at 30.
TEST_F(OtpVerificationTest, CountdownFrom29To00ThenResend) {
  auto otp = showOtp("u-1");
  auto seconds = otp->resendOtpLabel.lock();
  auto resend = otp->resentOTPButton.lock();
  EXPECT_TRUE(resend->isHidden());
  runFor(1);
  EXPECT_EQ(seconds->text(), "29");
  runFor(20);
  EXPECT_EQ(seconds->text(), "09");
  runFor(9);
  EXPECT_EQ(seconds->text(), "00");
  EXPECT_TRUE(resend->isHidden());
  runFor(1);  // the 31st firing
  EXPECT_FALSE(resend->isHidden());
  EXPECT_TRUE(seconds->isHidden());
  EXPECT_FALSE(otp->hasTimer());
  EXPECT_EQ(otp->counter, 30);
}

TEST_F(OtpVerificationTest, DescriptionMasksTheAddress) {
  auto otp = showOtp("u-1");
  // The number shows only its last four digits, and the address shows in its maskEmail form.
  EXPECT_EQ(otp->decpLabel.lock()->text(),
            "Enter the OTP sent to your number ending with *******3210 or to your email id ash******.com");
  // No "@" in the address: an empty mask, and the screen carries on.
  auto odd = showOtp("u-1", false, std::string(kMobile), std::string("not-an-address"));
  EXPECT_EQ(odd->decpLabel.lock()->text(),
            "Enter the OTP sent to your number ending with *******3210 or to your email id ");
  auto shortNumber = showOtp("u-1", false, std::string("987654321"));
  // A nine-digit number gets the plain wording, with neither the number nor the address in it.
  EXPECT_EQ(shortNumber->decpLabel.lock()->text(), "Enter the OTP sent to your mobile number");
}

TEST_F(OtpVerificationTest, DigitFieldsMoveTheFocusBothWays) {
  auto otp = showOtp("u-1");
  auto field = [&](size_t i) { return otp->numberFields[i].lock(); };
  EXPECT_TRUE(field(0)->isFirstResponder());
  EXPECT_FALSE(field(0)->insertText("12"));  // never two characters
  // Filling all four fields moves the focus off the last one and brings Submit to full opacity.
  typeDigits(*otp, "1234");
  EXPECT_EQ(field(3)->text(), "4");
  EXPECT_FALSE(field(3)->isFirstResponder());
  EXPECT_EQ(otp->submitButton.lock()->alpha(), 1.0);

  field(3)->becomeFirstResponder();  // tapping into a filled field empties it
  EXPECT_EQ(field(3)->text(), "");
  field(3)->setText("4");
  field(3)->deleteBackward();  // a filled fourth field is emptied
  EXPECT_EQ(field(3)->text(), "");
  field(3)->deleteBackward();  // an empty one moves back and empties the third
  EXPECT_TRUE(field(2)->isFirstResponder());
  EXPECT_EQ(field(2)->text(), "");
  // Backspace in the first field has nowhere to move back to, so the focus stays there.
  field(0)->becomeFirstResponder();
  field(0)->deleteBackward();
  EXPECT_TRUE(field(0)->isFirstResponder());
}

TEST_F(OtpVerificationTest, VerificationRepliesAndTheSignInAfterIt) {
  // Puts an unverified user in the cloud and its number and password digest in the keychain, for
  // the sign-in that follows the verification.
  const std::string uuid = cloud().addUnverifiedUser(kMobile, sha512(kPassword), "Asha", "asha@gmail.com");
  platform::Keychain::shared().set("UserName", kMobile);
  platform::Keychain::shared().set("Password", sha512(kPassword));
  auto otp = showOtp(uuid);

  otp->handleVerifyResponse(platform::Json{{"code", 200}});  // the number, not the text
  EXPECT_EQ(lastToast(), "Failed, try again");

  typeDigits(*otp, "9999");
  otp->verifyOtp();
  drain();
  EXPECT_EQ(lastToast(), "Failed, try again");  // the cloud refuses with its own code

  // The cloud's current code succeeds: a success alert and a usage event appear, and the screen
  // waits for OK before moving on.
  typeDigits(*otp, cloud().oneTimePassword());
  otp->verifyOtp();
  drain();
  EXPECT_EQ(customAlertText(), "You have successfully verified your OTP");
  EXPECT_TRUE(hasUsageEvent("verified_otp"));
  otp->didTapOnAlertAction();
  drain();
  // A verified user without a place: the home-name screen as the window's root.
  EXPECT_TRUE(visible<HomeNameViewController>());
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "homeName");
}

TEST_F(OtpVerificationTest, ResendRestartsTheCountdown) {
  const std::string uuid = cloud().addUnverifiedUser(kMobile, sha512(kPassword));
  auto otp = showOtp(uuid);
  // Thirty-one firings end the count-down, as in the count-down test, so there is no timer when
  // Resend is tapped.
  runFor(31);
  EXPECT_FALSE(otp->hasTimer());
  otp->resendOtp();
  drain();
  EXPECT_EQ(lastToast(), "Success");
  EXPECT_TRUE(hasUsageEvent("resend_otp"));
  EXPECT_TRUE(otp->hasTimer());

  // A refused resend shows the cloud's own message; with no digits typed, Submit stays at half
  // opacity.
  otp->handleResendResponse(platform::Json{{"code", "400"}, {"message", "Too many codes"}});
  EXPECT_EQ(lastToast(), "Too many codes");
  EXPECT_EQ(otp->submitButton.lock()->alpha(), 0.5);
}

TEST_F(OtpVerificationTest, InTheResetFlowOkOpensTheNewPasswordScreen) {
  // In the reset flow, the OK tap alone opens the next screen. That screen receives the user the
  // code screen was given and covers the whole screen.
  auto otp = showOtp("u-7", true);
  otp->didTapOnAlertAction();
  drain();
  auto next = visible<SetNewPasswordViewController>();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->uuid(), "u-7");
  EXPECT_EQ(next->modalPresentationStyle, platform::ui::ModalPresentationStyle::OverFullScreen);
}

}  // namespace
}  // namespace account_test
