/*
 * The new-password step of a reset: two secure fields, a set button and a back button. Each
 * keystroke is checked against the password rule and the 30-character limit. Both labels are
 * re-judged on each change, and the button becomes usable only when both checks pass. A tap sends
 * the password's SHA-512 digest with the user's identifier to the cloud. A success alert follows,
 * and its button makes the login screen the root.
 */
#include "screens/account/SetNewPasswordViewController.hpp"

#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/SecureClear.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/SelectionAlertManager.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<SetNewPasswordViewController> SetNewPasswordViewController::instantiate() {
  return instantiateScene<SetNewPasswordViewController>();
}

std::shared_ptr<SetNewPasswordViewController> SetNewPasswordViewController::open(ViewController& opener,
                                                                                 std::optional<std::string> mobile,
                                                                                 std::optional<std::string> email,
                                                                                 std::optional<std::string> userUuid) {
  // The screen is set up before it is pushed and shows over the full screen.
  return pushScene<SetNewPasswordViewController>(opener, false, [&](SetNewPasswordViewController& screen) {
    screen.setPasswordDetails(std::move(mobile), std::move(email), std::move(userUuid));
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

void SetNewPasswordViewController::setPasswordDetails(std::optional<std::string> mobile,
                                                      std::optional<std::string> email,
                                                      std::optional<std::string> userUuid) {
  if (email) runOnMainWhileAlive(this, [email](SetNewPasswordViewController& self) { self.emailId_ = email; });
  if (mobile) runOnMainWhileAlive(this, [mobile](SetNewPasswordViewController& self) { self.mobileNum_ = mobile; });
  // Only the identifier is sent with the reset, and didTapOnSetPasswordButton refuses to send
  // without it.
  if (userUuid) uuid_ = userUuid;
}

void SetNewPasswordViewController::loadView() {
  ViewController::loadView();
  auto root = view();
  root->addSubview(std::make_shared<Label>("Set new password"));
  auto password = std::make_shared<FloatingLabelTextField>();
  password->placeholder = "New password";
  password->setSecureTextEntry(true);
  auto passwordError = std::make_shared<Label>();
  auto confirm = std::make_shared<FloatingLabelTextField>();
  confirm->placeholder = "Confirm password";
  confirm->setSecureTextEntry(true);
  auto confirmError = std::make_shared<Label>();
  auto general = std::make_shared<Label>();
  auto button = std::make_shared<Button>();
  button->setTitle("Set password");
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { didTapOnBackButton(); }, TouchUpInside);
  // Subviews are added in this order. The screen then keeps only weak references, so each later
  // use locks them and skips a view that is gone.
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{back, password, passwordError, confirm, confirmError, general, button})
    root->addSubview(v);
  passwordTextField = password;
  confirmPasswordField = confirm;
  passwordErrorLabel = passwordError;
  confirmPasswordErrorLabel = confirmError;
  errorMessageLabel = general;
  setNewpasswordButton = button;
}

void SetNewPasswordViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Both password fields get the same styling: no border, a blue line while selected and a light
  // grey line otherwise.
  for (auto& slot : {passwordTextField, confirmPasswordField})
    if (auto field = slot.lock()) {
      field->borderStyle = TextBorderStyle::None;
      field->selectedLineColor = Color::systemBlue();
      field->lineColor = Color::lightGray();
    }
  if (auto button = setNewpasswordButton.lock()) {
    button->layer().cornerRadius = 10;
    applyShadowStyle(*button);
    button->addTarget(this, [this](Control&) { didTapOnSetPasswordButton(); }, TouchUpInside);
  }
  if (auto general = errorMessageLabel.lock()) {
    general->textColor = Color::red();
    general->textAlignment = TextAlignment::Center;
    // The general message label stays visible and starts empty. A reply in the "other" case clears
    // it.
    general->setHidden(false);
  }
}

void SetNewPasswordViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true);
  for (auto& slot : {passwordTextField, confirmPasswordField})
    if (auto field = slot.lock()) field->setDelegate(weakAs<TextFieldDelegate>());
  if (auto button = setNewpasswordButton.lock()) setUsable(*button, false);
  AnalyticsManager::shared().logScreenView("Login_SetNewPassword", "SetNewPasswordViewController");
}

bool SetNewPasswordViewController::validatePassword(const std::string& text) {
  auto label = passwordErrorLabel.lock();
  // Yields "" only when the text is non-empty and matches the rule, and the empty message is what
  // makes it return true.
  const char* message = text.empty() ? "Enter password" : !matchesPasswordRule(text) ? kPasswordRuleText : "";
  if (label) label->setText(std::string(message));
  return *message == '\0';
}

bool SetNewPasswordViewController::validateConfirmPassword(const std::string& confirmation,
                                                           const std::string& password) {
  // An empty confirmation never passes, even when the password is empty too.
  const bool passes = !confirmation.empty() && confirmation == password;
  if (auto label = confirmPasswordErrorLabel.lock()) label->setText(std::string(passes ? "" : "Password mismatch"));
  return passes;
}

