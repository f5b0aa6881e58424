#pragma once
// The stand-in for a screen that is not part of a build: a screen titled
// with the scene's identifier that says so. Every scene of the application is
// registered now, so none shows in it; the crawler still reports one as a
// dead end should a build leave a scene out. Main thread only.
#include <string>

#include "platform/ui/ViewController.hpp"

class ScenePlaceholderViewController : public platform::ui::ViewController {
 public:
  explicit ScenePlaceholderViewController(std::string scene);
  const char* kind() const override { return "ScenePlaceholderViewController"; }
  const std::string& scene() const { return scene_; }
  void loadView() override;

  // The line the placeholder shows.
  static std::string notice(const std::string& scene);

 private:
  std::string scene_;
};
