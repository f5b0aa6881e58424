/*
 * Shows the outcome of an access-point set-up and routes the user onward. open() stores the
 * ApModeProgress and an optional fan. Each viewWillAppear redraws from them through configure,
 * rewires the three buttons and starts an upload of unsynced devices. configure picks the retry
 * button's title and tag, and retryButtonAction later reads that tag to decide which screen in the
 * navigation stack to pop back to. The home button replaces the window's root and stores or clears
 * the fan's MAC address in user defaults before the fan connection check starts.
 */
#include "setup/wifi/ApModeStatusViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/WindowRoot.hpp"
#include "screens/home/HomeTabBarController.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/UnsyncedDevicesUpload.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

// Storyboard identifiers matched against the screens in the navigation stack.
constexpr const char* kAddDeviceScene = "AddDeviceViewController";
constexpr const char* kNewWifiDeviceScene = "AddNewWiFiDeviceViewController";

// The customer-care number from settings, falling back to kDefaultCareNumber.
std::string careNumber() {
  return platform::Settings::string(GatewayStatusViewController::kCareNumberSetting,
                                    GatewayStatusViewController::kDefaultCareNumber);
}

}  // namespace

std::shared_ptr<ApModeStatusViewController> ApModeStatusViewController::instantiate() {
  return instantiateScene<ApModeStatusViewController>();
}

std::shared_ptr<ApModeStatusViewController> ApModeStatusViewController::open(ViewController& opener,
                                                                              ApModeProgress progress,
                                                                              std::shared_ptr<WifiFan> fan) {
  return pushScene<ApModeStatusViewController>(opener, true, [&](ApModeStatusViewController& screen) {
    screen.apModeProgress = std::move(progress);
    screen.wifiFan = std::move(fan);
  });
}

std::string ApModeStatusViewController::helpText() {
  // Built on each call, so a changed care-number setting shows the next time help is opened.
  return "For any help please contact\n\nCustomer Care: " + careNumber();
}

void ApModeStatusViewController::loadView() {
  ViewController::loadView();
  auto progressImage = std::make_shared<ImageView>();
  auto statusImage = std::make_shared<ImageView>();
  auto title = std::make_shared<Label>();
  auto description = std::make_shared<Label>();
  auto retry = std::make_shared<Button>();
  auto home = std::make_shared<Button>();
  // Retry gets no title here; configure sets it from the result.
  home->setTitle("Go to Home");
  auto help = std::make_shared<Button>();
  help->setTitle("Help");
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{progressImage, statusImage, title, description, retry, home, help})
    view()->addSubview(v);
  progressImageView = progressImage;
  statusImageView = statusImage;
  titleLabel = title;
  descriptionLabel = description;
  retryButton = retry;
  gotoHomeButton = home;
  helpButtonButton = help;
}

void ApModeStatusViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  configure(apModeProgress);
  auto retry = retryButton.lock();
  auto home = gotoHomeButton.lock();
  auto help = helpButtonButton.lock();
  if (retry) {
    // viewWillAppear runs on every appearance, so old targets are removed first. Otherwise each
    // return to this screen would add another handler, and one tap would run the action several
    // times.
    retry->removeTarget(this);
    retry->addTarget(this, [this](Control&) { retryButtonAction(); }, TouchUpInside);
    retry->layer().cornerRadius = 5;
    retry->layer().borderWidth = 0.6;
    retry->layer().borderColor = colorFromHex("#465AEF");
  }
  if (home) {
    home->removeTarget(this);
    home->addTarget(this, [this](Control&) { gotoHomeButtonAction(); }, TouchUpInside);
    applyShadowStyle(*home);
    home->layer().cornerRadius = 5;
  }
  if (help) {
    help->removeTarget(this);
    help->addTarget(this, [this](Control&) { helpButtonAction(); }, TouchUpInside);
  }
  // Runs on each appearance, not just the first.
  syncUnsyncedDevices();
  AnalyticsManager::shared().logScreenView("Apmode_SuccessOrError", "ApModeStatusViewController");
}

