/*
 * Runs the registration screen, whose views are built in code in loadView and styled in
 * viewDidLoad. Each of the five fields is checked as it is typed (textFieldShouldChangeCharacters)
 * and again when editing ends (textFieldDidEndEditing), and a failed check shows its message in
 * the label under that field. updateRegistrationButton then re-checks the whole form to decide
 * whether Register can be used. A tap on Register runs registerAction, which checks the form again
 * in order, waits on a held sign-out, stores the credentials in the keychain and checks for a
 * network. submitRegistration then sends the user. Its reply comes back through
 * handleRegistrationResponse, and on success handleRegistrationSuccess stores the name and opens
 * the one-time-code screen.
 */
#include "screens/account/NewRegistrationViewController.hpp"

#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/MakerWebPages.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/common/TypedName.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<NewRegistrationViewController> NewRegistrationViewController::instantiate() {
  return instantiateScene<NewRegistrationViewController>();
}

// The members are weak pointers, so once the local shared pointers go, only the root view's hold
// keeps these views alive. Each field is added with its own hidden error label directly after it.
void NewRegistrationViewController::loadView() {
  ViewController::loadView();
  auto root = view();
  root->addSubview(std::make_shared<Label>("Registration"));
  auto addField = [&root](std::weak_ptr<FloatingLabelTextField>& field, std::weak_ptr<Label>& error,
                          const char* placeholder, bool secure) {
    auto f = std::make_shared<FloatingLabelTextField>();
    f->placeholder = placeholder;
    f->setSecureTextEntry(secure);
    auto e = std::make_shared<Label>();
    e->setHidden(true);
    e->numberOfLines = 0;
    root->addSubview(f);
    root->addSubview(e);
    field = f;
    error = e;
  };
  addField(userNameTextField, userNameErrorLabel, "Name", false);
  addField(emaiTextFeild, emaiErrorLabel, "Email", false);
  addField(phoneNumberTextField, phoneNumberErrorLabel, "Mobile number", false);
  addField(passwordTextField, passwordErrorLabel, "Password", true);
  addField(confirmPasswordTextField, confirmPasswordErrorLabel, "Confirm password", true);
  auto tick = std::make_shared<Button>();
  auto terms = std::make_shared<Button>();
  terms->setTitle("I agree to the terms and conditions");
  terms->addTarget(this, [this](Control&) { termsAndCoditionAction(); }, TouchUpInside);
  auto termsLink = std::make_shared<Button>();
  termsLink->setTitle("Terms and conditions");
  termsLink->addTarget(this, [this](Control&) { termsAction(); }, TouchUpInside);
  auto policyLink = std::make_shared<Button>();
  policyLink->setTitle("Privacy policy");
  policyLink->addTarget(this, [this](Control&) { privacypolocyButton(); }, TouchUpInside);
  auto general = std::make_shared<Label>();
  auto registration = std::make_shared<Button>();
  registration->setTitle("Register");
  registration->addTarget(this, [this](Control&) { registerAction(); }, TouchUpInside);
  auto login = std::make_shared<Button>();
  // Goes back to the screen below in the navigation stack instead of opening a new sign-in screen.
  // Outside a navigation controller the tap does nothing.
  login->addTarget(this, [this](Control&) {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
  }, TouchUpInside);
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{tick, terms, termsLink, policyLink, general, registration, login})
    root->addSubview(v);
  confirmPasswordButton = tick;
  termsAndConditionsButton = terms;
  errorMessageLabel = general;
  registrationButton = registration;
  loginButton = login;
}

