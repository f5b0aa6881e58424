/*
 * Keeps a list of event-masked action registrations and runs the matching ones when events are
 * sent. tap drives highlight, TouchDown, unhighlight, then TouchUpInside together with
 * PrimaryActionTriggered. state() collapses the flags, with disabled taking precedence.
 */
#include "platform/ui/Control.hpp"

namespace platform::ui {

void Control::addTarget(const void* target, Action action, unsigned events) {
  // Empty actions and empty masks are dropped, so every stored registration has a callable and at
  // least one event bit.
  if (!action || events == 0) return;
  registrations_.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events) {
  for (auto& r : registrations_) {
    // Only the given bits are cleared: a registration for TouchDown | ValueChanged keeps
    // ValueChanged after removeTarget(t, TouchDown), and registrations left with no bits are
    // erased next.
    if (target == nullptr || r.target == target) r.events &= ~events;
  }
  std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

size_t Control::actionCount(unsigned events) const {
  size_t n = 0;
  for (const auto& r : registrations_) n += (r.events & events) ? 1 : 0;
  return n;
}

void Control::sendActions(unsigned events) {
  // Actions may add or remove registrations, or drop the last owner.
  auto keep = weak_from_this().lock();
  // Iterates a copy so that actions which add or remove registrations do not invalidate the loop;
  // an action removed during the loop still runs this time.
  const auto snapshot = registrations_;
  for (const auto& r : snapshot) {
    if (r.events & events) r.action(*this);
  }
}

ControlState Control::state() const {
  if (!enabled_) return StateDisabled;
  if (highlighted_) return StateHighlighted;
  if (selected_) return StateSelected;
  return StateNormal;
}

bool Control::tap() {
  if (!isInteractable()) return false;
  auto keep = weak_from_this().lock();
  setHighlighted(true);
  sendActions(TouchDown);
  setHighlighted(false);
  sendActions(TouchUpInside | PrimaryActionTriggered);
  return true;
}

}  // namespace platform::ui
