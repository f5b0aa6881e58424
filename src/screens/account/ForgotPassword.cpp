/*
 * Asks the cloud to reset the password of the mobile number typed in, then signs the person out
 * and opens the one-time-password screen. The form is built in loadView and held through weak
 * fields, which every later use locks. The text field's filter keeps the number to at most ten
 * digits and enables Submit at ten. Submit checks the network and any unfinished earlier sign-out
 * before the request goes out under the progress overlay. A success with an entity object leads to
 * signOutThenVerify; every other reply hides the overlay at once.
 */
#include "screens/account/ForgotPassword.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::whileAlive;

std::shared_ptr<ForgotPassword> ForgotPassword::instantiate() { return instantiateScene<ForgotPassword>(); }

std::shared_ptr<ForgotPassword> ForgotPassword::open(ViewController& opener, bool fromEditProfile) {
  // The flag and the presentation style are set through pushScene's configure callback; false asks
  // for no animation.
  return pushScene<ForgotPassword>(opener, false, [&](ForgotPassword& screen) {
    screen.isFromEditProfile = fromEditProfile;
    screen.modalPresentationStyle = ModalPresentationStyle::FullScreen;
  });
}

void ForgotPassword::loadView() {
  ViewController::loadView();
  auto root = view();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { didTapOnBackButton(); }, TouchUpInside);
  root->addSubview(back);
  root->addSubview(std::make_shared<Label>("Forgot password"));
  auto field = std::make_shared<FloatingLabelTextField>();
  field->placeholder = "Mobile number";
  auto error = std::make_shared<Label>();
  error->setHidden(true);
  auto submit = std::make_shared<Button>();
  submit->setTitle("Submit");
  submit->addTarget(this, [this](Control&) { loginBtnAction(); }, TouchUpInside);
  root->addSubview(field);
  root->addSubview(error);
  root->addSubview(submit);
  userNameTextField = field;
  numberErrorLabel = error;
  loginButton = submit;
}

void ForgotPassword::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto field = userNameTextField.lock()) {
    field->setDelegate(weakAs<TextFieldDelegate>());
    field->selectedLineColor = Color::systemBlue();
    field->lineColor = Color::lightGray();
    field->keyboardType = KeyboardType::PhonePad;
  }
  if (auto submit = loginButton.lock()) {
    submit->layer().cornerRadius = 10;
    applyShadowStyle(*submit);
  }
}

void ForgotPassword::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Each appearance starts with an empty field and Submit off, for instance on coming back from
  // the code's screen.
  if (auto submit = loginButton.lock()) setUsable(*submit, false);
  if (auto field = userNameTextField.lock()) field->setText("");
  AnalyticsManager::shared().logScreenView("Login_ForgotPassword", "ForgotPassword");
}

bool ForgotPassword::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                     const std::string& replacement) {
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  if (!proposed) return false;
  const size_t length = characterCount(proposed->text());
  // Submit follows the proposed length before the field or the digits are checked. Typing a tenth
  // digit after "987654321" enables it. An eleventh digit is refused below, yet leaves Submit
  // enabled, since 11 is still at least 10.
  if (auto submit = loginButton.lock()) setUsable(*submit, length >= 10);
  if (userNameTextField.lock().get() != &field) return true;
  writeBackWithoutFullStops(field);
  return length <= 10 && isDigitsOnly(proposed->text());
}

bool ForgotPassword::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

void ForgotPassword::touchesBegan(Point) { view()->endEditing(true); }

void ForgotPassword::loginBtnAction() {
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  requestPasswordReset();
}

void ForgotPassword::requestPasswordReset() {
  auto field = userNameTextField.lock();
  // The typed number goes as both the first name and the phone number; only emptiness is checked
  // here.
  const std::string number = field ? field->text() : "";
  User user;
  user.firstName = number;
  user.phoneNumber = number;
  if (number.empty()) {
    auto alert = std::make_shared<AlertController>("Invalid", "Please Enter Phone number", AlertController::Style::Alert);
    alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
    applyStyle(*alert);
    present(alert, true);
    return;
  }
  // While an earlier sign-out's mark cannot be finished the reset's own
  // sign-out could not begin: no code is asked for that could not be used.
  if (!local_data::finishUnfinishedSignOut())
    return presentOk(*this, kResetFailedTitle, local_data::kSignOutHeldMessage);
  // The overlay is shown only once the request is sure to go out; handleForgotPasswordResponse, or
  // the end of the sign-out, hides it.
  ProgressView::show();
  UserProfileNetworkInterface::shared().forgotPassword(
      user, whileAlive(
                this, [](ForgotPassword& self, const CloudReply& reply) { self.handleForgotPasswordResponse(reply); }));
}