// Makes this screen the delegate of all five fields, so keystrokes reach
// textFieldShouldChangeCharacters and leaving a field reaches textFieldDidEndEditing. Register
// starts unusable until updateRegistrationButton sets it.
void NewRegistrationViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto button = registrationButton.lock()) {
    button->layer().cornerRadius = 10;
    applyShadowStyle(*button);
  }
  for (auto& slot : {userNameTextField, emaiTextFeild, phoneNumberTextField, passwordTextField,
                     confirmPasswordTextField})
    if (auto field = slot.lock()) {
      field->selectedLineColor = Color::systemBlue();
      field->lineColor = Color::lightGray();
      field->setDelegate(weakAs<TextFieldDelegate>());
    }
  if (auto email = emaiTextFeild.lock()) email->keyboardType = KeyboardType::EmailAddress;
  if (auto phone = phoneNumberTextField.lock()) phone->keyboardType = KeyboardType::PhonePad;
  if (auto name = userNameTextField.lock()) name->autocapitalizationType = AutocapitalizationType::Words;
  if (auto login = loginButton.lock())
    login->setAttributedTitle(partlyGreyTitle("Already have an account? Login", 24));
  // The tick stays hidden until the confirmation is first compared with a non-empty password.
  if (auto tick = confirmPasswordButton.lock()) tick->setHidden(true);
  if (auto terms = termsAndConditionsButton.lock()) terms->setImage(Image::named("uncheckbox"));
  if (auto general = errorMessageLabel.lock()) {
    general->textAlignment = TextAlignment::Center;
    general->textColor = Color::red();
    general->setHidden(true);
  }
  setNavigationBarHidden(*this, true);
  if (auto button = registrationButton.lock()) setUsable(*button, false);
}

void NewRegistrationViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The bar is hidden again on each appearance, not only when the view loads.
  setNavigationBarHidden(*this, true);
  AnalyticsManager::shared().logScreenView("Login_Registration", "NewRegistrationViewController");
}

// Returns a shared empty string once the field is gone, so callers never need to check for a
// missing field.
const std::string& NewRegistrationViewController::textOfField(const std::weak_ptr<FloatingLabelTextField>& field) const {
  static const std::string kNone;
  auto f = field.lock();
  return f ? f->text() : kNone;  // the field lives as long as the screen's view
}

// Shows `failure` under the field (or hides the label when it passes).
bool NewRegistrationViewController::judge(const std::weak_ptr<Label>& slot, const char* failure) {
  // The verdict is returned even when the label is gone, so a check still works without its view.
  if (auto label = slot.lock()) {
    label->setHidden(failure == nullptr);
    if (failure) label->setText(std::string(failure));
  }
  return failure == nullptr;
}

bool NewRegistrationViewController::validateName(const std::string& text) {
  return judge(userNameErrorLabel, isBlankName(text) ? "Enter name" : nullptr);
}

bool NewRegistrationViewController::validateEmail(const std::string& text) {
  // Empty and malformed input get different messages: "" gives "Enter email", while any text that
  // isValidEmail rejects gives "Enter valid email".
  return judge(emaiErrorLabel, text.empty() ? "Enter email" : !isValidEmail(text) ? "Enter valid email" : nullptr);
}

bool NewRegistrationViewController::validateMobileNumber(const std::string& text) {
  return judge(phoneNumberErrorLabel,
               text.empty() ? "Enter mobile number" : !isValidMobileNumber(text) ? "Enter valid mobile number" : nullptr);
}

bool NewRegistrationViewController::validatePassword(const std::string& text) {
  return judge(passwordErrorLabel, text.empty() ? "Enter password" : !matchesPasswordRule(text) ? kPasswordRuleText : nullptr);
}

bool NewRegistrationViewController::validateConfirmPassword(const std::string& text) {
  // The confirmation is compared byte for byte with the password field's text as it stands now. A
  // later change to the password is reflected only when this check runs again.
  return judge(confirmPasswordErrorLabel, text.empty()                           ? "Enter confirm password"
                                          : text != textOfField(passwordTextField) ? "Password mismatch"
                                                                                   : nullptr);
}

void NewRegistrationViewController::updateRegistrationButton() {
  // The && chain stops at the first failing check, so only that field's label is refreshed. For
  // example, with the name blank, the email through confirmation labels keep whatever they showed
  // before.
  const bool valid = validateName(textOfField(userNameTextField)) && validateEmail(textOfField(emaiTextFeild)) &&
                     validateMobileNumber(textOfField(phoneNumberTextField)) &&
                     validatePassword(textOfField(passwordTextField)) &&
                     validateConfirmPassword(textOfField(confirmPasswordTextField));
  if (auto button = registrationButton.lock()) setUsable(*button, valid && !isTermsSelected);
}

// Hiding the tick keeps its last image. Showing it picks green_tick for a match and red_check
// otherwise.
void NewRegistrationViewController::showTick(bool shown, bool matches) {
  auto tick = confirmPasswordButton.lock();
  if (!tick) return;
  tick->setHidden(!shown);
  if (shown) tick->setImage(Image::named(matches ? "green_tick" : "red_check"));
}

