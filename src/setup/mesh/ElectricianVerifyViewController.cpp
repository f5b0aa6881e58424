/*
 * Collects the electrician's phone number and asks the cloud to generate an OTP for it. On success
 * it saves the authorisation and installer details, then opens the OTP screen. Input is limited to
 * digits within kLongestPhoneNumber. The request runs only with text present and a network
 * connection, and its reply is handled only while the screen exists. view.type is set to
 * "electrician" when the reply succeeds and to "verify" just before the OTP screen opens.
 */
#include "setup/mesh/ElectricianVerifyViewController.hpp"

#include "app/model/Parser.hpp"
#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "screens/places/NameFieldFilter.hpp"
#include "setup/mesh/OtpVerificationViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// Seconds before the overlay is dismissed after the empty-number toast or the success overlay.
constexpr double kOverlaySeconds = 0.8;

// Writes the value, or removes the key when the value is absent, so details from an earlier
// authorisation do not linger.
void setOrRemove(const char* key, const std::optional<std::string>& value) {
  auto& defaults = platform::UserDefaults::standard();
  if (value) {
    defaults.set(key, *value);
  } else {
    defaults.remove(key);
  }
}

}  // namespace

std::shared_ptr<ElectricianVerifyViewController> ElectricianVerifyViewController::instantiate() {
  return instantiateScene<ElectricianVerifyViewController>();
}

// Pushed without animation. isEnableBackButton_ marks the screen as opened from another screen:
// viewDidLoad then leaves view type alone and back only pops.
std::shared_ptr<ElectricianVerifyViewController> ElectricianVerifyViewController::open(ViewController& opener) {
  return pushScene<ElectricianVerifyViewController>(opener, false, [](ElectricianVerifyViewController& screen) {
    screen.isEnableBackButton_ = true;
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

void ElectricianVerifyViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  auto field = std::make_shared<TextField>();
  field->placeholder = "Electrician mobile number";
  field->keyboardType = KeyboardType::PhonePad;
  auto generate = std::make_shared<Button>();
  generate->setTitle("Generate OTP");
  generate->addTarget(this, [this](Control&) { generateOTPBtnAction(); }, TouchUpInside);
  view()->addSubview(back);
  view()->addSubview(std::make_shared<Label>("Enter your electrician's mobile number"));
  view()->addSubview(field);
  view()->addSubview(generate);
  backButton = back;
  phoneNoTextField = field;
  generateOTPButton = generate;
}

void ElectricianVerifyViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Only when this screen is the flow's current step, not opened through open, is view type set to
  // "electrician" on load.
  if (!isEnableBackButton_) platform::UserDefaults::standard().set(user_default::kViewType, "electrician");
  if (auto back = backButton.lock()) {
    // Hidden here and shown in viewWillAppear.
    back->setHidden(true);
    // Pushed from another screen, back only returns there; as the flow's
    // current step it leaves the flow for the home.
    back->addTarget(this, [this](Control&) { isEnableBackButton_ ? backButtonAction() : didTapOnbackButton(); },
                    TouchUpInside);
  }
}

void ElectricianVerifyViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true, animated);
  setTabBarHidden(*this, true);
  if (auto field = phoneNoTextField.lock()) field->setDelegate(weakAs<TextFieldDelegate>());
  if (auto generate = generateOTPButton.lock()) {
    generate->layer().cornerRadius = 5;
    applyShadowStyle(*generate);
  }
  if (auto back = backButton.lock()) back->setHidden(false);
  AnalyticsManager::shared().logScreenView("Config_RequestElecOtp", "ElectricianVerifyViewController");
}

void ElectricianVerifyViewController::touchesBegan(Point) { view()->endEditing(true); }

// Accepts an edit only when nameFieldAccepts allows it within kLongestPhoneNumber and the
// resulting text has only digits. For example typing "5" into "98" gives "985" and passes, while
// pasting "9-8" fails. A range that replacingCharacters cannot apply gives no text and is
// rejected.
bool ElectricianVerifyViewController::phoneFieldAccepts(TextField& field, TextRange range,
                                                        const std::string& replacement) {
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  const bool withinLength = nameFieldAccepts(field, range, replacement, kLongestPhoneNumber);
  return withinLength && proposed && isAllowedInput(proposed->text(), "0123456789");
}

