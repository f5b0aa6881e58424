#pragma once
// The one-time-password screen: four one-character fields, verify, and a new
// code after a 30-second count-down. Registration, the forgotten-password
// flow and the sign-in of an unverified account open it. After a verified
// code it signs in again with the stored credentials (the after-OTP road of
// the sign-in reply handling) or, in the forgotten-password flow, opens the
// new-password screen. Scene "VerifyOTpViewController". Main thread only.
//
// Count-down (a repeating 1 s timer on the main run loop, `updateResend`):
//   counter 30 -> 29 ... 0   labels shown with "29" ... "00", resend hidden
//   counter 0 at a firing    counter back to 30, labels hidden, resend shown, timer dropped
// startResendTimer starts it when no timer is held (set-up, a successful resend).
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "screens/account/RegistrationTextField.hpp"
#include "screens/account/SignInReplyHandler.hpp"
#include "utilities/AlertDelegate.hpp"

class VerifyOTpViewController : public platform::ui::ViewController,
                                public platform::ui::TextFieldDelegate,
                                public RegistrationTextFieldDelegate,
                                public AlertDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "VerifyOTpViewController";
  static constexpr int kCountdownSeconds = 30;
  // The code sent to `mobile` (and `email`) for the user `userUuid`, pushed
  // full screen on the opener's navigation; `forgotPassword` when the code
  // leads to a new password rather than to the sign-in.
  static std::shared_ptr<VerifyOTpViewController> open(platform::ui::ViewController& opener,
                                                       std::optional<std::string> mobile,
                                                       std::optional<std::string> email,
                                                       std::optional<std::string> userUuid, bool forgotPassword);
  const char* kind() const override { return "VerifyOTpViewController"; }

  std::array<std::weak_ptr<RegistrationTextField>, 4> numberFields;
  std::weak_ptr<platform::ui::Button> submitButton, backButton, resentOTPButton;
  std::weak_ptr<platform::ui::Label> resendOtpLabel, resendOtpTextLabel, decpLabel;
  // The height of the content, set when the view is loaded.
  std::weak_ptr<platform::ui::LayoutConstraint> bottomCnstrnt;

  int counter = kCountdownSeconds;

  // What it was opened with (the mobile number only with an email and when
  // it has ten characters).
  const std::optional<std::string>& emailId() const { return emailId_; }
  const std::optional<std::string>& mobileNumber() const { return mobileNumber_; }
  const std::optional<std::string>& uuid() const { return uuid_; }
  const std::optional<bool>& fromForgotPassword() const { return fromForgotPassword_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void startResendTimer();
  void updateResend();
  void verifyOtp();
  void resendOtp();
  void handleVerifyResponse(const CloudReply& reply);
  void handleResendResponse(const CloudReply& reply);
  void handleLoginResponse(const CloudReply& reply, const User& sent);
  void continueAfterVerification();
  void clearDigits();
  bool hasTimer() const { return timer_ != nullptr; }

  // Text fields.
  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidDeleteBackward(RegistrationTextField& field) override;
  void didTapOnAlertAction() override { continueAfterVerification(); }
  void didTapOnAlertErrorAction() override { clearDigits(); }

 private:
  // Stores the details on the main queue, later; the screen is held weakly.
  void setOtpDetails(std::optional<std::string> mobile, std::optional<std::string> email,
                     std::optional<std::string> userUuid, std::optional<bool> forgotPassword);
  int indexOf(const platform::ui::TextField& field) const;
  void moveToNextField(platform::ui::TextField& field);
  void updateSubmitButton(platform::ui::TextField& field);
  void showVerifyResult();
  // The description of where the code went, when the mobile number is known.
  void describeDestination();
  void styleDigitField(platform::ui::TextField& field, bool blue);

  std::shared_ptr<platform::Timer> timer_;
  static std::shared_ptr<VerifyOTpViewController> instantiate();

  std::optional<std::string> emailId_, mobileNumber_, uuid_;
  std::optional<bool> fromForgotPassword_ = false;
};