bool NewRegistrationViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                                    const std::string& replacement) {
  // On the password fields the texts are a password's: the proposed one
  // clears itself, and each is read where it stands.
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  const std::string& password = textOfField(passwordTextField);
  const bool isConfirmation = confirmPasswordTextField.lock().get() == &field;
  // The tick follows each keystroke in the confirmation field and is judged on the text the field
  // would have. For example, password "abc1" with a proposed "abc" shows red_check. While the
  // password is empty, the tick is left as it is.
  if (isConfirmation && !password.empty() && proposed) showTick(true, proposed->text() == password);
  // Every byte of 0x80 or above belongs to a non-ASCII UTF-8 character, so one such byte refuses
  // the whole replacement, pasted text included.
  for (unsigned char c : replacement)
    if (c >= 0x80) return false;  // only ASCII may be typed
  // When replacingCharacters yields nothing, the change is refused. This happens after the tick
  // step above has run.
  if (!proposed) return false;
  const std::string& text = proposed->text();
  // Used by both password fields. writeBackWithoutFullStops is applied to the field first,
  // whatever the verdict. Text over kLongestPassword characters, or with characters outside
  // kPasswordCharacters, is refused; otherwise the given check runs on the proposed text and the
  // keystroke is accepted.
  auto passwordLike = [&](bool (NewRegistrationViewController::*check)(const std::string&)) {
    writeBackWithoutFullStops(field);
    if (characterCount(text) > kLongestPassword || !isAllowedInput(text, kPasswordCharacters)) return false;
    (this->*check)(text);
    return true;
  };
  // The phone field takes at most 10 characters, digits only. For example, "98765" is accepted and
  // validated, while "98a" or an eleventh digit is refused.
  if (phoneNumberTextField.lock().get() == &field) {
    writeBackWithoutFullStops(field);
    if (characterCount(text) > 10 || !isDigitsOnly(text)) return false;
    validateMobileNumber(text);
    return true;
  }
  // Email is validated on every keystroke but never refused. The comma expression shows the
  // verdict and then returns true.
  if (emaiTextFeild.lock().get() == &field) return validateEmail(text), true;
  if (passwordTextField.lock().get() == &field) return passwordLike(&NewRegistrationViewController::validatePassword);
  if (isConfirmation) return passwordLike(&NewRegistrationViewController::validateConfirmPassword);
  // The name field accepts any ASCII text, and the name is checked only when editing ends.
  return true;
}

// Re-checks only the field being left, then lets updateRegistrationButton check the form in order.
// For the confirmation, the tick is shown only when both passwords are non-empty, and is hidden
// otherwise.
void NewRegistrationViewController::textFieldDidEndEditing(TextField& field) {
  if (userNameTextField.lock().get() == &field) validateName(field.text());
  if (phoneNumberTextField.lock().get() == &field) validateMobileNumber(field.text());
  if (emaiTextFeild.lock().get() == &field) validateEmail(field.text());
  if (passwordTextField.lock().get() == &field) validatePassword(field.text());
  if (confirmPasswordTextField.lock().get() == &field) {
    validateConfirmPassword(field.text());
    const std::string& password = textOfField(passwordTextField);
    const bool both = !password.empty() && !field.text().empty();
    showTick(both, password == field.text());
  }
  updateRegistrationButton();
}

void NewRegistrationViewController::termsAndCoditionAction() {
  isTermsSelected = !isTermsSelected;
  if (auto terms = termsAndConditionsButton.lock()) terms->setImage(Image::named(isTermsSelected ? "uncheckbox" : "checkbox"));
  updateRegistrationButton();
}

void NewRegistrationViewController::termsAction() {
  PrivacyPolicyViewController::open(*this, "Privacy Policy", std::nullopt, makerWebPage("/terms-and-conditions.php"));
}

void NewRegistrationViewController::privacypolocyButton() {
  openMakerWebPage("/terms-conditions");
}

