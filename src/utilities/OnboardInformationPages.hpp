#pragma once
// The information pages of the onboarding, scenes "OnboardViewController1"
// and "OnboardViewController4" of the storyboard "Main". Their texts and
// images lie in the scenes; the only code rounds the page's button (corner
// radius 5, clipped) when the view loads.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/ViewController.hpp"

class OnboardPageViewController1 : public platform::ui::ViewController {
 public:
  const char* kind() const override { return "OnboardPageViewController1"; }
  std::weak_ptr<platform::ui::Button> skipButton;
  void loadView() override;
  void viewDidLoad() override;
};

class OnboardPageViewController4 : public platform::ui::ViewController {
 public:
  const char* kind() const override { return "OnboardPageViewController4"; }
  std::weak_ptr<platform::ui::Button> continueButton;
  void loadView() override;
  void viewDidLoad() override;
};
