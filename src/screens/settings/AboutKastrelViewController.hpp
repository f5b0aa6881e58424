#pragma once
// The about screen, scene "AboutKastrelViewController" of storyboard "Main":
// its content lies wholly in the scene. No screen opens it; the launcher's
// `open` shows it. Main thread only.
#include <memory>

#include "platform/ui/ViewController.hpp"

class AboutKastrelViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "AboutKastrelViewController";
  static std::shared_ptr<AboutKastrelViewController> instantiate();
  const char* kind() const override { return "AboutKastrelViewController"; }
  void loadView() override;
};
