/*
 * A view controller titled with a scene identifier, whose view holds a single label with the
 * notice naming that scene.
 */
#include "startup/ScenePlaceholder.hpp"

#include <memory>

#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

ScenePlaceholderViewController::ScenePlaceholderViewController(std::string scene) : scene_(std::move(scene)) {
  setTitle(scene_);
}

void ScenePlaceholderViewController::loadView() {
  ViewController::loadView();
  auto label = std::make_shared<platform::ui::Label>(notice(scene_));
  // Zero lines lets the label wrap the whole notice.
  label->numberOfLines = 0;
  view()->addSubview(label);
}

std::string ScenePlaceholderViewController::notice(const std::string& scene) {
  return "The screen " + scene + " is not part of this build yet.";
}
