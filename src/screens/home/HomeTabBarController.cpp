/*
 * Builds the signed-in tab bar from a fixed table of scenes, each screen wrapped in its own
 * navigation stack and given the table's title and image. Once the view loads, it styles the bar,
 * widens it past both screen edges and makes itself the bar's delegate. After that it only prints
 * the selected index on each tab selection.
 */
#include "screens/home/HomeTabBarController.hpp"

#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

namespace {

// One tab: the title shown under its icon, the storyboard scene to instantiate and the name of its
// bar image.
struct Tab {
  const char* title;
  const char* scene;
  const char* image;
};
constexpr Tab kTabs[] = {{"Home", "ZoneViewController", "tab_home"},
                         {"Care", "CareViewController", "tab_care"},
                         {"Usage", "UsageMonitorViewController", "tab_usage"},
                         {"Settings", "SettingsViewController", "tab_settings"}};

}  // namespace

std::shared_ptr<HomeTabBarController> HomeTabBarController::instantiate() {
  return instantiateScene<HomeTabBarController>();
}

HomeTabBarController::HomeTabBarController() {
  std::vector<ViewControllerPtr> tabs;
  for (const auto& tab : kTabs) {
    auto screen = Storyboard::main().instantiateViewController(tab.scene);
    // When the storyboard yields no screen for a scene, that tab is left out and the later tabs
    // move up one place.
    if (!screen) continue;
    auto navigation = std::make_shared<NavigationController>(screen);
    navigation->tabBarItem().title = tab.title;
    navigation->tabBarItem().image = Image::named(tab.image);
    tabs.push_back(navigation);
  }
  setViewControllers(std::move(tabs));
}

void HomeTabBarController::viewDidLoad() {
  TabBarController::viewDidLoad();
  auto& bar = tabBar();
  bar.unselectedItemTintColor = colorFromHex(kUnselectedTint);
  bar.isTranslucent = false;
  bar.barTintColor = Color::whiteColor();
  bar.tintColor = colorFromHex(kSelectedTint);
  const Rect frame = bar.frame();
  // Shifts the bar 2 points left and makes it 4 points wider, so it overhangs each edge by 2; for
  // a 375-point-wide view the bar spans x = -2 to 377.
  bar.setFrame({-2.0, frame.origin.y, view()->frame().width() + 4.0, frame.height()});
  homeTabBar = tabBarView();
  if (auto tabs = homeTabBar.lock()) {
    const Rect f = tabs->frame();
    tabs->setFrame({f.origin.x, f.origin.y, f.width(), 200.0});
  }
  // Makes this controller the bar's delegate, which is what routes tab selections to didSelect
  // below.
  setDelegate(weakAs<TabBarControllerDelegate>());
}

void HomeTabBarController::viewWillAppear(bool animated) {
  TabBarController::viewWillAppear(animated);
  if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void HomeTabBarController::didSelect(TabBarController&, ViewController&) {
  Console::shared().print(std::to_string(selectedIndex()));
}
