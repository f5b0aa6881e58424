/*
 * Tracks the first responder and whether the keyboard is up. It posts the show or hide
 * notifications only when that state flips, with the keyboard's frame at the bottom of the main
 * screen.
 */
#include "platform/ui/Keyboard.hpp"

#include "platform/NotificationCenter.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

Keyboard& Keyboard::shared() { return ResettableSingleton<Keyboard>::get(); }

Rect Keyboard::frame() const {
  const Rect screen = Screen::main().bounds();
  // A full-width band kHeight tall along the bottom edge; on an 844-point-tall screen its y is
  // 553.
  return {0, screen.height() - kHeight, screen.width(), kHeight};
}

void Keyboard::setFirstResponder(const std::shared_ptr<View>& view) {
  firstResponder_ = view;
  // Clearing the responder while focus moves keeps the keyboard up and posts nothing, so the next
  // input can take over.
  if (!view && focusMoving) return;
  const bool shouldShow = view != nullptr;
  if (shouldShow == visible_) return;
  visible_ = shouldShow;
  const Rect f = frame();
  Value::Map info{{"frame", Value(Value::Array{Value(f.x()), Value(f.y()), Value(f.width()), Value(f.height())})}};
  auto& center = NotificationCenter::defaultCenter();
  // Each change posts the "will" notification, then the "did" one, both with the same frame.
  center.post(visible_ ? kWillShowNotification : kWillHideNotification, info);
  center.post(visible_ ? kDidShowNotification : kDidHideNotification, info);
}

KeyboardManager& KeyboardManager::shared() { return ResettableSingleton<KeyboardManager>::get(); }

}  // namespace platform::ui
