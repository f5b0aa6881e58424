#pragma once
// The screens of the storyboard "Main" by identifier, and the stand-in shown
// for one whose screen is not part of this build: a screen titled with the
// scene's identifier that says so. Start-up registers a placeholder for each
// scene of the list that nothing else registered, so that every way through
// the application ends on a named screen rather than on nothing. A real
// screen registered later replaces its placeholder. Main thread only.
#include <string>
#include <vector>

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

// The identifiers of the storyboard "Main"'s screens.
const std::vector<std::string>& mainStoryboardScenes();

// Registers a placeholder for every scene of mainStoryboardScenes() that has
// no screen registered; the real ones stay as they are.
void registerScenePlaceholders();
