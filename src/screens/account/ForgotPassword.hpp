#pragma once
// The first step of a password reset: the registered mobile number goes to
// the cloud; when the cloud accepts it the phone forgets its local sign-in
// data and the one-time-password screen opens in reset mode. Scene
// "ForgotPassword"; the sign-in and profile screens push it. Main thread only.
#include <memory>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

struct User;
class VerifyOTpViewController;

class ForgotPassword : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ForgotPassword";
  // What the reset says when its sign-out stored nothing (the reset goes no
  // further; a sign-out's mark that cannot be finished says its own message,
  // local_data::kSignOutHeldMessage), and over the code's screen when the
  // sign-out signed the person out but could not remove all it must
  // (local_data::kSignOutUnfinishedMessage).
  static constexpr const char* kResetFailedTitle = "Password reset failed";
  static constexpr const char* kResetNotStoredMessage =
      "This phone could not store or remove data, so the password cannot be reset. Make sure it has free storage, "
      "then try again.";
  static constexpr const char* kSignOutUnfinishedTitle = "Password reset";
  // Pushed without animation on the opener's navigation, full screen;
  // `fromEditProfile` when the profile screen opens it.
  static std::shared_ptr<ForgotPassword> open(platform::ui::ViewController& opener, bool fromEditProfile);
  const char* kind() const override { return "ForgotPassword"; }

  std::weak_ptr<platform::ui::FloatingLabelTextField> userNameTextField;
  std::weak_ptr<platform::ui::Button> loginButton;
  std::weak_ptr<platform::ui::Label> numberErrorLabel;

  // Opened from the profile screen.
  bool openedFromEditProfile() const { return isFromEditProfile; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void loginBtnAction();
  void requestPasswordReset();
  void handleForgotPasswordResponse(const CloudReply& reply);
  void didTapOnBackButton();

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void touchesBegan(platform::ui::Point) override;

 private:
  void signOutThenVerify(const platform::Json& entity);
  // An alert with `title`, `message` and "OK", presented by `screen`.
  static void presentOk(platform::ui::ViewController& screen, const char* title, const char* message);
  std::shared_ptr<VerifyOTpViewController> showOtpScreen(const User& user);
  static std::shared_ptr<ForgotPassword> instantiate();

  bool isFromEditProfile = false;
};
