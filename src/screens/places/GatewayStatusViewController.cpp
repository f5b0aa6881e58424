/*
 * Builds and runs the gateway card. loadView makes the card, its two labels and three buttons, and
 * keeps them only in weak fields; viewDidLoad wires the swipe and the buttons and then fills the
 * texts once through updateStatus. Each viewWillAppear creates a GatewayPresenter, sets this
 * screen as its view and starts a smart-device sync; viewWillDisappear detaches it and drops the
 * reference, so every menu action that checks `presenter` does nothing until the next appearance.
 * The GatewayViewProtocol methods at the end are how the presenter answers: alerts, progress, the
 * provisioning outcome and the delete outcome.
 */
#include "screens/places/GatewayStatusViewController.hpp"

#include "app/model/GatewayDevice.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Settings.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

// Length in seconds of the animation in fadeAndDismiss that clears the dimmed background while the
// card is dismissed.
constexpr double kFadeSeconds = 0.4;

// The title and description pair that updateStatus puts on the two labels; both point at string
// literals, so they outlive the call.
struct StateText {
  const char* title;
  const char* description;
};

// The order of the checks decides the state: a missing gateway or a missing MAC address means "not
// configured", whatever the Wi-Fi says. Only after that does the shared Wi-Fi manager's
// `isGWConncted` flag choose between connected and disconnected. That flag is global, not read
// from this gateway, so a gateway with a MAC address and the flag false shows "Gateway is
// disconnected!".
StateText stateOf(const GatewayDevice* gateway) {
  if (!gateway || !gateway->macAddress)
    return {"Gateway is not configured!", "Your gateway WiFi configuration is still pending."};
  if (ConnectivityManager::shared().wifiManager.isGWConncted)
    return {"Gateway is connected!", "Gateway is connected successfully."};
  return {"Gateway is disconnected!",
          "Check that your gateway is connected to the WiFi and that your phone is connected to the same WiFi."};
}

// Creates a titled button and adds it to `parent`; the caller stores the returned pointer only in
// a weak field.
std::shared_ptr<Button> makeButton(View& parent, const std::string& title) {
  auto button = std::make_shared<Button>();
  button->setTitle(title);
  parent.addSubview(button);
  return button;
}

}  // namespace

// May return null; open checks for this and then presents nothing.
std::shared_ptr<GatewayStatusViewController> GatewayStatusViewController::instantiate() {
  return instantiateScene<GatewayStatusViewController>();
}

// The gateway and the delegate are set before present, so viewWillAppear, which builds the
// presenter from `gateway_`, already sees them. Both the screen and its navigation controller use
// OverFullScreen, so the opener stays visible under the dimmed background.
std::shared_ptr<GatewayStatusViewController> GatewayStatusViewController::open(
    ViewController& opener, std::shared_ptr<GatewayDevice> gateway, std::weak_ptr<GatewayStatuDelegate> delegate) {
  auto screen = instantiate();
  if (!screen) return nullptr;
  screen->gateway_ = std::move(gateway);
  screen->gatewayDelegate_ = std::move(delegate);
  screen->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  auto navigation = std::make_shared<NavigationController>(screen);
  navigation->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  opener.present(navigation, true);
  return screen;
}

// Uses the same setting and default as the CALL action, so the number shown always matches the
// number dialled.
std::string GatewayStatusViewController::helpText() {
  return "For any help please contact\n\nCustomer Care: " +
         platform::Settings::string(kCareNumberSetting, kDefaultCareNumber);
}

// The card is added to the root view last; the labels, buttons and card are then kept only through
// the weak fields.
void GatewayStatusViewController::loadView() {
  ViewController::loadView();
  auto card = std::make_shared<View>();
  auto title = std::make_shared<Label>();
  auto description = std::make_shared<Label>();
  card->addSubview(title);
  card->addSubview(description);
  menuButton = makeButton(*card, "Menu");
  configureGatewayButton = makeButton(*card, "Configure");
  helpCentreButoon = makeButton(*card, "Help Centre");
  view()->addSubview(card);
  titleLabel = title;
  decpLabel = description;
  modelView = card;
}

