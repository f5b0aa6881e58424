/*
 * Runs the code-entry screen. open pushes the scene and posts the opener's details to the main
 * queue; loadView builds four digit fields plus the resend and verify controls; viewDidLoad makes
 * this screen the fields' delegate and starts the count-down. Typing moves focus forward, deleting
 * moves it back, and only four filled fields enable Verify. verifyOtp sends the code for the
 * stored uuid, and a success shows an alert whose action signs in again or opens the new-password
 * screen. resendOtp asks for a new code and restarts the count-down on success, and every reply
 * and timer firing reaches the screen only while it is alive.
 */
#include "screens/account/VerifyOTpViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AttributedString.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/LayoutHelpers.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/SelectionAlertManager.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<VerifyOTpViewController> VerifyOTpViewController::instantiate() {
  return instantiateScene<VerifyOTpViewController>();
}

std::shared_ptr<VerifyOTpViewController> VerifyOTpViewController::open(ViewController& opener,
                                                                       std::optional<std::string> mobile,
                                                                       std::optional<std::string> email,
                                                                       std::optional<std::string> userUuid,
                                                                       bool forgotPassword) {
  // pushScene calls prepare synchronously before the push, so the by-reference capture only has to
  // last for this call. forgotPassword is always passed, so fromForgotPassword_ is set on every
  // open.
  return pushScene<VerifyOTpViewController>(opener, false, [&](VerifyOTpViewController& screen) {
    screen.setOtpDetails(std::move(mobile), std::move(email), std::move(userUuid), forgotPassword);
    screen.modalPresentationStyle = ModalPresentationStyle::FullScreen;
  });
}

void VerifyOTpViewController::setOtpDetails(std::optional<std::string> mobile, std::optional<std::string> email,
                                            std::optional<std::string> userUuid, std::optional<bool> forgotPassword) {
  // The arguments are copied into the posted block, and an absent one leaves the stored value
  // unchanged. A mobile number without an email is dropped, and so is one whose character count is
  // not ten.
  runOnMainWhileAlive(this, [mobile, email, userUuid, forgotPassword](VerifyOTpViewController& self) {
    if (email) {
      self.emailId_ = email;
      if (mobile && characterCount(*mobile) == 10) self.mobileNumber_ = mobile;
    }
    if (userUuid) self.uuid_ = userUuid;
    if (forgotPassword) self.fromForgotPassword_ = forgotPassword;
    // The details may come after the view loaded: describe the destination then.
    if (self.isViewLoaded()) self.describeDestination();
  });
}

void VerifyOTpViewController::loadView() {
  ViewController::loadView();
  auto root = view();
  auto describe = std::make_shared<Label>("Enter the OTP sent to your mobile number");
  describe->numberOfLines = 0;
  root->addSubview(describe);
  decpLabel = describe;
  // Each field calls moveToNextField whenever its text changes; that trims the text to one
  // character and advances focus.
  for (auto& slot : numberFields) {
    auto field = std::make_shared<RegistrationTextField>();
    field->keyboardType = KeyboardType::NumberPad;
    field->addTarget(this, [this](Control& sender) { moveToNextField(static_cast<TextField&>(sender)); },
                     EditingChanged);
    root->addSubview(field);
    slot = field;
  }
  auto text = std::make_shared<Label>("Resend OTP in");
  auto seconds = std::make_shared<Label>();
  auto resend = std::make_shared<Button>();
  resend->setTitle("Resend OTP");
  resend->addTarget(this, [this](Control&) { resendOtp(); }, TouchUpInside);
  auto submit = std::make_shared<Button>();
  submit->setTitle("Verify");
  submit->addTarget(this, [this](Control&) { verifyOtp(); }, TouchUpInside);
  auto back = std::make_shared<Button>();
  back->addTarget(this, [this](Control&) {
    if (auto* navigation = navigationController()) navigation->popViewController(false);
  }, TouchUpInside);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{text, seconds, resend, submit, back})
    root->addSubview(v);
  resendOtpTextLabel = text;
  resendOtpLabel = seconds;
  resentOTPButton = resend;
  submitButton = submit;
  backButton = back;
  // The height constraint is only created here; viewDidLoad sets its constant from the view's
  // height.
  bottomCnstrnt = addHeightConstraint(*root);
}

// A blue border marks the field being edited, and gray marks an idle or emptied one; this border
// replaces the field's own style.
void VerifyOTpViewController::styleDigitField(TextField& field, bool blue) {
  field.borderStyle = TextBorderStyle::None;
  field.layer().cornerRadius = 10;
  field.layer().borderWidth = 1;
  field.layer().borderColor = blue ? Color::systemBlue() : Color::gray();
}

void VerifyOTpViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  for (auto& slot : numberFields)
    if (auto field = slot.lock()) {
      field->setDelegate(weakAs<TextFieldDelegate>());
      styleDigitField(*field, false);
    }
  auto submit = submitButton.lock();
  if (submit) {
    submit->layer().cornerRadius = 10;
    applyShadowStyle(*submit);
  }
  // Resend stays hidden while the count-down runs, and updateResend shows it once the counter
  // reaches zero.
  if (auto resend = resentOTPButton.lock()) resend->setHidden(true);
  startResendTimer();
  if (auto back = backButton.lock())
    back->setAttributedTitle(partlyGreyTitle("Entered wrong number? Change here", 21));
  // Verify starts unusable, and updateSubmitButton enables it once all four fields hold a
  // character.
  if (submit) setUsable(*submit, false);
  if (auto first = numberFields[0].lock()) first->becomeFirstResponder();
  describeDestination();
  if (auto height = bottomCnstrnt.lock()) height->constant = formContentHeight(view()->frame().height());
}

void VerifyOTpViewController::describeDestination() {
  // For a ten-character number such as 0123456789, substr(6) keeps 6789, shown after seven
  // asterisks and followed by the masked email (masked from an empty string when none is stored).
  // Without such a number the label keeps its default text.
  if (!mobileNumber_ || characterCount(*mobileNumber_) != 10) return;
  if (auto label = decpLabel.lock())
    label->setText("Enter the OTP sent to your number ending with *******" + mobileNumber_->substr(6) +
                   " or to your email id " + maskEmail(emailId_.value_or("")));
}

void VerifyOTpViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  AnalyticsManager::shared().logScreenView("Login_VerifyOtp", "VerifyOTpViewController");
}

void VerifyOTpViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  setNavigationBarHidden(*this, true, true);
}

// When no timer is held, this schedules a repeating one-second timer whose firings call
// updateResend only while the screen lives. The timer is kept in timer_ so updateResend can stop
// it.
void VerifyOTpViewController::startResendTimer() {
  if (timer_) {
    timer_->invalidate();
    return;
  }
  timer_ = platform::Timer::scheduled(
      1.0, true, whileAlive(this, [](VerifyOTpViewController& self, platform::Timer&) { self.updateResend(); }));
}

// Each firing first decrements the counter and then shows the new value padded to two digits: a
// counter of 30 shows 29, 10 shows 09 and 1 shows 00. A firing that finds the counter at 0 resets
// it to 30, hides both labels, shows the resend button, and invalidates and drops the timer, so
// the next startResendTimer schedules a fresh one.
void VerifyOTpViewController::updateResend() {
  auto text = resendOtpTextLabel.lock();
  auto seconds = resendOtpLabel.lock();
  auto resend = resentOTPButton.lock();
  if (counter > 0) {
    --counter;
    const std::string shown = (counter < 10 ? "0" : "") + std::to_string(counter);
    if (text) text->setHidden(false);
    if (seconds) {
      seconds->setHidden(false);
      seconds->setText(shown);
    }
    if (resend) resend->setHidden(true);
    return;
  }
  counter = kCountdownSeconds;
  if (text) text->setHidden(true);
  if (seconds) seconds->setHidden(true);
  if (resend) resend->setHidden(false);
  if (timer_) timer_->invalidate();
  timer_.reset();
}

// Matches by object identity against the four slots and returns -1 for a field that is not among
// them or whose slot has expired.
int VerifyOTpViewController::indexOf(const TextField& field) const {
  for (size_t i = 0; i < numberFields.size(); ++i)
    if (numberFields[i].lock().get() == &field) return static_cast<int>(i);
  return -1;
}

bool VerifyOTpViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                              const std::string& replacement) {
  // Accepts the edit only when the resulting text has at most one character, and refuses it when
  // no proposed text comes back. Deleting the only character leaves an empty text, which is
  // allowed.
  auto proposed = replacingCharacters(field.text(), range, replacement);
  return proposed && characterCount(proposed->text()) < 2;
}

void VerifyOTpViewController::textFieldDidBeginEditing(TextField& field) {
  // Entering a field wipes its digit, so a retyped digit replaces the old one instead of being
  // refused by the one-character rule.
  field.setText("");
  styleDigitField(field, true);
}

void VerifyOTpViewController::moveToNextField(TextField& field) {
  // Keeps only the last character should more than one arrive; for example, 47 becomes 7.
  if (!field.text().empty()) field.setText(lastCharacter(field.text()).value_or(""));
  const int index = indexOf(field);
  if (index < 0) return;
  // Fields 0 to 2 hand focus to the next one, while the fourth gives up focus, which ends its
  // editing and leads to updateSubmitButton.
  if (index < 3) {
    if (auto next = numberFields[static_cast<size_t>(index) + 1].lock()) next->becomeFirstResponder();
  } else {
    field.resignFirstResponder();
  }
}

void VerifyOTpViewController::textFieldDidEndEditing(TextField& field) { updateSubmitButton(field); }

void VerifyOTpViewController::updateSubmitButton(TextField& field) {
  // An emptied field goes back to gray. The first empty or expired slot stops the check, so the
  // controls below change only when all four digits are present; nothing here makes Verify
  // unusable again.
  if (field.text().empty()) styleDigitField(field, false);
  for (auto& slot : numberFields) {
    auto digit = slot.lock();
    if (!digit || digit->text().empty()) return;
  }
  if (auto resend = resentOTPButton.lock()) resend->setHidden(false);
  if (auto seconds = resendOtpLabel.lock()) seconds->setHidden(true);
  if (auto text = resendOtpTextLabel.lock()) text->setHidden(true);
  if (auto submit = submitButton.lock()) setUsable(*submit, true);
}

