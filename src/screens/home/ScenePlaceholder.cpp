/*
 * Stands in for scenes the main storyboard cannot make. instantiateOrPlaceholder returns the real
 * scene when there is one; otherwise it returns a placeholder that shows only the identifier and
 * stores it as its storyboard identifier.
 */
#include "screens/home/ScenePlaceholder.hpp"

#include "platform/ui/Label.hpp"
#include "platform/ui/Storyboard.hpp"

using namespace platform::ui;

ScenePlaceholder::ScenePlaceholder(std::string identifier) : identifier_(std::move(identifier)) {
  storyboardIdentifier = identifier_;
}

void ScenePlaceholder::loadView() {
  ViewController::loadView();
  view()->addSubview(std::make_shared<Label>(identifier_));
}

ViewControllerPtr instantiateOrPlaceholder(const std::string& identifier) {
  if (auto scene = Storyboard::main().instantiateViewController(identifier)) return scene;
  return std::make_shared<ScenePlaceholder>(identifier);
}