bool SetNewPasswordViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                                   const std::string& replacement) {
  // A password's: it clears itself, and is read where it stands.
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  if (!proposed) return false;
  const std::string& text = proposed->text();
  // Refused edits change nothing, so labels and button keep their state. For example, a 31st
  // character or a character that isAllowedPasswordInput rejects is simply not typed.
  if (characterCount(text) > kLongestPassword || !isAllowedPasswordInput(text)) return false;
  auto password = passwordTextField.lock();
  if (password.get() == &field) {
    validatePassword(text);
  } else if (password) {
    validateConfirmPassword(text, password->text());
  }
  // Given the proposed text for the same reason: field.text() still holds the old value here.
  updateSetPasswordButton(field, text);
  return true;
}

void SetNewPasswordViewController::updateSetPasswordButton(TextField& field, const std::string& proposed) {
  auto password = passwordTextField.lock();
  auto confirm = confirmPasswordField.lock();
  bool usable = false;
  // The edited field contributes its proposed text and the other field its current text. With &&,
  // a failing password check skips the confirmation check, so the confirmation label keeps its
  // last message.
  if (password && confirm && password.get() == &field) {
    usable = validatePassword(proposed) && validateConfirmPassword(confirm->text(), proposed);
  } else if (password && confirm && confirm.get() == &field) {
    // For example, with a password that passes already entered, typing the confirmation's last
    // matching character makes both checks true and the button usable.
    usable = validatePassword(password->text()) && validateConfirmPassword(proposed, password->text());
  }
  if (auto button = setNewpasswordButton.lock()) setUsable(*button, usable);
}

void SetNewPasswordViewController::didTapOnSetPasswordButton() {
  if (!Reachability::isConnectedToNetwork()) showConnectionUnsuccessfulAlert(*this);
  // Without the user's identifier the cloud cannot take the request.
  if (!uuid_ || uuid_->empty()) return Helper::showToast(kSomethingWentWrong);
  auto password = passwordTextField.lock();
  // Only the digest leaves the screen, kept as a SecretText. A missing field is hashed as empty
  // text.
  const platform::SecretText digest(sha512(password ? std::string_view(password->text()) : std::string_view()));
  ProgressView::show();
  UserProfileNetworkInterface::shared().resetPassword(
      digest, *uuid_, whileAlive(this, [](SetNewPasswordViewController& self, const CloudReply& reply) {
        self.handleResetPasswordResponse(reply);
      }));
}

void SetNewPasswordViewController::handleResetPasswordResponse(const CloudReply& reply) {
  // The overlay shown before the request is hidden for every kind of reply.
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  switch (read.kind) {
    case ReadReply::Kind::unreadable:
    case ReadReply::Kind::refused:
      // Both of these kinds show readReply's message as a toast and leave the fields as they are.
      return Helper::showToast(read.message);
    case ReadReply::Kind::success: {
      // The success alert is shown on the main thread while the screen lives.
      runOnMainWhileAlive(this, [](SetNewPasswordViewController& self) { self.showResetSuccess(); });
      return;
    }
    case ReadReply::Kind::other:
      // In this case the message is taken from the reply's "message" entry and shown in the
      // overlay's error form, while the screen's own label is emptied.
      if (auto general = errorMessageLabel.lock()) general->setText(std::string());
      ProgressView::showError(textOf(read.dictionary, "message"));
      AnalyticsManager::shared().logEvent("setnew_password");
      return;
  }
}

void SetNewPasswordViewController::showResetSuccess() {
  ProgressView::hide();
  // Ends editing so no field keeps the keyboard under the alert.
  view()->endEditing(true);
  AlertContent content{"ic_pswrd_success", "Password was reset successfully", true, "OK", false};
  // The screen passes itself as the alert's delegate, so the alert's button comes back to
  // didTapOnAlertAction.
  SelectionAlertManager::shared().showAlert(content, weakAs<SetNewPasswordViewController>().lock());
}

void SetNewPasswordViewController::didTapOnAlertAction() {
  // Makes the login screen the root instead of popping, so the reset screens do not stay on the
  // stack.
  runOnMainWhileAlive(this, [](SetNewPasswordViewController& self) { LoginViewController::showAsRoot(self); });
}

void SetNewPasswordViewController::didTapOnBackButton() {
  auto* navigation = navigationController();
  if (!navigation) return;
  // Searches the stack from its bottom and pops to the first one-time-password screen it finds.
  // When there is none, the button does nothing.
  for (const auto& screen : navigation->viewControllers())
    if (std::dynamic_pointer_cast<VerifyOTpViewController>(screen)) {
      navigation->popToViewController(screen.get(), false);
      return;
    }
}
