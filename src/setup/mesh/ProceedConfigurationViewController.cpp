/*
 * Shows the installer flow's intro and leads to the phone-number screen. Its image, title and
 * description come from one of two fixed variants. The variant is chosen by the flag that open
 * sets before the screen is pushed, and it is reapplied each time the screen appears. Proceed
 * opens the phone-number screen from here; Back pops this screen without animation.
 */
#include "setup/mesh/ProceedConfigurationViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

namespace {

// The three texts that differ between the switch and gateway intros: an image asset name, a title
// and a description.
struct Variant {
  const char* image;
  const char* title;
  const char* description;
};

constexpr Variant kSwitchSetup{"switchProceedIcon", "Smart Switch setup",
                               "Contact kastrel electrician to configure switches before starting the configuration "
                               "process."};
constexpr Variant kGatewaySetup{"gwProceedIcon", "Gateway setup",
                                "Contact kastrel electrician to install gateway before starting the configuration "
                                "process."};

}  // namespace

std::shared_ptr<ProceedConfigurationViewController> ProceedConfigurationViewController::instantiate() {
  return instantiateScene<ProceedConfigurationViewController>();
}

std::shared_ptr<ProceedConfigurationViewController> ProceedConfigurationViewController::open(ViewController& opener,
                                                                                           bool fromConfigStatus) {
  // The configure lambda runs on the new screen, setting its variant flag and full-screen
  // presentation before it is pushed without animation.
  return pushScene<ProceedConfigurationViewController>(opener, false, [&](ProceedConfigurationViewController& screen) {
    screen.isFromConfigStatus_ = fromConfigStatus;
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

void ProceedConfigurationViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  auto image = std::make_shared<ImageView>();
  auto title = std::make_shared<Label>();
  auto description = std::make_shared<Label>();
  // Zero lines lets the long description wrap to as many lines as it needs.
  description->numberOfLines = 0;
  auto proceed = std::make_shared<Button>();
  proceed->setTitle("Proceed");
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, image, title, description,
                                                                                       proceed})
    view()->addSubview(v);
  backButton = back;
  statusImageView = image;
  titleLabel = title;
  decpLabel = description;
  proceedButton = proceed;
}

void ProceedConfigurationViewController::viewDidLoad() {
  // This screen derives from ViewController directly, so it calls that base rather than
  // BaseViewController.
  ViewController::viewDidLoad();
  if (auto proceed = proceedButton.lock()) {
    proceed->layer().cornerRadius = 10;
    applyShadowStyle(*proceed);
    proceed->addTarget(this, [this](Control&) { proceedButtonAction(); }, TouchUpInside);
  }
  if (auto back = backButton.lock()) back->addTarget(this, [this](Control&) { backButtonAction(); }, TouchUpInside);
}

void ProceedConfigurationViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setTabBarHidden(*this, true);
  // The variant is applied on every appearance rather than at load, so it always matches the flag
  // set in open.
  const Variant& variant = isFromConfigStatus_ ? kGatewaySetup : kSwitchSetup;
  if (auto image = statusImageView.lock()) image->image = Image::named(variant.image);
  if (auto title = titleLabel.lock()) title->setText(variant.title);
  if (auto description = decpLabel.lock()) description->setText(variant.description);
  // Only the switch-setup variant logs a screen view; the gateway variant logs nothing.
  if (!isFromConfigStatus_)
    AnalyticsManager::shared().logScreenView("Config_ProceedConfig", "ProceedConfigurationViewController");
}

void ProceedConfigurationViewController::proceedButtonAction() {
  // The phone-number screen is pushed over this one, so its back button returns here.
  ElectricianVerifyViewController::open(*this);
}

void ProceedConfigurationViewController::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