bool ElectricianVerifyViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                                      const std::string& replacement) {
  return phoneFieldAccepts(field, range, replacement);
}

bool ElectricianVerifyViewController::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

void ElectricianVerifyViewController::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void ElectricianVerifyViewController::didTapOnbackButton() {
  platform::UserDefaults::standard().set(user_default::kViewType, "zone");
  backButtonAction();
}

void ElectricianVerifyViewController::generateOTPBtnAction() {
  view()->endEditing(true);
  auto field = phoneNoTextField.lock();
  // A field that no longer exists counts as empty text.
  const std::string phone = field ? field->text() : "";
  if (phone.empty()) {
    Helper::showToast("Enter Electrician Phone number");
    ProgressHUD::dismiss(kOverlaySeconds);
    return;
  }
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  ProgressView::showWithStatus("Verifying...");
  // The completion is wrapped so it runs only while the screen exists.
  UserProfileNetworkInterface::shared().verifyElectrician(
      phone, whileAlive(this, [](ElectricianVerifyViewController& self, const CloudReply& reply) {
        self.handleVerifyReply(reply);
      }));
}

void ElectricianVerifyViewController::handleVerifyReply(const CloudReply& reply) {
  // The progress view is hidden for every kind of reply before the reply is read.
  ProgressView::hide();
  const ReadReply read = readReply(reply);
  if (read.is(ReadReply::Kind::success)) return didVerify(read.dictionary);
  // Anything but a reply that could not be read or a refusal means the number was not taken.
  Helper::showToast(read.is(ReadReply::Kind::other) ? "Enter a valid Electrician Mobile number" : read.message);
}

void ElectricianVerifyViewController::didVerify(const platform::Json& reply) {
  ProgressHUD::showSuccess("OTP Generated successfully");
  ProgressHUD::dismiss(kOverlaySeconds);
  const PlaceAuthConfig config = Parser::shared().parsePlaceAuthConfig(reply);
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(user_default::kViewType, "electrician");
  const auto uuid = textOf(reply, "uuid");
  const auto otp = textOf(reply, "otp");
  // Without both uuid and otp the flow stops after the overlay, and no authorisation or installer
  // detail is stored.
  if (!uuid || !otp) return;
  // PlaceAuthUID is the uid the agent's status poll reads, and InstallerPlaceUid is the one
  // fetchPlaceData marks. A reply without placeUid removes the old value.
  defaults.set(user_default::kPlaceAuthUID, *uuid);
  setOrRemove(user_default::kInstallerPlaceUid, textOf(reply, "placeUid"));
  // The rest runs on the main queue and is skipped if the screen is gone. Both connections are
  // stopped before the OTP screen opens.
  runOnMainWhileAlive(this, [config, otp = *otp](ElectricianVerifyViewController& self) {
    ConnectivityManager::shared().bleManager.stopConnection();
    ConnectivityManager::shared().wifiManager.stopConnection();
    const std::shared_ptr<User> installer = config.userDet;
    // Each of the three installer details is stored or removed, so a reply without a user clears
    // all three.
    setOrRemove(user_default::kOtpFirstName, installer ? installer->firstName : std::nullopt);
    setOrRemove(user_default::kOtpLastName, installer ? installer->lastName : std::nullopt);
    setOrRemove(user_default::kOtpPhoneNumber, installer ? installer->phoneNumber : std::nullopt);
    // The OTP is kept in the keychain; storePlace removes it once the configured place is stored.
    platform::Keychain::shared().set(keychain_item::kInstallerOtp, otp);
    platform::UserDefaults::standard().set(user_default::kViewType, "verify");
    OtpVerificationViewController::open(
        self, config, installer_flow::otpCharacters(otp),
        {.pushed = true, .animated = false, .style = ModalPresentationStyle::FullScreen});
  });
}
