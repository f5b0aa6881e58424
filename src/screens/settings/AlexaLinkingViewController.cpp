/*
 * Builds the linking screen in code: a header band whose back action pops without animation, and
 * two buttons whose taps start the shared address-list request, with appLink true for the
 * application path and false for the web sign-in. The screen holds both buttons weakly because the
 * view owns them once they are added. viewWillAppear styles them on every appearance and logs a
 * screen view under this class's kind.
 */
#include "screens/settings/AlexaLinkingViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

std::shared_ptr<AlexaLinkingViewController> AlexaLinkingViewController::instantiate() {
  return instantiateScene<AlexaLinkingViewController>();
}

void AlexaLinkingViewController::loadView() {
  ViewController::loadView();
  auto band = addHeaderBand(*this, [this] {
    // Back pops only when the screen sits in a navigation stack; otherwise the tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewController(false);
  });
  band.title->setText(std::string("Alexa"));
  auto link = std::make_shared<Button>();
  link->setTitle(std::string("Link Amazon Alexa"));
  link->addTarget(this, [this](Control&) { didTapOnLink(); }, TouchUpInside);
  auto lwa = std::make_shared<Button>();
  lwa->setTitle(std::string("Login with Amazon"));
  lwa->addTarget(this, [this](Control&) { didTapOnLwa(); }, TouchUpInside);
  view()->addSubview(link);
  view()->addSubview(lwa);
  linkButton = link;
  lwaLinkButton = lwa;
}

void AlexaLinkingViewController::viewWillAppear(bool animated) {
  AlexaLinkScreen::viewWillAppear(animated);
  // Both pointers are locked and used at once, so this relies on loadView having run and the view
  // still holding both buttons.
  for (const auto& weak : {linkButton, lwaLinkButton}) {
    auto button = weak.lock();
    applyCardShadow(*button);
    button->backgroundColor = colorFromHex("#465AEF");
  }
  AnalyticsManager::shared().logScreenView(usageEventName("AlexaLinking_View"), kind());
}

void AlexaLinkingViewController::didTapOnLink() {
  // An offline tap is dropped silently; the instructions screen shows a toast in the same case.
  if (Reachability::isConnectedToNetwork()) requestLinkUrls(true);
}

void AlexaLinkingViewController::didTapOnLwa() {
  if (Reachability::isConnectedToNetwork()) requestLinkUrls(false);
}
