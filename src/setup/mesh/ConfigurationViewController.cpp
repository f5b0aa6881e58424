/*
 * Runs the screen that waits while an installer configures the place. It builds its views in code,
 * and as it appears it takes the shared agent's delegate slot and starts the poll; as it
 * disappears it gives both up, but only if it still holds the slot. Status replies come in through
 * didReceiveConfigStatus and go to handleStatus on the main queue. handleStatus moves the progress
 * image from waiting to syncing and asks the agent to mark the authorisation or download the
 * place. didSavePlace ends at complete, and showRetry with actionButtonPressed restart polling
 * after a failure. isDownloading and isPlaceAvailable together drop replies that arrive once a
 * download has begun or finished.
 */
#include "setup/mesh/ConfigurationViewController.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/WindowRoot.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "setup/mesh/ProceedConfigurationViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// Seconds the success overlay for status 3 stays up before it is dismissed.
constexpr double kSuccessSeconds = 0.8;

// The care number stored in settings, or the status screen's default when none is stored. The help
// text and the CALL action both use it.
std::string careNumber() {
  return platform::Settings::string(GatewayStatusViewController::kCareNumberSetting,
                                    GatewayStatusViewController::kDefaultCareNumber);
}

}  // namespace

std::shared_ptr<ConfigurationViewController> ConfigurationViewController::instantiate() {
  return instantiateScene<ConfigurationViewController>();
}

// Returns nullptr when the scene cannot be instantiated or showScreen reports failure. The config
// is set before the screen is shown.
std::shared_ptr<ConfigurationViewController> ConfigurationViewController::open(ViewController& opener,
                                                                               PlaceAuthConfig config, ShowAs how) {
  auto screen = instantiate();
  if (!screen) return nullptr;
  screen->placeAuthConfigObj = std::move(config);
  return showScreen(opener, screen, how) ? screen : nullptr;
}

std::string ConfigurationViewController::helpText() {
  return "For any help please contact\n\nCustomer Care: " + careNumber();
}

// Only weak references to the views are kept, so every later use locks them and skips the step
// when a view is gone. Retry and help get their targets once, here. Home and add-gateway get
// theirs in viewWillAppear.
void ConfigurationViewController::loadView() {
  ViewController::loadView();
  auto progress = std::make_shared<ImageView>();
  auto status = std::make_shared<ImageView>();
  auto heading = std::make_shared<Label>("Electrician is configuring your switches");
  auto description = std::make_shared<Label>("Please wait while your electrician configures your home");
  description->numberOfLines = 0;
  auto help = std::make_shared<Button>();
  help->setTitle("Need help?");
  help->addTarget(this, [this](Control&) { didSelectedHelp(); }, TouchUpInside);
  auto retry = std::make_shared<Button>();
  retry->setTitle("Retry");
  retry->addTarget(this, [this](Control&) { actionButtonPressed(); }, TouchUpInside);
  auto home = std::make_shared<Button>();
  home->setTitle("Go to Home");
  auto gateway = std::make_shared<Button>();
  gateway->setTitle("Add Gateway");
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{progress, status, heading, description, help, retry, home, gateway})
    view()->addSubview(v);
  // The weak fields are assigned after addSubview, so the superview already holds the strong
  // reference when the locals go out of scope.
  progressImageView = progress;
  statusImageView = status;
  confiStatusTextLabel = heading;
  decpTextLabel = description;
  retryButton = retry;
  goBacktoHomeButton = home;
  addGatewayButton = gateway;
}

void ConfigurationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::UserDefaults::standard().set(user_default::kViewType, "configuration");
  // When the opener named no place, the current place's uid, if there is one, is filled in.
  // placeAuthConfig() then names a place whenever one is current.
  if (!placeAuthConfigObj.placeUid) placeAuthConfigObj.placeUid = currentPlaceUidIfPresent();
  if (auto progress = progressImageView.lock()) progress->image = Image::named("ap_progress1");
  for (const auto& weak : {retryButton, goBacktoHomeButton}) {
    if (auto button = weak.lock()) {
      button->layer().cornerRadius = 10;
      applyShadowStyle(*button);
    }
  }
  // Add Gateway stays hidden until didSavePlace learns whether the stored place has an active
  // gateway.
  if (auto gateway = addGatewayButton.lock()) gateway->setHidden(true);
}

void ConfigurationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true);
  if (auto status = statusImageView.lock()) status->image = Image::named("elec_config");
  if (auto home = goBacktoHomeButton.lock()) {
    // Targets are removed before they are added, so repeated appearances leave one handler per
    // button.
    home->removeTarget(this);
    home->addTarget(this, [this](Control&) { goBackToHome(); }, TouchUpInside);
  }
  if (auto gateway = addGatewayButton.lock()) {
    gateway->removeTarget(this);
    gateway->addTarget(this, [this](Control&) { addNewGateway(); }, TouchUpInside);
  }
  auto& agent = ElectricianConfigAgent::shared();
  agent.delegate = weakAs<ConfigurationViewProtocol>();
  // startStatusTimer stops any running timer first, so appearing again restarts the 3-second phase
  // and never runs two polls.
  agent.startStatusTimer();
  // Retry is hidden because a new poll has just begun. showRetry reveals it again on failure.
  if (auto retry = retryButton.lock()) retry->setHidden(true);
  setTabBarHidden(*this, true);
  AnalyticsManager::shared().logScreenView("Config_Process", "ConfigurationViewController");
}

void ConfigurationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto& agent = ElectricianConfigAgent::shared();
  // Only the screen that still holds the delegate slot stops the shared poll. A screen that took
  // the slot later keeps its timer.
  if (agent.delegate.lock().get() == static_cast<ConfigurationViewProtocol*>(this)) {
    agent.delegate.reset();
    agent.stopStatusTimer();
  }
}

// kImages is indexed by the enum value (waiting 0, syncing 1, complete 2), so the enum order and
// the array must stay aligned. Waiting changes only the image; syncing and complete also set both
// texts.
void ConfigurationViewController::show(State newState) {
  state = newState;
  static const char* const kImages[] = {"ap_progress1", "ap_progress2", "ap_progress3"};
  if (auto progress = progressImageView.lock()) progress->image = Image::named(kImages[static_cast<int>(newState)]);
  if (newState == State::waiting) return;
  const bool complete = newState == State::complete;
  if (auto description = decpTextLabel.lock()) description->setText(complete ? kCompletionDecp : kSyncDecp);
  if (auto heading = confiStatusTextLabel.lock())
    heading->setText(complete ? "Setup complete" : "Syncing  configuration");
}

void ConfigurationViewController::didReceiveConfigStatus(const platform::Json& reply) {
  // The reply is copied into the block. The block runs on the main queue and is dropped if the
  // screen is gone by then.
  runOnMainWhileAlive(this, [reply](ConfigurationViewController& self) { self.handleStatus(reply); });
}

void ConfigurationViewController::handleStatus(const platform::Json& reply) {
  const auto status = integerOf(reply, "status");
  // A reply with no numeric status, or one that arrives while a download runs or after the place
  // was stored, changes nothing. This is what keeps late poll replies from marking or downloading
  // twice.
  if (!status || isDownloading || isPlaceAvailable) return;
  if (auto retry = retryButton.lock()) retry->setHidden(true);
  auto& agent = ElectricianConfigAgent::shared();
  // For example, {"status": 3} sets isDownloading, shows the overlay for 0.8 s, and calls
  // fetchPlaceData; a second {"status": 3} that was in flight then stops at the guard. Any other
  // status only hides retry.
  if (*status == 3 || *status == 4) isDownloading = true;
  // Status 4 means the authorisation is already marked, so only the place is downloaded. Status 3
  // marks it first through fetchPlaceData, which downloads on success.
  if (*status == 4) {
    // "Setup complete" waits for the stored place.
    show(State::syncing);
    agent.stopStatusTimer();
    agent.fetchPlaceDetails();
  } else if (*status == 3) {
    ProgressHUD::showSuccess("Electrican configured successfully");
    ProgressHUD::dismiss(kSuccessSeconds);
    show(State::syncing);
    agent.fetchPlaceData();
    agent.stopStatusTimer();
  }
}

