#pragma once
// The software update page: a static page with a header band, a title and a
// back button; the application checks for no update of its own. Scene
// "SoftWareUpdateViewController" of storyboard "Main", pushed by the settings
// screen. Main thread only.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"

class SoftWareUpdateViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "SoftWareUpdateViewController";
  static std::shared_ptr<SoftWareUpdateViewController> instantiate();
  const char* kind() const override { return "SoftWareUpdateViewController"; }

  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;

  void loadView() override;
  void viewDidLoad() override;
  // Pops this screen without animation (nothing without a navigation controller).
  void didTapOnback();
};
