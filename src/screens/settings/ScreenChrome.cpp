/*
 * Implements the shared screen steps. The two bar helpers act only when the screen sits in a tab
 * bar or navigation controller and otherwise do nothing. usageEventName swaps each space for an
 * underscore, so "Help Page" gives "Help_Page".
 */
#include "screens/settings/ScreenChrome.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"

using namespace platform::ui;

void setTabBarHidden(ViewController& screen, bool hidden) {
  if (auto* tabs = screen.tabBarController()) tabs->tabBar().setHidden(hidden);
}

void setNavigationBarHidden(ViewController& screen, bool hidden, bool animated) {
  if (auto* navigation = screen.navigationController()) navigation->setNavigationBarHidden(hidden, animated);
}

void setLayerImage(View& view, const std::string& imageName) { view.layer().contents = Image::named(imageName); }

std::string usageEventName(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}