bool VerifyOTpViewController::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

void VerifyOTpViewController::textFieldDidDeleteBackward(RegistrationTextField& field) {
  const int index = indexOf(field);
  // Backspace in a filled fourth field clears it and keeps focus there. In any later field it
  // moves focus to the previous one, and the first field keeps focus.
  if (index == 3 && !field.text().empty()) {
    field.setText("");
    return;
  }
  if (index >= 1)
    if (auto previous = numberFields[static_cast<size_t>(index) - 1].lock()) previous->becomeFirstResponder();
}

void VerifyOTpViewController::clearDigits() {
  for (auto& slot : numberFields)
    if (auto field = slot.lock()) field->setText("");
}

void VerifyOTpViewController::verifyOtp() {
  // Expired slots add nothing, so the count check also covers a missing field; anything other than
  // exactly four characters sends nothing.
  std::string otp;
  for (auto& slot : numberFields)
    if (auto field = slot.lock()) otp += field->text();
  if (characterCount(otp) != 4) return;
  if (!Reachability::isConnectedToNetwork()) showConnectionUnsuccessfulAlert(*this);
  ProgressView::showWithStatus("Verifying...");
  // An absent uuid is sent as an empty string.
  UserProfileNetworkInterface::shared().generateOtp(
      uuid_.value_or(""), otp, whileAlive(this, [](VerifyOTpViewController& self, const CloudReply& reply) {
        self.handleVerifyResponse(reply);
      }));
}

void VerifyOTpViewController::handleVerifyResponse(const CloudReply& reply) {
  // This runs only while the screen lives and hides the progress shown by verifyOtp. A non-success
  // shows kFailedTryAgain for an unrecognised reply and otherwise the reply's message: the cloud's
  // message for a refusal, or kSomethingWentWrong when the reply could not be read.
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  if (read.is(ReadReply::Kind::success)) {
    runOnMainWhileAlive(this, [](VerifyOTpViewController& self) { self.showVerifyResult(); });
    return;
  }
  Helper::showToast(read.is(ReadReply::Kind::other) ? kFailedTryAgain : read.message);
}

void VerifyOTpViewController::showVerifyResult() {
  // The alert takes this screen as its delegate: its action leads to continueAfterVerification and
  // its error action to clearDigits.
  AlertContent content{"ic_otp_success", "You have successfully verified your OTP", true, "OK", false};
  SelectionAlertManager::shared().showAlert(content, std::dynamic_pointer_cast<VerifyOTpViewController>(shared_from_this()));
  AnalyticsManager::shared().logEvent("verified_otp");
}

void VerifyOTpViewController::continueAfterVerification() {
  // An absent flag counts as the sign-in flow.
  if (!fromForgotPassword_.value_or(false)) {
    // The cloud is asked with the credentials in the keychain.
    User user;
    user.firstName = platform::Keychain::shared().string(keychain_item::kUserName);
    SignInReplyHandler::send(weakAs<ViewController>(), SignInReplyHandler::Road::afterOtp, user);
    return;
  }
  // The forgotten-password flow passes empty strings and only the uuid to the new-password screen.
  SetNewPasswordViewController::open(*this, "", "", uuid_);
}

void VerifyOTpViewController::handleLoginResponse(const CloudReply& reply, const User& sent) {
  // Hands the reply to a SignInReplyHandler on the after-OTP road, with this screen as its view
  // controller.
  SignInReplyHandler(weakAs<ViewController>(), SignInReplyHandler::Road::afterOtp).handleLoginResponse(reply, sent);
}

void VerifyOTpViewController::resendOtp() {
  if (!Reachability::isConnectedToNetwork()) showConnectionUnsuccessfulAlert(*this);
  ProgressView::show();
  // The count-down is not restarted here; that happens only on a successful reply that carries a
  // message.
  UserProfileNetworkInterface::shared().resendOtp(
      uuid_.value_or(""), whileAlive(this, [](VerifyOTpViewController& self, const CloudReply& reply) {
        self.handleResendResponse(reply);
      }));
}

void VerifyOTpViewController::handleResendResponse(const CloudReply& reply) {
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  // A success or other reply without a message string is ignored. A successful resend logs an
  // event, restarts the count-down and shows the message. Another kind of reply with a message
  // clears the four fields and makes Verify unusable, so the new code must be typed in full.
  const bool hasMessage = textOf(read.dictionary, "message").has_value();
  switch (read.kind) {
    case ReadReply::Kind::unreadable:
    case ReadReply::Kind::refused:
      Helper::showToast(read.message);
      return;
    case ReadReply::Kind::success:
      if (!hasMessage) return;
      AnalyticsManager::shared().logEvent("resend_otp");
      startResendTimer();
      Helper::showToast(read.message);
      return;
    case ReadReply::Kind::other:
      if (!hasMessage) return;
      Helper::showToast(read.message);
      clearDigits();
      if (auto submit = submitButton.lock()) setUsable(*submit, false);
      return;
  }
}
