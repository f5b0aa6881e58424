#pragma once
// The sign-in screen: a mobile number (the user name) and a password, checked
// while typed; the credentials go to the keychain (the password only as its
// SHA-512 digest) and the cloud is asked for the user, whose reply the
// sign-in reply handling routes. Scene "LoginViewController", shown inside a
// navigation controller whose bar it hides. Main thread only.
//
// The login button is dimmed each time the screen appears and usable only
// while the last accepted keystroke left both fields valid. One sign-in at a
// time: a tap while one is under way (its overlay up until the next screen
// opens or it ends here) does nothing.
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ViewController.hpp"

struct User;

class LoginViewController : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "LoginViewController";
  static constexpr size_t kLongestPassword = 30;  // characters
  static std::shared_ptr<LoginViewController> instantiate();
  // A new sign-in screen in a new navigation controller as the window's root
  // (the first tab selected when `from` sits in a tab bar). False when the
  // scene or the window is missing.
  static bool showAsRoot(platform::ui::ViewController& from);
  // For a start that finds the user signed in but the place missing from the
  // cache: a new sign-in screen as the window's root with the stored user
  // name filled in; with the password digest stored and a network, the user
  // is asked for again with the stored credentials and the reply routed as a
  // sign-in's, which stores the place again and opens the home. Without
  // them, or when the cloud refuses, the screen stays for the person to sign
  // in. False when the scene or the window is missing.
  static bool openToSignInAgain(const std::string& userName, bool passwordStored);
  // For stored data that cannot be opened, nor set aside, which would show
  // every screen empty (a start that finds it so, a sign-in or a new home
  // whose place the cache could not take): the progress overlay hidden,
  // openToSignInAgain with `userName` (the stored one by default) without
  // asking the cloud, and the alert of presentSavedDataUnusable over it.
  // False, showing nothing, when the scene or the window is missing.
  static bool openOverUnusableSavedData(const std::optional<std::string>& userName = std::nullopt);
  // The alert "Failed to initialize the application's saved data" with one
  // "OK" button, presented by `screen` without animation.
  static void presentSavedDataUnusable(platform::ui::ViewController& screen);
  // While a sign-out's mark stands that cannot be finished
  // (SignInAttempt::heldBySignOut), which holds every sign-in back: the
  // alert `title` ("Login failed", or "Registration failed" for a
  // registration held before it is sent) with the held sign-out's message
  // (local_data::kSignOutHeldMessage) and one "OK" button, presented by
  // `screen`. The next login or registration tries to finish the sign-out
  // first.
  static constexpr const char* kSignInHeldTitle = "Login failed";
  static constexpr const char* kRegistrationHeldTitle = "Registration failed";
  static void presentSignInHeld(platform::ui::ViewController& screen, const char* title = kSignInHeldTitle);
  const char* kind() const override { return "LoginViewController"; }

  std::weak_ptr<platform::ui::FloatingLabelTextField> userNameTextField, passwordTextField;
  std::weak_ptr<platform::ui::Button> showPaswrdButton, loginButton, registrationButton, forgotPasswordButton;
  std::weak_ptr<platform::ui::Label> userNameErrorLabel, passwordErrorLabel;
  // The height of the scrolling content, set when the view is loaded.
  std::weak_ptr<platform::ui::LayoutConstraint> verticalScrollContentConstraint;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::Default;
  }

  bool validateMobileNumber(const std::string& text);
  bool validatePassword(const std::string& text);
  bool isFormValid(const std::string& text, platform::ui::TextField& field);
  void togglePasswordVisibility();
  void login();
  void registerAction();
  void forgotPasswordAction();
  void handleLoginResponse(const CloudReply& reply, const User& sent);

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void touchesBegan(platform::ui::Point) override;

 private:
  void showError(const std::weak_ptr<platform::ui::Label>& label, const char* text);
  // Sends the sign-in of `userName` with the credentials stored in the
  // keychain, with the progress shown, unless one is under way; its reply is
  // routed as handleLoginResponse routes one.
  void requestSignIn(const std::string& userName);
};
