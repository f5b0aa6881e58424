/*
 * Builds alerts and action sheets and plays taps on them. Text fields join the view once it is
 * loaded, and a tap dismisses before the handler runs.
 */
#include "platform/ui/AlertController.hpp"

#include "platform/ui/Screen.hpp"

namespace platform::ui {

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 Style preferredStyle)
    : message(std::move(message)), style_(preferredStyle) {
  setTitle(std::move(title));
  modalPresentationStyle = ModalPresentationStyle::Custom;
}

void AlertController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  // Fields added before the view loaded are attached here; later ones are attached by
  // addTextField.
  for (auto& field : textFields_) viewIfLoaded()->addSubview(field);
}

void AlertController::addAction(AlertActionPtr action) {
  if (action) actions_.push_back(std::move(action));
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
  if (style_ != Style::Alert) return;  // the platform refuses fields on action sheets
  auto field = std::make_shared<TextField>();
  field->borderStyle = TextBorderStyle::RoundedRect;
  if (configure) configure(*field);
  textFields_.push_back(field);
  if (isViewLoaded()) viewIfLoaded()->addSubview(field);
}

bool AlertController::tapAction(size_t index) {
  if (index >= actions_.size() || !presentingViewController()) return false;
  AlertActionPtr action = actions_[index];
  if (!action->isEnabled) return false;
  // Holds a strong reference so the controller survives dismissal while its handler runs.
  auto keep = weak_from_this().lock();
  dismiss(true);
  if (action->handler) action->handler(*action);
  return true;
}

bool AlertController::tapAction(const std::string& title) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Takes the first action with that title; actions with no title never match.
    if (actions_[i]->title == title) return tapAction(i);
  }
  return false;
}

}  // namespace platform::ui
