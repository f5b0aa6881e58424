#pragma once
// Tabs: a list of screens, one selected and in view, and the tab bar (which
// can be hidden) showing each screen's tab item. tapTab() is a person's tap on
// a tab: the delegate may refuse it, else the tab is selected and the
// delegate told.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class TabBarController;

class TabBar : public View {
 public:
  TabBar() : View(Rect{0, 763, 375, 49}) {}
  const char* kind() const override { return "TabBar"; }
  std::optional<Color> barTintColor;
  std::optional<Color> unselectedItemTintColor;
  bool isTranslucent = true;
  ImagePtr backgroundImage, shadowImage;
};

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelect(TabBarController&, ViewController&) { return true; }
  virtual void didSelect(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
 public:
  TabBarController();
  const char* kind() const override { return "TabBarController"; }

  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated = false);
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  ViewControllerPtr selectedViewController() const;
  void setSelectedViewController(const ViewController* controller);

  TabBar& tabBar() { return *tabBar_; }
  const std::shared_ptr<TabBar>& tabBarView() const { return tabBar_; }

  void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }

  bool tapTab(int index);

  void loadView() override;
  std::vector<ViewController*> appearanceChildren() const override;

 private:
  void select(int index);

  std::shared_ptr<TabBar> tabBar_;
  int selected_ = 0;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace platform::ui
