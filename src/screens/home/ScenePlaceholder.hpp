#pragma once
// A screen of storyboard "Main" that is not built yet shows as a named
// placeholder: a plain screen whose only content is the scene's identifier.
// Screens open others through instantiateOrPlaceholder(), so a scene that
// lands later replaces its placeholder without a change here. Main thread.
#include <memory>
#include <string>

#include "platform/ui/ViewController.hpp"

class ScenePlaceholder : public platform::ui::ViewController {
 public:
  explicit ScenePlaceholder(std::string identifier);
  const char* kind() const override { return "ScenePlaceholder"; }
  const std::string& identifier() const { return identifier_; }
  void loadView() override;

 private:
  std::string identifier_;
};

// The scene of that identifier, or its placeholder when none is registered.
platform::ui::ViewControllerPtr instantiateOrPlaceholder(const std::string& identifier);
