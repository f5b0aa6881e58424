/*
 * Builds the about screen's two fixed labels, a name line and then a one-line description, over
 * the base view.
 */
#include "screens/settings/AboutKastrelViewController.hpp"

#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"

using namespace platform::ui;

std::shared_ptr<AboutKastrelViewController> AboutKastrelViewController::instantiate() {
  return instantiateScene<AboutKastrelViewController>();
}

void AboutKastrelViewController::loadView() {
  ViewController::loadView();
  view()->addSubview(std::make_shared<Label>("Razad Ezed"));
  view()->addSubview(std::make_shared<Label>("Smart switches, battens and fans for your home."));
}
