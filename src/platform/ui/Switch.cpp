/*
 * setOn sets the state silently; toggle flips it and sends ValueChanged only when interactable.
 */
#include "platform/ui/Switch.hpp"

namespace platform::ui {

void Switch::setOn(bool on, bool) { on_ = on; }

bool Switch::toggle() {
  if (!isInteractable()) return false;
  auto keep = weak_from_this().lock();
  on_ = !on_;
  sendActions(ValueChanged);
  return true;
}

}  // namespace platform::ui