void ForgotPassword::handleForgotPasswordResponse(const CloudReply& reply) {
  const ReadReply read = readReply(reply);
  if (read.is(ReadReply::Kind::success)) {
    auto entity = read.dictionary.find("entity");
    // Only a success whose entity is a JSON object goes on; a success without one falls to the
    // switch, which just hides the overlay.
    if (entity != read.dictionary.end() && entity->is_object()) return signOutThenVerify(*entity);
  }
  ProgressView::hide();
  switch (read.kind) {
    case ReadReply::Kind::unreadable:
    case ReadReply::Kind::refused:
      return Helper::showToast(read.message);
    case ReadReply::Kind::success:
      return;
    // Any other reply closes the keyboard, shows its message and logs the analytics event.
    case ReadReply::Kind::other:
      view()->endEditing(true);
      Helper::showToast(read.message);
      AnalyticsManager::shared().logEvent("setnew_password");
      return;
  }
}

// The person whose password is reset is signed out as by Logout: a signed-in
// session, its tokens and cache key among them, never outlives the password
// it was opened with, nor stays for whoever signs in next. The request's
// overlay stays until that is done (the screen beneath takes no second
// Submit meanwhile), then the code's screen opens. A sign-out that stored its
// first write but could not remove all that its mark names has signed the
// person out all the same: the reset goes on, and the code's screen says
// what is left. One that stored nothing stops the reset on this screen,
// which says why.
void ForgotPassword::signOutThenVerify(const platform::Json& entity) {
  // The user read from the reply's entity is captured by value, so the code's screen gets the
  // cloud's phone, e-mail and uuid, not the typed text.
  auto user = Parser::shared().parseUser(entity);
  local_data::signOut(whileAlive(this, [user](ForgotPassword& self, local_data::SignOutEnd end) {
    ProgressView::hide();
    switch (end) {
      case local_data::SignOutEnd::done:
        self.showOtpScreen(*user);
        return;
      case local_data::SignOutEnd::unfinished:
        // The alert about what is left is presented by the code's screen, so it shows above that
        // screen; if the screen could not be opened, no alert appears.
        if (auto code = self.showOtpScreen(*user))
          presentOk(*code, kSignOutUnfinishedTitle, local_data::kSignOutUnfinishedMessage);
        return;
      // notBegun and held both leave the person on this screen with an alert and no code's screen.
      case local_data::SignOutEnd::notBegun:
        return presentOk(self, kResetFailedTitle, kResetNotStoredMessage);
      case local_data::SignOutEnd::held:
        return presentOk(self, kResetFailedTitle, local_data::kSignOutHeldMessage);
    }
  }));
}

void ForgotPassword::presentOk(ViewController& screen, const char* title, const char* message) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  applyStyle(*alert);
  // Presented with animation by whichever screen is passed, this one or the code's screen.
  screen.present(alert, true);
}

std::shared_ptr<VerifyOTpViewController> ForgotPassword::showOtpScreen(const User& user) {
  // The final true opens the code's screen in its reset mode.
  return VerifyOTpViewController::open(*this, user.phoneNumber, user.email, user.uuid, true);
}

void ForgotPassword::didTapOnBackButton() {
  auto type = platform::UserDefaults::standard().stringIfPresent(user_default::kViewType);
  // The login screen becomes the window's root only when the view type is stored, is empty, and
  // this screen came from the profile. An absent view type, or any other opener, just pops back.
  if (type && type->empty() && isFromEditProfile) {
    LoginViewController::showAsRoot(*this);
    return;
  }
  if (auto* navigation = navigationController()) navigation->popViewController(true);
}
