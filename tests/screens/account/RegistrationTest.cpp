// Registration: the field checks, the terms, and the road to verification.
#include <gtest/gtest.h>

#include "AccountHarness.hpp"
#include "platform/ui/Image.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/account/AccountRules.hpp"

namespace account_test {
namespace {

// Fixture with helpers that show a fresh registration screen and read a button's current image
// name, which is empty when the button has no image.
class RegistrationTest : public AccountHarness {
 protected:
  std::shared_ptr<NewRegistrationViewController> showRegistration() {
    auto registration = NewRegistrationViewController::instantiate();
    show(registration);
    return registration;
  }
  static std::string imageOf(const std::weak_ptr<platform::ui::Button>& button) {
    auto image = button.lock()->currentImage();
    return image ? image->name() : "";
  }
  // The confirmation tick is drawn as confirmPasswordButton's image, so its name shows whether the
  // two passwords match.
  static std::string tickImage(NewRegistrationViewController& screen) { return imageOf(screen.confirmPasswordButton); }
};

TEST_F(RegistrationTest, TypingFilters) {
  auto screen = showRegistration();
  auto mobile = screen->phoneNumberTextField.lock();
  // The eleventh digit is refused and ten remain; letters, space, plus and dot are refused
  // outright.
  mobile->typeText("98765432101");
  EXPECT_EQ(mobile->text(), "9876543210");
  mobile->setText("98765");
  for (const char* refused : {"a", " ", "+", "."}) EXPECT_FALSE(mobile->insertText(refused)) << refused;

  auto password = screen->passwordTextField.lock();
  // The sixteenth character is refused. Space, dot and parenthesis are refused but ']' is
  // accepted, so punctuation is judged character by character.
  password->typeText(std::string(16, 'a'));
  EXPECT_EQ(password->text(), std::string(15, 'a'));  // at most 15 here
  password->setText("abc");
  for (const char* refused : {" ", ".", "("}) EXPECT_FALSE(password->insertText(refused)) << refused;
  EXPECT_TRUE(password->insertText("]"));

  // The four-byte UTF-8 sequence is one emoji; the name, email and confirmation fields all refuse
  // it.
  for (auto slot : {screen->userNameTextField, screen->emaiTextFeild, screen->confirmPasswordTextField})
    EXPECT_FALSE(slot.lock()->insertText("\xF0\x9F\x98\x80"));  // no emoji anywhere
}

TEST_F(RegistrationTest, TheRegisterButtonWaitsForEveryCheckAndTheTerms) {
  auto screen = showRegistration();
  auto button = screen->registrationButton.lock();
  fillRegistration(*screen, "Asha", "asha@example.com", "9876543210", "abcdefg1", "abcdefg1");
  // Valid fields alone leave the button at alpha 0.5; it reaches 1.0 only with the terms box
  // ticked, and unticking dims it again.
  EXPECT_EQ(button->alpha(), 0.5);
  screen->termsAndCoditionAction();
  EXPECT_EQ(button->alpha(), 1.0);
  EXPECT_EQ(imageOf(screen->termsAndConditionsButton), "checkbox");
  screen->termsAndCoditionAction();
  EXPECT_EQ(button->alpha(), 0.5);

  // Each case breaks one field while the others stay valid; label is a pointer to member, so the
  // loop reads the error label of the field that was broken.
  struct Case {
    const char* email;
    const char* mobile;
    const char* password;
    std::weak_ptr<platform::ui::Label> NewRegistrationViewController::*label;
    const char* message;
  };
  const Case failing[] = {
      {"asha@example.c", "9876543210", "abcdefg1", &NewRegistrationViewController::emaiErrorLabel, "Enter valid email"},
      {"asha@example.com", "5000000000", "abcdefg1", &NewRegistrationViewController::phoneNumberErrorLabel,
       "Enter valid mobile number"},
      {"asha@example.com", "9876543210", "abcdefgh", &NewRegistrationViewController::passwordErrorLabel,
       kPasswordRuleText},
  };
  // A third toggle turns the terms back on, so a dim button in the loop can only come from the
  // failing field.
  screen->termsAndCoditionAction();
  for (const auto& c : failing) {
    fillRegistration(*screen, "Asha", c.email, c.mobile, c.password, c.password);
    EXPECT_EQ(((*screen).*(c.label)).lock()->text(), c.message);
    EXPECT_EQ(button->alpha(), 0.5) << c.message;
  }
}

TEST_F(RegistrationTest, ConfirmationTickAndMismatch) {
  auto screen = showRegistration();
  screen->passwordTextField.lock()->setText("abcdefg1");
  auto confirmation = screen->confirmPasswordTextField.lock();
  // Matching text shows the green tick; one deletion turns it red, an emptied field stays red, and
  // ending editing with the field empty hides the tick.
  confirmation->typeText("abcdefg1");
  EXPECT_EQ(tickImage(*screen), "green_tick");
  confirmation->deleteBackward();
  EXPECT_EQ(tickImage(*screen), "red_check");
  while (!confirmation->text().empty()) confirmation->deleteBackward();
  EXPECT_EQ(tickImage(*screen), "red_check");
  screen->textFieldDidEndEditing(*confirmation);
  EXPECT_TRUE(screen->confirmPasswordButton.lock()->isHidden());

  // An empty confirmation stops registerAction with "Password mismatch" before any request is
  // sent.
  fillRegistration(*screen, "Asha", "asha@example.com", "9876543210", "abcdefg1", "");
  screen->registerAction();
  EXPECT_EQ(screen->confirmPasswordErrorLabel.lock()->text(), "Password mismatch");
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(RegistrationTest, ARegisteredUserGoesToVerificationWithCredentialsInTheKeychainOnly) {
  auto screen = showRegistration();
  fillRegistration(*screen, "Asha", "asha@example.com", "9876543210", "abcdefg1", "abcdefg1");
  // Without the terms, registerAction only shows the toast; after agreeing, drain lets the request
  // and the move to verification finish.
  screen->registerAction();
  EXPECT_EQ(lastToast(), "Please agree for privacy policy");
  screen->termsAndCoditionAction();
  screen->registerAction();
  drain();
  auto otp = visible<VerifyOTpViewController>();
  ASSERT_TRUE(otp);
  EXPECT_EQ(otp->mobileNumber(), "9876543210");
  EXPECT_TRUE(otp->uuid().has_value());
  // Credentials are kept only in the keychain, with the password stored as its SHA-512 digest; the
  // defaults hold only the name.
  EXPECT_EQ(keychain("UserName"), "9876543210");
  EXPECT_EQ(keychain("Password"), sha512("abcdefg1"));
  EXPECT_FALSE(defaults().contains("UserName"));
  EXPECT_FALSE(defaults().contains("Password"));
  EXPECT_EQ(defaults().stringIfPresent("Name"), "Asha");
  auto posted = cloud().requests("/user/register");
  ASSERT_EQ(posted.size(), 1u);
  // The posted body carries the same digest rather than the plain password, along with the number
  // and an empty security answer.
  auto body = platform::parseJson(posted[0].body);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["password"], sha512("abcdefg1"));
  EXPECT_EQ((*body)["contactNumber"], "9876543210");
  EXPECT_EQ((*body)["securityAnswer"], "");

  // The same number again: the cloud's refusal text.
  auto again = showRegistration();
  // Registering the same number a second time shows the cloud's refusal text as a toast.
  fillRegistration(*again, "Asha", "asha@example.com", "9876543210", "abcdefg1", "abcdefg1");
  again->termsAndCoditionAction();
  again->registerAction();
  drain();
  EXPECT_EQ(lastToast(), "User already exists");
}

}  // namespace
}  // namespace account_test