// Three cases. Success with a fan shows "Add another device" with kAddAnotherTag and hides help.
// Success without a fan, as after a gateway, hides both buttons. Anything else, including no
// progress at all, shows "Try again" with kTryAgainTag and shows help.
void ApModeStatusViewController::configure(const std::optional<ApModeProgress>& progress) {
  // With no progress the images get Image::named("") and the labels get no text.
  if (auto image = progressImageView.lock())
    image->image = Image::named(progress ? progress->progressImage.value_or("") : "");
  if (auto image = statusImageView.lock())
    image->image = Image::named(progress ? progress->statusImage.value_or("") : "");
  if (auto label = titleLabel.lock()) label->setText(progress ? progress->title : std::nullopt);
  if (auto label = descriptionLabel.lock()) label->setText(progress ? progress->description : std::nullopt);
  auto retry = retryButton.lock();
  auto help = helpButtonButton.lock();
  // If either button is gone, visibility is left as it was.
  if (!retry || !help) return;
  retry->setHidden(true);
  const bool success = progress && progress->isSuccess.value_or(false);
  if (success && wifiFan) {
    help->setHidden(true);
    retry->setHidden(false);
    retry->setTitle("Add another device");
    retry->tag = kAddAnotherTag;
  } else if (success) {
    help->setHidden(true);
  } else {
    help->setHidden(false);
    retry->setHidden(false);
    retry->setTitle("Try again");
    retry->tag = kTryAgainTag;
  }
}

bool ApModeStatusViewController::isAddDeviceInStack() const {
  auto* navigation = navigationController();
  if (!navigation) return false;
  for (const auto& screen : navigation->viewControllers())
    if (screen->storyboardIdentifier == kAddDeviceScene) return true;
  return false;
}

void ApModeStatusViewController::retryButtonAction() {
  auto* navigation = navigationController();
  auto retry = retryButton.lock();
  if (!navigation || !retry) return;
  // The tag set by configure picks the target: kAddAnotherTag pops back to the add-device screen,
  // and any other tag pops back to the new-device screen.
  const std::string wanted = retry->tag == kAddAnotherTag ? kAddDeviceScene : kNewWifiDeviceScene;
  for (const auto& screen : navigation->viewControllers()) {
    if (screen->storyboardIdentifier != wanted) continue;
    // Pops to the first match counted from the bottom of the stack.
    navigation->popToViewController(screen.get(), true);
    return;
  }
  // With no new-device screen in the stack, Try again does nothing. With no add-device screen, one
  // is pushed without animation.
  if (retry->tag != kAddAnotherTag) return;
  AddDeviceViewController::open(*this, false);
}

void ApModeStatusViewController::gotoHomeButtonAction() {
  // Replacing the window's root may release this screen while it still reads its fan.
  const auto keepAlive = weak_from_this().lock();
  auto& defaults = platform::UserDefaults::standard();
  if (auto home = HomeTabBarController::instantiate()) {
    // The view type is stored only when the home screen could be built.
    defaults.set(user_default::kViewType, std::string("zone"));
    makeWindowRoot(home);
  }
  // The stored MAC is removed when there is no fan or the fan has no MAC, so no address from an
  // earlier set-up stays behind.
  if (wifiFan && wifiFan->macAddress)
    defaults.set(user_default::kConfigMacAddress, *wifiFan->macAddress);
  else
    defaults.remove(user_default::kConfigMacAddress);
  ConnectivityManager::shared().wifiManager.startFanConnectionCheck();
}

void ApModeStatusViewController::helpButtonAction() {
  auto alert = std::make_shared<AlertController>("Tarvolin", helpText(), AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("CANCEL", AlertAction::Style::Default));
  // The call runs only if this screen is still alive when CALL is tapped.
  alert->addAction(std::make_shared<AlertAction>(
      "CALL", AlertAction::Style::Default,
      whileAlive(this, [](ApModeStatusViewController& self, AlertAction&) { self.callCustomerCare(); })));
  applyStyle(*alert);
  present(alert, false);
}

void ApModeStatusViewController::callCustomerCare() {
  const std::string url = "tel://" + careNumber();
  auto& application = Application::shared();
  // Nothing happens when the tel URL cannot be opened.
  if (application.canOpenURL(url)) application.open(url);
}

void ApModeStatusViewController::syncUnsyncedDevices() {
  // Fire-and-forget: the upload's outcome is ignored.
  UnsyncedDevicesUpload::run("apmode status screen", LogCategory::wifiFan, [](UnsyncedDevicesUpload::Outcome) {});
}