// The checks follow the screen's order and stop at the first failure, writing only that field's
// label. The mismatch is tested before the password rule, so "abc" confirmed as "abd" reports
// "Password mismatch", not the rule.
void NewRegistrationViewController::registerAction() {
  const std::string &name = textOfField(userNameTextField), &email = textOfField(emaiTextFeild),
                    &mobile = textOfField(phoneNumberTextField), &password = textOfField(passwordTextField),
                    &confirmation = textOfField(confirmPasswordTextField);
  auto say = [](const std::weak_ptr<Label>& slot, const char* text) {
    if (auto label = slot.lock()) label->setText(std::string(text));
  };
  if (isBlankName(name)) return say(userNameErrorLabel, "Enter name");
  if (email.empty()) return say(emaiErrorLabel, "Enter email");
  if (!isValidEmail(email)) return say(emaiErrorLabel, "Enter valid email");
  if (mobile.empty()) return say(phoneNumberErrorLabel, "Enter mobile number");
  if (!isValidMobileNumber(mobile)) return say(phoneNumberErrorLabel, "Enter valid mobile number");
  if (password.empty()) return say(passwordErrorLabel, "Enter password");
  if (confirmation.empty() || confirmation != password) return say(confirmPasswordErrorLabel, "Password mismatch");
  if (!matchesPasswordRule(password)) return say(passwordErrorLabel, kPasswordRuleText);
  if (isTermsSelected) return Helper::showToast("Please agree for privacy policy");
  // Nothing of this person is stored, and no code sent, while an earlier
  // sign-out still holds the phone: its sign-in after the code would be held,
  // the code spent for nothing. Register again once the phone can store.
  if (SignInAttempt::heldBySignOut())
    return LoginViewController::presentSignInHeld(*this, LoginViewController::kRegistrationHeldTitle);
  // The sign-in after verification reads these; they are secrets, so only
  // the keychain keeps them.
  platform::Keychain::shared().set(keychain_item::kUserName, mobile);
  const platform::SecretText digest(sha512(password));
  platform::Keychain::shared().set(keychain_item::kPassword, digest.text());
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  submitRegistration();
}

// Reads the fields afresh and digests the password again with sha512. The digest sent therefore
// matches the one registerAction stored as long as the field has not changed.
void NewRegistrationViewController::submitRegistration() {
  User user;
  // typedName strips the control characters; the other fields are sent exactly as typed.
  user.firstName = typedName(textOfField(userNameTextField));  // without control characters
  user.password = sha512(textOfField(passwordTextField));
  user.email = textOfField(emaiTextFeild);
  user.phoneNumber = textOfField(phoneNumberTextField);
  ProgressView::showWithStatus("Registering...");
  UserProfileNetworkInterface::shared().registerUser(
      user, whileAlive(this, [](NewRegistrationViewController& self, const CloudReply& reply) {
        self.handleRegistrationResponse(reply);
      }));
  platform::clearText(*user.password);
}

void NewRegistrationViewController::handleRegistrationResponse(const CloudReply& reply) {
  // The overlay from submitRegistration is hidden first, whatever the reply. Any reply that is not
  // a success ends with readReply's message as a toast, and the person stays on this screen.
  ProgressView::hide();
  ReadReply read = readReply(reply);
  if (!read.is(ReadReply::Kind::success)) return Helper::showToast(read.message);
  // The lambda captures a copy of the reply dictionary, so it outlives `read`. The success work
  // runs on the main thread, and only while this screen exists.
  runOnMainWhileAlive(this, [dictionary = read.dictionary](NewRegistrationViewController& self) {
    self.handleRegistrationSuccess(dictionary);
  });
}

void NewRegistrationViewController::handleRegistrationSuccess(const platform::Json& reply) {
  auto entity = reply.find("entity");
  // A success without an "entity" object stops here, before even the success toast.
  if (entity == reply.end() || !entity->is_object()) return;
  Helper::showToast("Registration success");
  auto user = Parser::shared().parseUser(*entity);
  auto& defaults = platform::UserDefaults::standard();
  // The stored name follows the parsed reply, not the field: the reply's first name replaces it,
  // or the stored name is removed when the reply has none.
  if (user->firstName)
    defaults.set(user_default::kName, *user->firstName);
  else
    defaults.remove(user_default::kName);
  AnalyticsManager::shared().logEvent("registration",
                                      platform::Value::Map{{"contact_number", user->firstName.value_or("")}});
  // The one-time-code screen gets the phone, email and uuid parsed from the reply, not the typed
  // fields.
  VerifyOTpViewController::open(*this, user->phoneNumber, user->email, user->uuid, false);
}