// updateStatus comes last because it hides buttons that must already exist and be wired. The
// background is black at 0.8 alpha, which is what the fade later clears.
void GatewayStatusViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto card = modelView.lock()) card->layer().cornerRadius = 10;
  auto swipe = std::make_shared<SwipeGestureRecognizer>();
  swipe->direction = SwipeDown;
  swipe->addTarget(this, [this](GestureRecognizer&) { respondToSwipeGesture(); });
  view()->addGestureRecognizer(swipe);
  view()->backgroundColor = Color::white(0, 0.8);
  if (auto button = menuButton.lock()) button->addTarget(this, [this](Control&) { menuButtonAction(); }, TouchUpInside);
  if (auto button = configureGatewayButton.lock())
    button->addTarget(this, [this](Control&) { reconfigureGatewayAction(); }, TouchUpInside);
  if (auto button = helpCentreButoon.lock())
    button->addTarget(this, [this](Control&) { helpCentreAction(); }, TouchUpInside);
  setNavigationBarHidden(*this, true);
  updateStatus();
}

// `configured` repeats stateOf's first test, so Configure and Help Centre are visible exactly when
// the title reads "Gateway is not configured!". For example, a gateway with no MAC address shows
// both buttons.
void GatewayStatusViewController::updateStatus() {
  const StateText state = stateOf(gateway_.get());
  const bool configured = gateway_ && gateway_->macAddress;
  if (auto label = titleLabel.lock()) label->setText(state.title);
  if (auto label = decpLabel.lock()) label->setText(state.description);
  if (auto button = configureGatewayButton.lock()) button->setHidden(configured);
  if (auto button = helpCentreButoon.lock()) button->setHidden(configured);
}

// `view` is set before syncSmartDevices, so replies to the sync can already reach this screen.
void GatewayStatusViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  presenter = GatewayPresenter::create(gateway_);
  presenter->view = weakAs<GatewayViewProtocol>();
  presenter->syncSmartDevices();
  AnalyticsManager::shared().logScreenView("GatewayStatus_View", "GatewayStatusViewController");
}

// detach is called before the reference is dropped; after this the menus' `presenter` checks fail
// until the next appearance.
void GatewayStatusViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (presenter) presenter->detach();
  presenter.reset();
}

void GatewayStatusViewController::didUpdateName(const std::string& name) {
  if (gateway_) gateway_->name = name;
}

// ---- Menus ----

void GatewayStatusViewController::menuButtonAction() {
  // Without a gateway the menu does not open. Rename passes this screen as the EditFanDelegate, so
  // the new name comes back through didUpdateName.
  if (!gateway_) return;
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(std::make_shared<AlertAction>(
      "Rename Device", AlertAction::Style::Default, whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
        setup_screens::openGatewayNaming(self, self.gateway_, self.weakAs<EditFanDelegate>());
      })));
  sheet->addAction(std::make_shared<AlertAction>(
      "More", AlertAction::Style::Default,
      whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) { self.showMoreSheet(); })));
  sheet->addAction(std::make_shared<AlertAction>(
      "Delete", AlertAction::Style::Destructive,
      whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) { self.confirmDelete(); })));
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  present(sheet, false);
}

void GatewayStatusViewController::showMoreSheet() {
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(std::make_shared<AlertAction>(
      "Reconfigure", AlertAction::Style::Default,
      whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) { self.reconfigureGatewayAction(); })));
  // The test and the reboot are offered only when the presenter's gateway has a nonzero
  // gatewayStatus; with no presenter the sheet holds only Reconfigure and Cancel.
  const bool wifiConfigured = presenter && presenter->gateway && presenter->gateway->gatewayStatus != 0;
  if (wifiConfigured) {
    sheet->addAction(std::make_shared<AlertAction>(
        "Self-Diagnostic Test", AlertAction::Style::Default,
        whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
          if (self.presenter && self.gateway_) self.presenter->selfDiagnosticTest(self.gateway_->uuid);
        })));
    sheet->addAction(std::make_shared<AlertAction>(
        "Reboot Gateway", AlertAction::Style::Default,
        whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
          // The toast does not stop the request: rebootGateway is called whether or not the
          // network is reachable.
          if (!Reachability::isConnectedToNetwork()) Helper::showToast("Please make sure your Internet is ON");
          if (self.presenter && self.gateway_) self.presenter->rebootGateway(self.gateway_->uuid);
        })));
  }
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  present(sheet, false);
}

