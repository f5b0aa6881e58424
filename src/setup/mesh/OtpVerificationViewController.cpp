/*
 * Shows the installer's one-time password in four read-only boxes and waits for the cloud to
 * report that the installer is in. The digits come from the array given to open or, when it has
 * fewer than four entries, from the keychain copy. Status arrives from one request at load and
 * from the shared agent's timer while the screen is visible. Both paths end in handleStatus, where
 * a status of 1 to 3 pushes the access-granted screen. Go to Home replaces the window root with
 * the home tab bar.
 */
#include "setup/mesh/OtpVerificationViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/WindowRoot.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "setup/mesh/AccesGrantedViewController.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

// Half-white at 30% alpha. Both the digit boxes and the details card use it for their borders.
Color boxBorder() { return Color::white(0.5, 0.3); }

}  // namespace

std::shared_ptr<OtpVerificationViewController> OtpVerificationViewController::instantiate() {
  return instantiateScene<OtpVerificationViewController>();
}

std::shared_ptr<OtpVerificationViewController> OtpVerificationViewController::open(ViewController& opener,
                                                                                   PlaceAuthConfig config,
                                                                                   std::vector<std::string> otpArray,
                                                                                   ShowAs how) {
  auto screen = instantiate();
  if (!screen) return nullptr;
  screen->placeAuthConfigObj = std::move(config);
  screen->otpArray = std::move(otpArray);
  // A nil result means the screen was never shown. This covers a scene that fails to instantiate
  // as well as a refused showScreen.
  return showScreen(opener, screen, how) ? screen : nullptr;
}

void OtpVerificationViewController::loadView() {
  ViewController::loadView();
  auto otpCard = std::make_shared<View>();
  otpCard->addSubview(std::make_shared<Label>("Share this OTP with your electrician"));
  // Pointers to the members let the loop create each box and store it into its own weak field in
  // one pass.
  std::weak_ptr<TextField>* boxes[] = {&otpOneDigitTextField, &otpTwoDigitTextField, &otpThreeDigitTextField,
                                       &otpFourDigitTextField};
  for (auto* box : boxes) {
    auto field = std::make_shared<TextField>();
    // The boxes only display digits and never take typing, so textFieldShouldReturn is reached
    // only if interaction is enabled elsewhere.
    field->isUserInteractionEnabled = false;
    otpCard->addSubview(field);
    *box = field;
  }
  auto details = std::make_shared<View>();
  auto name = std::make_shared<Label>();
  auto mobile = std::make_shared<Label>();
  details->addSubview(name);
  details->addSubview(mobile);
  auto home = std::make_shared<Button>();
  home->setTitle("Go to Home");
  // Capturing this is bounded by the button's lifetime inside this screen's view.
  home->addTarget(this, [this](Control&) { gotoHome(); }, TouchUpInside);
  view()->addSubview(otpCard);
  view()->addSubview(details);
  view()->addSubview(home);
  otpShadow = otpCard;
  detailsShadowView = details;
  electricianNameLabel = name;
  electricianMobileNoLabel = mobile;
  gobackToHome = home;
}

void OtpVerificationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The passed array wins when it holds at least four characters. Otherwise the stored keychain
  // OTP is split into characters, and nothing is shown when neither exists.
  if (otpArray.size() >= kDigits) {
    showDigits(otpArray);
  } else if (auto stored = platform::Keychain::shared().string(keychain_item::kInstallerOtp)) {
    showDigits(installer_flow::otpCharacters(*stored));
  }
  showInstaller();
  // The status request is sent once per load. Later checks come from the agent's timer that
  // viewWillAppear starts.
  getConfigStatus();
  for (const auto& weak : {otpOneDigitTextField, otpTwoDigitTextField, otpThreeDigitTextField, otpFourDigitTextField}) {
    if (auto box = weak.lock()) {
      box->layer().cornerRadius = 5;
      box->layer().borderWidth = 1;
      box->layer().borderColor = boxBorder();
    }
  }
  for (const auto& weak : {detailsShadowView, otpShadow})
    if (auto card = weak.lock()) card->backgroundColor = Color::whiteColor();
  if (auto details = detailsShadowView.lock()) {
    details->layer().borderWidth = 0.8;
    details->layer().borderColor = boxBorder();
    details->setClipsToBounds(false);
    details->layer().cornerRadius = 6;
    details->layer().shadowColor = Color::gray();
    details->layer().shadowOpacity = 0.6;
    details->layer().shadowRadius = 6;
    details->layer().shadowOffset = {1, 1};
  }
  // Writing "verify" here marks this screen as the flow's current step as soon as it loads,
  // whether or not it is pushed.
  platform::UserDefaults::standard().set(user_default::kViewType, "verify");
  setNavigationBarHidden(*this, true);
}

void OtpVerificationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& agent = ElectricianConfigAgent::shared();
  agent.delegate = weakAs<ConfigurationViewProtocol>();
  // The agent sends its status replies to didReceiveConfigStatus, which handles them as coming
  // from the agent.
  agent.startStatusTimer();
  setTabBarHidden(*this, true);
  if (auto home = gobackToHome.lock()) {
    home->layer().cornerRadius = 10;
    applyShadowStyle(*home);
  }
  AnalyticsManager::shared().logScreenView("Config_VerifyElectrician", "OtpVerificationViewController");
}

void OtpVerificationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& agent = ElectricianConfigAgent::shared();
  // The next screen of the flow may already have taken the agent.
  if (agent.delegate.lock().get() == static_cast<ConfigurationViewProtocol*>(this)) {
    // The agent is released only when this screen still holds it, so a following screen's delegate
    // and timer survive.
    agent.delegate.reset();
    agent.stopStatusTimer();
  }
}

void OtpVerificationViewController::touchesBegan(Point) { view()->endEditing(true); }

bool OtpVerificationViewController::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

std::vector<std::string> OtpVerificationViewController::shownDigits() const {
  std::vector<std::string> digits;
  for (const auto& weak : {otpOneDigitTextField, otpTwoDigitTextField, otpThreeDigitTextField, otpFourDigitTextField})
    if (auto box = weak.lock()) digits.push_back(box->text());
  return digits;
}

void OtpVerificationViewController::showDigits(const std::vector<std::string>& characters) {
  // Fewer than four characters leave the boxes untouched; extra characters beyond four are
  // ignored.
  if (characters.size() < kDigits) return;
  const std::weak_ptr<TextField> boxes[] = {otpOneDigitTextField, otpTwoDigitTextField, otpThreeDigitTextField,
                                            otpFourDigitTextField};
  for (size_t i = 0; i < kDigits; ++i)
    if (auto box = boxes[i].lock()) box->setText(characters[i]);
}

void OtpVerificationViewController::showInstaller() {
  // The installer's name and number, from the authorisation or the stored flow.
  const auto& person = placeAuthConfigObj.userDet;
  auto& defaults = platform::UserDefaults::standard();
  const auto first =
      person && person->firstName ? person->firstName : defaults.stringIfPresent(user_default::kOtpFirstName);
  const auto last =
      person && person->firstName ? person->lastName : defaults.stringIfPresent(user_default::kOtpLastName);
  const auto phone =
      person && person->phoneNumber ? person->phoneNumber : defaults.stringIfPresent(user_default::kOtpPhoneNumber);
  if (auto name = electricianNameLabel.lock(); name && first) name->setText(*first + " " + last.value_or(""));
  if (auto mobile = electricianMobileNoLabel.lock(); mobile && phone) mobile->setText(*phone);
}

void OtpVerificationViewController::getConfigStatus() {
  installer_flow::requestStatus(
      whileAlive(this, [](OtpVerificationViewController& self, const std::optional<platform::Json>& reply) {
        if (reply) self.handleStatus(*reply, false);
      }));
}

void OtpVerificationViewController::handleStatus(const platform::Json& reply, bool fromAgent) {
  const auto status = integerOf(reply, "status");
  // For example, status 0 or 4 falls through to the "otp" check, as does a missing status.
  if (status && *status >= 1 && *status <= 3) {
    // Only the agent's timer is stopped here. A reply from the load-time request leaves the timer
    // running while the next screen opens.
    if (fromAgent) ElectricianConfigAgent::shared().stopStatusTimer();
    return openAccessGranted(reply);
  }
  if (auto otp = textOf(reply, "otp")) showDigits(installer_flow::otpCharacters(*otp));
}

void OtpVerificationViewController::openAccessGranted(const platform::Json& reply) {
  auto granted = AccesGrantedViewController::instantiate();
  if (!granted) return;
  const auto placeUid = textOf(reply, "placeUid");
  placeAuthConfigObj.placeUid = placeUid;
  auto& defaults = platform::UserDefaults::standard();
  // The place uid is saved, or a stale one is removed, so the stored value always matches this
  // reply.
  if (placeUid) {
    defaults.set(user_default::kInstallerPlaceUid, *placeUid);
  } else {
    defaults.remove(user_default::kInstallerPlaceUid);
  }
  // The copy is taken after placeUid is set, so the access-granted screen receives the reply's
  // place.
  granted->placeAuthConfigObj = placeAuthConfigObj;
  granted->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  // Without a navigation controller the access-granted screen is created but never shown.
  if (auto* navigation = navigationController()) navigation->pushViewController(granted, false);
}

void OtpVerificationViewController::gotoHome() {
  auto tabs = Storyboard::main().instantiate<TabBarController>("HomeTabBarController");
  // Nothing is written to the defaults unless both the home tab bar and the window exist.
  if (!tabs || !applicationWindow()) return;
  // The zone screen decides on its configuration banner as it comes into
  // view, so the flag is written before the tab bar is shown.
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(user_default::kConfigProcess, true);
  defaults.remove(user_default::kProfilePicture);
  makeWindowRoot(tabs);
  ProgressView::hide();
}
