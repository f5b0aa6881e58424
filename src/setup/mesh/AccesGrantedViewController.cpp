/*
 * Tells the installer that access to the place was granted, naming the person, and moves on to
 * configuration. loadView builds the label and the Proceed button and keeps them only weakly,
 * since the view holds them; viewDidLoad rounds the button and fills in the name.
 */
#include "setup/mesh/AccesGrantedViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "setup/mesh/ConfigurationViewController.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;

std::shared_ptr<AccesGrantedViewController> AccesGrantedViewController::instantiate() {
  return instantiateScene<AccesGrantedViewController>();
}

void AccesGrantedViewController::loadView() {
  ViewController::loadView();
  auto name = std::make_shared<Label>("Access granted");
  name->numberOfLines = 0;
  auto proceed = std::make_shared<Button>();
  proceed->setTitle("Proceed");
  proceed->addTarget(this, [this](Control&) { proceedButtonAction(); }, TouchUpInside);
  view()->addSubview(name);
  view()->addSubview(proceed);
  electricianNameLabel = name;
  proceedButton = proceed;
}

void AccesGrantedViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto proceed = proceedButton.lock()) proceed->layer().cornerRadius = 5;
  auto label = electricianNameLabel.lock();
  if (!label) return;
  // First and last name stand side by side as the cloud gives them.
  const auto& person = placeAuthConfigObj.userDet;
  auto& defaults = platform::UserDefaults::standard();
  // The name comes from placeAuthConfigObj's user details when a first name is there, otherwise
  // from the OTP names kept in user defaults; with neither, the label keeps its plain "Access
  // granted" text.
  if (person && person->firstName) {
    label->setText(kGrantedText + *person->firstName + person->lastName.value_or(""));
  } else if (auto first = defaults.stringIfPresent(user_default::kOtpFirstName)) {
    label->setText(kGrantedText + *first + defaults.stringIfPresent(user_default::kOtpLastName).value_or(""));
  }
}

void AccesGrantedViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  AnalyticsManager::shared().logScreenView("Config_AccessGranted", "AccesGrantedViewController");
}

void AccesGrantedViewController::proceedButtonAction() {
  // Configuration is pushed without animation in full-screen style and receives
  // placeAuthConfigObj.
  ConfigurationViewController::open(*this, placeAuthConfigObj,
                                    {.pushed = true, .animated = false, .style = ModalPresentationStyle::FullScreen});
}
