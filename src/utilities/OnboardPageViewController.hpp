#pragma once
// The onboarding: a horizontal pager of three information pages that ends in
// the login screen. The pages come from the storyboard "Main", in this order:
//   "OnboardViewController1", "OnboardViewController2",
//   "OnboardViewController4", "LoginViewController".
// As soon as the pager is asked for the page after the login page, it
// replaces the window's whole screen stack with a fresh login screen inside a
// navigation controller. The pager keeps no record that it was shown.
//
// The login screen lives with the account screens, above this layer; it is
// recognised by its kind() "LoginViewController". A scene the storyboard
// lacks is left out of the pages. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/PageControl.hpp"
#include "platform/ui/PageViewController.hpp"

class OnboardPageViewController : public platform::ui::PageViewController,
                                  public platform::ui::PageViewControllerDataSource {
 public:
  static constexpr const char* kSceneIdentifier = "OnboardPageViewController";
  static constexpr const char* kLoginIdentifier = "LoginViewController";
  static constexpr const char* kLoginKind = "LoginViewController";

  // A new pager from the storyboard "Main", or null.
  static std::shared_ptr<OnboardPageViewController> instantiate();

  const char* kind() const override { return "OnboardPageViewController"; }

  // The row of page dots, made when the view loads.
  std::shared_ptr<platform::ui::PageControl> pageControl;
  // The pages, made on first use and kept for the pager's life.
  const std::vector<platform::ui::ViewControllerPtr>& orderedViewControllers();

  void viewDidLoad() override;

  platform::ui::ViewControllerPtr viewControllerBefore(platform::ui::PageViewController&,
                                                       platform::ui::ViewController& current) override;
  platform::ui::ViewControllerPtr viewControllerAfter(platform::ui::PageViewController&,
                                                      platform::ui::ViewController& current) override;

  // Does nothing: tapping the dots does not turn the page.
  void didTapOnPageControl() {}
  // Makes a new login screen the root of a new navigation controller, which
  // becomes the window's root; nothing changes without the application
  // delegate's window or the login scene.
  void openLoginScreen();

 private:
  // The page's position in the list, by identity.
  std::optional<size_t> positionOf(const platform::ui::ViewController& page);

  std::optional<std::vector<platform::ui::ViewControllerPtr>> pages_;
};