// `gateway_` is dereferenced without a check; the only caller is the menu, which opens only when
// `gateway_` is set. A missing name leaves the question with an empty name. "No" has no handler
// and only closes the alert.
void GatewayStatusViewController::confirmDelete() {
  auto alert = std::make_shared<AlertController>(
      "Delete", "Are you sure you want to delete the " + gateway_->name.value_or("") + "?",
      AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("No", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "Yes", AlertAction::Style::Default, whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
        if (self.presenter) self.presenter->deleteGateway(self.gateway_);
      })));
  present(alert, false);
}

// Provisioning that succeeds comes back as provisioningCompleted, which opens the Wi-Fi setup.
void GatewayStatusViewController::reconfigureGatewayAction() {
  if (gateway_ && presenter) presenter->provisionDeviceToHub(gateway_);
}

void GatewayStatusViewController::helpCentreAction() {
  auto alert = std::make_shared<AlertController>("Veloria", helpText(), AlertController::Style::Alert);
  applyStyle(*alert);
  alert->addAction(std::make_shared<AlertAction>("CANCEL", AlertAction::Style::Default));
  // Not wrapped in whileAlive because it uses no screen state; when the application cannot open
  // the tel: URL, nothing happens.
  alert->addAction(std::make_shared<AlertAction>("CALL", AlertAction::Style::Default, [](AlertAction&) {
    const std::string url = "tel:" + platform::Settings::string(kCareNumberSetting, kDefaultCareNumber);
    auto& application = Application::shared();
    if (application.canOpenURL(url)) application.open(url);
  }));
  present(alert, false);
}

// ---- Leaving ----

void GatewayStatusViewController::respondToSwipeGesture() { fadeAndDismiss(true); }

// `tellDismissed` is true for the swipe and false for gatewayDeleted, which has already sent
// gatewayDidDelete. The delegate therefore hears only one of its two calls for a given dismissal.
void GatewayStatusViewController::fadeAndDismiss(bool tellDismissed) {
  View::animate(kFadeSeconds, 0, AnimationBeginFromCurrentState,
                whileAlive(this, [tellDismissed](GatewayStatusViewController& self) {
                  self.view()->backgroundColor = Color::clear();
                  self.dismiss(true);
                  if (!tellDismissed) return;
                  if (auto delegate = self.gatewayDelegate_.lock()) delegate->gatewayStatusDidDismiss();
                }));
}

// ---- What the presenter shows ----

void GatewayStatusViewController::showAlert(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  present(alert, false);
}

void GatewayStatusViewController::showProgress(const std::string& text) { ProgressView::showWithStatus(text); }

void GatewayStatusViewController::hideProgress() { ProgressView::hide(); }

// The presenter's message is ignored and a fixed text is shown; Retry provisions the presenter's
// gateway again.
void GatewayStatusViewController::provisioningFailed(const std::string&) {
  auto alert = std::make_shared<AlertController>("Failed!", "Provision failed try again", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "Retry", AlertAction::Style::Default, whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
        if (self.presenter && self.presenter->gateway) self.presenter->provisionDeviceToHub(self.presenter->gateway);
      })));
  present(alert, false);
}

void GatewayStatusViewController::provisioningCompleted() {
  if (!presenter || !presenter->gateway) return;
  // The navigation bar, hidden in viewDidLoad, is shown again before the Wi-Fi setup screen is
  // opened on this navigation stack.
  setNavigationBarHidden(*this, false);
  setup_screens::openGatewayWifiSetup(*this, presenter->gateway);
}

void GatewayStatusViewController::showToast(const std::string& text) { Helper::showToast(text); }

// The delegate is told before the fade starts; the fade is told not to send
// gatewayStatusDidDismiss as well.
void GatewayStatusViewController::gatewayDeleted() {
  if (auto delegate = gatewayDelegate_.lock()) delegate->gatewayDidDelete();
  fadeAndDismiss(false);
}

void GatewayStatusViewController::deleteTimedOut() {
  auto alert = std::make_shared<AlertController>(
      "Delete Failed!", "Gateway is not responding would you still proceed with delete?", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "Delete", AlertAction::Style::Destructive, whileAlive(this, [](GatewayStatusViewController& self, AlertAction&) {
        // Reached only when the gateway has not answered the delete; deleteGatewayRecord proceeds
        // without that answer, while Cancel keeps the gateway.
        if (self.presenter) self.presenter->deleteGatewayRecord();
      })));
  present(alert, false);
}
