#include "screens/settings/SoftWareUpdateViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/settings/ScreenChrome.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;

RAZAD_MAIN_SCENE(SoftWareUpdateViewController);

std::shared_ptr<SoftWareUpdateViewController> SoftWareUpdateViewController::instantiate() {
  return instantiateScene<SoftWareUpdateViewController>();
}

void SoftWareUpdateViewController::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { didTapOnback(); }, TouchUpInside);
  auto title = std::make_shared<Label>();
  header->addSubview(title);
  header->addSubview(back);
  view()->addSubview(header);
  view()->addSubview(std::make_shared<Label>("Your application is up to date."));
  navigationView = header;
  backButton = back;
  navigationTitleLabel = title;
}

void SoftWareUpdateViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTabBarHidden(*this, true);
  setNavigationBarHidden(*this, true);
  setStatusBarColor(*this);
  auto header = navigationView.lock();
  if (!header) return;
  setLayerImage(*header, "homeCareHeaderBg");
  if (auto back = backButton.lock()) header->bringSubviewToFront(back.get());
  if (auto title = navigationTitleLabel.lock()) {
    header->bringSubviewToFront(title.get());
    title->setText("Software Update");
  }
}

void SoftWareUpdateViewController::didTapOnback() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
