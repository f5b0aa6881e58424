#pragma once
// The root of the signed-in application: the tabs Home (the zone screen),
// Care, Usage and Settings, each in its own navigation stack. Scene
// "HomeTabBarController". Screens not built yet show as their scene's named
// placeholder. The controller itself only styles the bar. Main thread.
#include <memory>

#include "platform/ui/TabBarController.hpp"

class HomeTabBarController : public platform::ui::TabBarController, public platform::ui::TabBarControllerDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "HomeTabBarController";
  static constexpr const char* kUnselectedTint = "#DADDE4";
  static constexpr const char* kSelectedTint = "#465AEF";
  static std::shared_ptr<HomeTabBarController> instantiate();
  const char* kind() const override { return "HomeTabBarController"; }

  HomeTabBarController();
  std::weak_ptr<platform::ui::TabBar> homeTabBar;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::LightContent;
  }
  void didSelect(platform::ui::TabBarController&, platform::ui::ViewController&) override;
};
