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

class ForgotPassword : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "ForgotPassword";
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
  // The reset's sign-out failed: the person stays on this screen, told so.
  void showSignOutFailed();
  void showOtpScreen(const User& user);
  static std::shared_ptr<ForgotPassword> instantiate();

  bool isFromEditProfile = false;
};
