/*
 * Runs the sign-in form. The mobile-number and password fields are filtered as they are typed,
 * their error labels are updated, and Login is enabled only when both pass. Login stores the name
 * and a SHA-512 digest of the password in the keychain, clears the token and the stored name, and
 * hands the request and its reply to SignInReplyHandler on its sign-in road. The static openers
 * make a fresh login screen the window's root inside a navigation controller: from a tab screen,
 * after a sign-out, or over saved data that cannot be used. Sign-in is refused while another is
 * under way or while an earlier sign-out still holds the phone.
 */
#include "screens/account/LoginViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "platform/Keychain.hpp"
#include "platform/Reachability.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/ForgotPassword.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "screens/account/SignInReplyHandler.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/common/WindowRoot.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/LayoutHelpers.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

std::shared_ptr<LoginViewController> LoginViewController::instantiate() {
  return instantiateScene<LoginViewController>();
}

bool LoginViewController::showAsRoot(ViewController& from) {
  auto login = instantiate();
  if (!login) return false;
  // The tab bar goes back to its first tab before the root is replaced. False means the scene
  // could not be made or could not be set as root.
  if (auto* tabs = from.tabBarController()) tabs->setSelectedIndex(0);
  return makeWindowRootInNavigation(login);
}

bool LoginViewController::openToSignInAgain(const std::string& userName, bool passwordStored) {
  auto login = instantiate();
  if (!login || !makeWindowRootInNavigation(login)) return false;
  if (auto name = login->userNameTextField.lock()) name->setText(userName);
  // The name is filled in either way. The sign-in is sent at once only when a password is stored
  // and there is a network; otherwise the person signs in by hand.
  if (!passwordStored || !Reachability::isConnectedToNetwork()) return true;
  login->requestSignIn(userName);
  return true;
}

bool LoginViewController::openOverUnusableSavedData(const std::optional<std::string>& userName) {
  ProgressView::hide();
  // The name shown is the one given, else the keychain's stored user name, else empty. Passing
  // false keeps an automatic sign-in from running over data that cannot be used.
  const std::string shown =
      userName ? *userName : platform::Keychain::shared().string(keychain_item::kUserName).value_or("");
  if (!openToSignInAgain(shown, false)) return false;
  auto window = applicationWindow();
  // The alert is presented without animation by whatever is now the window's root.
  if (auto root = window ? window->rootViewController() : nullptr) presentSavedDataUnusable(*root);
  return true;
}

void LoginViewController::presentSavedDataUnusable(ViewController& screen) {
  auto alert = std::make_shared<AlertController>(DIZPersistentStoreCoordinator::kOpenFailedDescription,
                                                 DIZPersistentStoreCoordinator::kOpenFailedReason,
                                                 AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  screen.present(std::move(alert), false);
}

void LoginViewController::presentSignInHeld(ViewController& screen, const char* title) {
  auto alert = std::make_shared<AlertController>(title, local_data::kSignOutHeldMessage,
                                                 AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  screen.present(std::move(alert), true);
}

void LoginViewController::loadView() {
  ViewController::loadView();
  auto root = view();
  root->addSubview(std::make_shared<Label>("Login"));
  auto name = std::make_shared<FloatingLabelTextField>();
  name->placeholder = "Mobile number";
  name->keyboardType = KeyboardType::PhonePad;
  auto nameError = std::make_shared<Label>();
  nameError->setHidden(true);
  auto password = std::make_shared<FloatingLabelTextField>();
  password->placeholder = "Password";
  password->setSecureTextEntry(true);
  auto passwordError = std::make_shared<Label>();
  passwordError->setHidden(true);
  passwordError->numberOfLines = 0;
  auto show = std::make_shared<Button>();
  show->setTitle("Show password");
  show->addTarget(this, [this](Control&) { togglePasswordVisibility(); }, TouchUpInside);
  auto forgot = std::make_shared<Button>();
  forgot->setTitle("Forgot password?");
  forgot->addTarget(this, [this](Control&) { forgotPasswordAction(); }, TouchUpInside);
  auto signIn = std::make_shared<Button>();
  signIn->setTitle("Login");
  signIn->addTarget(this, [this](Control&) { login(); }, TouchUpInside);
  auto registration = std::make_shared<Button>();
  registration->addTarget(this, [this](Control&) { registerAction(); }, TouchUpInside);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           name, nameError, password, passwordError, show, forgot, signIn, registration})
    root->addSubview(v);
  userNameTextField = name;
  passwordTextField = password;
  userNameErrorLabel = nameError;
  passwordErrorLabel = passwordError;
  showPaswrdButton = show;
  forgotPasswordButton = forgot;
  loginButton = signIn;
  registrationButton = registration;
  verticalScrollContentConstraint = addHeightConstraint(*root);
}

void LoginViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  platform::UserDefaults::standard().set(user_default::kViewType, "");
  if (auto height = verticalScrollContentConstraint.lock()) height->constant = formContentHeight(view()->frame().height());
  for (auto& slot : {userNameTextField, passwordTextField})
    if (auto field = slot.lock()) {
      field->selectedLineColor = Color::systemBlue();
      field->lineColor = Color::lightGray();
      field->setDelegate(weakAs<TextFieldDelegate>());
    }
  if (auto button = loginButton.lock()) {
    button->layer().cornerRadius = 10;
    applyShadowStyle(*button);
  }
  // Tag 0 marks the password as hidden, which is the state togglePasswordVisibility expects first.
  if (auto show = showPaswrdButton.lock()) show->tag = 0;
  if (auto registration = registrationButton.lock())
    registration->setAttributedTitle(partlyGreyTitle("Don't have account? Register", 19));
}

void LoginViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true);
  for (auto& slot : {userNameTextField, passwordTextField})
    if (auto field = slot.lock()) field->setText("");
  platform::UserDefaults::standard().set(user_default::kViewType, "");
  // Each appearance clears both fields and the stored token, and turns Login off until the form is
  // valid again.
  platform::Keychain::shared().remove(keychain_item::kToken);
  setWhiteStatusBar(*this);
  if (auto button = loginButton.lock()) setUsable(*button, false);
  AnalyticsManager::shared().logScreenView("Login_View", "LoginViewController");
  setNeedsStatusBarAppearanceUpdate();
}

void LoginViewController::showError(const std::weak_ptr<Label>& slot, const char* text) {
  auto label = slot.lock();
  if (!label) return;
  // A null text hides the label; any other text is set and shown.
  label->setHidden(text == nullptr);
  if (text) label->setText(std::string(text));
}

bool LoginViewController::validateMobileNumber(const std::string& text) {
  // Each branch sets the label through the comma operator and then returns its answer: an empty
  // text shows "Enter mobile number" and gives false.
  if (text.empty()) return showError(userNameErrorLabel, "Enter mobile number"), false;
  if (isValidMobileNumber(text)) return showError(userNameErrorLabel, nullptr), true;
  return showError(userNameErrorLabel, "Enter valid mobile number"), false;
}

bool LoginViewController::validatePassword(const std::string& text) {
  if (text.empty()) return showError(passwordErrorLabel, "Enter password"), false;
  if (matchesPasswordRule(text)) return showError(passwordErrorLabel, nullptr), true;
  return showError(passwordErrorLabel, kPasswordRuleText), false;
}

bool LoginViewController::isFormValid(const std::string& text, TextField& field) {
  auto name = userNameTextField.lock();
  auto password = passwordTextField.lock();
  // A name edit counts only the name's length, and the password already typed decides. A name that
  // reaches ten characters while the password is empty shows "Enter password" and keeps Login off.
  if (name && password && name.get() == &field && characterCount(text) >= 10)
    return validatePassword(password->text());
  // A password edit needs the proposed password to be valid and a name of at least ten characters.
  if (name && password && password.get() == &field)
    return validatePassword(text) && characterCount(name->text()) >= 10;
  return false;
}

bool LoginViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                          const std::string& replacement) {
  // The proposed text is a password's on the password field: it clears
  // itself, and is read where it stands.
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  // The write-back runs on every edit before any check, including edits refused below.
  writeBackWithoutFullStops(field);
  if (!proposed) return false;
  const std::string& text = proposed->text();
  auto name = userNameTextField.lock();
  if (name && name.get() == &field) {
    // The number field refuses more than ten characters or any non-digit; text it accepts updates
    // its error label.
    if (characterCount(text) > 10 || !isDigitsOnly(text)) return false;
    validateMobileNumber(text);
  } else {
    // Any field that is not the name field is treated as the password field.
    if (characterCount(text) > kLongestPassword || !isAllowedPasswordInput(text)) return false;
    validatePassword(text);
  }
  // Login's state is judged on the proposed text, since the field still holds the old one.
  if (auto button = loginButton.lock()) setUsable(*button, isFormValid(text, field));
  return true;
}