// Add Gateway shows only when the stored place has no active gateway. Setting isPlaceAvailable
// makes handleStatus ignore later replies and makes goBackToHome clear the banner flag.
void ConfigurationViewController::didSavePlace(bool hasActiveGateway) {
  runOnMainWhileAlive(this, [hasActiveGateway](ConfigurationViewController& self) {
    self.show(State::complete);
    if (auto gateway = self.addGatewayButton.lock()) gateway->setHidden(hasActiveGateway);
    self.isPlaceAvailable = true;
    self.isDownloading = false;
    platform::UserDefaults::standard().set(user_default::kConfigProcess, false);
  });
}

void ConfigurationViewController::showMessage(const std::optional<std::string>& message) {
  Helper::showToast(message.value_or(""));
}

void ConfigurationViewController::showProgress(const std::string& text) { ProgressView::showWithStatus(text); }

void ConfigurationViewController::hideProgress() { ProgressView::hide(); }

// Clearing isDownloading lets the next status reply start the download again. handleStatus stopped
// the timer, so actionButtonPressed has to start it again.
void ConfigurationViewController::showRetry() {
  isDownloading = false;
  if (auto retry = retryButton.lock()) retry->setHidden(false);
}

void ConfigurationViewController::actionButtonPressed() {
  // Without a connection only the alert is shown and no poll starts.
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  ElectricianConfigAgent::shared().startStatusTimer();
}

void ConfigurationViewController::goBackToHome() {
  // Replacing the window's root releases this screen: read what it holds first.
  const bool placeAvailable = isPlaceAvailable;
  auto tabs = Storyboard::main().instantiate<TabBarController>("HomeTabBarController");
  // If the home tab bar cannot be built or there is no window, nothing changes and this screen
  // stays in place.
  if (!tabs || !applicationWindow()) return;
  // The zone screen decides on its configuration banner as it comes into
  // view, so the flag is written before the tab bar is shown.
  platform::UserDefaults::standard().set(user_default::kConfigProcess, !placeAvailable);
  makeWindowRoot(tabs);
  ProgressView::hide();
}

void ConfigurationViewController::addNewGateway() {
  ProceedConfigurationViewController::open(*this, true);
}

void ConfigurationViewController::didSelectedHelp() {
  auto alert = std::make_shared<AlertController>(kHelpTitle, helpText(), AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("CANCEL", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>("CALL", AlertAction::Style::Default, [](AlertAction&) {
    auto& application = Application::shared();
    const std::string call = "tel://" + careNumber();
    if (application.canOpenURL(call)) application.open(call);
  }));
  applyStyle(*alert);
  present(alert, false);
}

// Reacts to statuses 4 and 3 by itself, without the isDownloading and isPlaceAvailable guard and
// without stopping the poll. Status 3 here only shows the overlay and the syncing state. A missing
// reply is ignored.
void ConfigurationViewController::getConfigStatus() {
  installer_flow::requestStatus(
      whileAlive(this, [](ConfigurationViewController& self, const std::optional<platform::Json>& reply) {
        if (!reply) return;
        const auto status = integerOf(*reply, "status");
        // status is optional, so both comparisons are false when the reply carries no numeric
        // status.
        if (status == 4) {
          self.show(State::syncing);
          ElectricianConfigAgent::shared().fetchPlaceDetails();
        } else if (status == 3) {
          ProgressHUD::showSuccess("Electrican configured successfully");
          ProgressHUD::dismiss(kSuccessSeconds);
          self.show(State::syncing);
        }
      }));
}
