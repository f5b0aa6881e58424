/*
 * The status-bar strip and the "Connection Unsuccessful" alerts are built on top of the platform
 * UI types. addStatusBarStrip adds a new constrained view on each call, so painting one screen
 * twice leaves two strips. All four alert functions go through presentAlert and differ only in
 * message and OK handler.
 */
#include "utilities/ViewControllerExtensions.hpp"

#include <memory>
#include <optional>

#include "platform/ui/Screen.hpp"
#include "platform/ui/TabBarController.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

namespace {

constexpr const char* kTitle = "Connection Unsuccessful";
constexpr const char* kInternetOff = "Please make sure your Internet is ON";
constexpr const char* kBluetoothOff = "Please Turn ON Bluetooth and make sure you are in range";

void addStatusBarStrip(ViewController& controller, const Color& color) {
  auto root = controller.view();
  auto strip = std::make_shared<View>();
  strip->backgroundColor = color;
  // The frame-derived constraints are switched off so that the four anchor constraints below alone
  // decide the strip's size and place, without conflicting with them.
  strip->translatesAutoresizingMaskIntoConstraints = false;
  root->addSubview(strip);
  // Height and width fix the size, and top and centre-x fix the position; dropping any one leaves
  // the strip's layout ambiguous.
  LayoutConstraint::activate({
      strip->heightAnchor().constraintEqualToConstant(Screen::main().statusBarHeight),
      strip->widthAnchor().constraintEqualTo(root->widthAnchor(), 0, 1.0),
      strip->topAnchor().constraintEqualTo(root->topAnchor()),
      strip->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
  });
}

void presentAlert(ViewController& controller, const std::string& message, std::optional<AlertAction::Handler> handler) {
  auto alert = std::make_shared<AlertController>(kTitle, message, AlertController::Style::Alert);
  // An absent handler becomes an empty Handler, so the OK button of
  // showConnectionUnsuccessfulAlert has no action at all. The Internet and Bluetooth alerts
  // instead pass a lambda that does nothing.
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default,
                                                 handler ? std::move(*handler) : AlertAction::Handler{}));
  applyStyle(*alert);
  controller.present(alert, false);
}

}  // namespace

Color statusBarBlue() { return Color::rgb255(52, 61, 108); }

void setStatusBarColor(ViewController& controller) {
  if (!Device::current().isSystemVersionAtLeast(13)) return;
  addStatusBarStrip(controller, statusBarBlue());
  // The shadow is added only when the screen has a tab bar controller. It is drawn outside the tab
  // bar because masksToBounds is turned off.
  if (TabBarController* tabs = controller.tabBarController()) {
    Layer& layer = tabs->tabBar().layer();
    layer.shadowOffset = {0, 0};
    layer.shadowRadius = 2;
    layer.shadowColor = Color::black();
    layer.shadowOpacity = 0.3;
    layer.masksToBounds = false;
  }
}

void setWhiteStatusBar(ViewController& controller) {
  if (!Device::current().isSystemVersionAtLeast(13)) return;
  addStatusBarStrip(controller, Color::whiteColor());
}

void showConnectionUnsuccessfulAlert(ViewController& controller) { presentAlert(controller, kInternetOff, std::nullopt); }

void showConnectionAlert(ViewController& controller, const std::string& message, AlertAction::Handler handler) {
  presentAlert(controller, message, std::move(handler));
}

void showInternetOffAlert(ViewController& controller) {
  showConnectionAlert(controller, kInternetOff, [](AlertAction&) {});
}

void showBluetoothOffAlert(ViewController& controller) {
  showConnectionAlert(controller, kBluetoothOff, [](AlertAction&) {});
}
