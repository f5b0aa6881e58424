/*
 * Builds the static software update page. loadView creates the header band with a back action and
 * a fixed "up to date" label, and keeps weak handles to the band's header, back button and title.
 * viewDidLoad then hides the tab and navigation bars, sets the status bar colour, and raises the
 * band with the title "Software Update" through those handles.
 */
#include "screens/settings/SoftWareUpdateViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;

std::shared_ptr<SoftWareUpdateViewController> SoftWareUpdateViewController::instantiate() {
  return instantiateScene<SoftWareUpdateViewController>();
}

void SoftWareUpdateViewController::loadView() {
  ViewController::loadView();
  auto band = addHeaderBand(*this, [this] { didTapOnback(); });
  view()->addSubview(std::make_shared<Label>("Your application is up to date."));
  navigationView = band.header;
  backButton = band.back;
  navigationTitleLabel = band.title;
}

void SoftWareUpdateViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTabBarHidden(*this, true);
  setNavigationBarHidden(*this, true);
  setStatusBarColor(*this);
  // Runs after loadView, so the three weak handles it filled are set here.
  raiseHeaderBand(navigationView, backButton, navigationTitleLabel, std::optional<std::string>("Software Update"));
}

void SoftWareUpdateViewController::didTapOnback() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