bool LoginViewController::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

void LoginViewController::touchesBegan(Point) { view()->endEditing(true); }

void LoginViewController::togglePasswordVisibility() {
  auto show = showPaswrdButton.lock();
  auto password = passwordTextField.lock();
  // A tag other than 0 or 1 leaves everything as it is.
  if (!show || !password || (show->tag != 0 && show->tag != 1)) return;
  const bool reveal = show->tag == 0;
  password->setSecureTextEntry(!reveal);
  show->setImage(Image::named(reveal ? "view_icon" : "hide_icon"));
  // The tag flips so the next tap does the opposite: 0 reveals the password and shows view_icon, 1
  // hides it and shows hide_icon.
  show->tag = reveal ? 1 : 0;
}

void LoginViewController::login() {
  // One sign-in at a time: the one under way keeps the credentials it sent.
  if (SignInAttempt::isUnderway()) return;
  auto& keychain = platform::Keychain::shared();
  auto& defaults = platform::UserDefaults::standard();
  // The stored user name is removed before any check, so a form refused below leaves none behind.
  keychain.remove(keychain_item::kUserName);
  showError(userNameErrorLabel, nullptr);
  showError(passwordErrorLabel, nullptr);
  auto name = userNameTextField.lock();
  auto password = passwordTextField.lock();
  if (!name || !password) return;
  if (name->text().empty()) return showError(userNameErrorLabel, "Please Enter Username");
  if (password->text().empty()) return showError(passwordErrorLabel, "Please Enter Password");
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  // Nothing of this person is stored while an earlier sign-out still holds
  // the phone.
  if (SignInAttempt::heldBySignOut()) return presentSignInHeld(*this);
  if (Reachability::connectionType() == Reachability::ConnectionType::wifi) {
    // On Wi-Fi the internet is probed alongside the sign-in, not before it. When the probe gets
    // through and the network's SSID is known, that SSID is kept as the last one used.
    Reachability::probeInternet([](bool reached) {
      auto ssid = platform::Reachability::shared().current().ssid;
      if (reached && ssid) platform::UserDefaults::standard().set(user_default::kLastUsedSsid, *ssid);
    });
  }
  const std::string userName = name->text();
  std::string digest = sha512(password->text());
  // If the name cannot be stored, the password is never tried, because && stops there.
  const bool stored =
      keychain.set(keychain_item::kUserName, userName) && keychain.set(keychain_item::kPassword, digest);
  // clearText is applied to the local digest once it has been handed to the keychain.
  platform::clearText(digest);
  defaults.set(user_default::kViewType, "");
  // The old token is removed and the stored name emptied before the request goes out.
  keychain.remove(keychain_item::kToken);
  defaults.set(user_default::kName, "");
  view()->endEditing(true);
  if (!stored) {
    // The cloud is asked with the stored credentials: without them its
    // refusal would read as a wrong password.
    keychain.removeItems({keychain_item::kUserName, keychain_item::kPassword});
    NWLog::log("Login: the credentials could not be stored on this phone", LogCategory::login);
    return Helper::showToast(kSomethingWentWrong);
  }
  requestSignIn(userName);
}

// The cloud is asked with the credentials in the keychain: the user sent
// along carries the name only.
void LoginViewController::requestSignIn(const std::string& userName) {
  User user;
  user.firstName = userName;
  // The handler is given this screen as a weak reference, along with the sign-in road.
  SignInReplyHandler::send(weakAs<ViewController>(), SignInReplyHandler::Road::signIn, user);
}

void LoginViewController::handleLoginResponse(const CloudReply& reply, const User& sent) {
  // A handler is built for this one reply on the same sign-in road, and it does all the work.
  SignInReplyHandler(weakAs<ViewController>(), SignInReplyHandler::Road::signIn).handleLoginResponse(reply, sent);
}

void LoginViewController::registerAction() {
  auto registration = NewRegistrationViewController::instantiate();
  auto* navigation = navigationController();
  // Without a navigation controller, or if the scene cannot be made, the tap does nothing; the
  // push is made without animation.
  if (!registration || !navigation) return;
  registration->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  navigation->pushViewController(registration, false);
}

void LoginViewController::forgotPasswordAction() {
  // Passing false marks it as opened from the sign-in screen, so the reset screen's back button
  // only pops.
  ForgotPassword::open(*this, false);
}
