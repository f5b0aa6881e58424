#pragma once
// The keyboard and the first responder. The keyboard is up while a text
// input is first responder; showing and hiding post the platform's
// notifications (with the keyboard's frame under "frame").
// KeyboardManager stands in for the keyboard-manager library that moves
// fields above the keyboard: it only keeps its settings.
#include <memory>
#include <string>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

class View;

class Keyboard {
 public:
  static constexpr const char* kWillShowNotification = "UIKeyboardWillShowNotification";
  static constexpr const char* kDidShowNotification = "UIKeyboardDidShowNotification";
  static constexpr const char* kWillHideNotification = "UIKeyboardWillHideNotification";
  static constexpr const char* kDidHideNotification = "UIKeyboardDidHideNotification";
  static constexpr double kHeight = 291;  // points

  static Keyboard& shared();

  std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
  bool isVisible() const { return visible_; }
  Rect frame() const;

  // Internal: kept by View's first-responder calls. While focus moves from
  // one input to another the keyboard stays up (no notifications).
  void setFirstResponder(const std::shared_ptr<View>& view);
  bool focusMoving = false;

 private:
  std::weak_ptr<View> firstResponder_;
  bool visible_ = false;
};

class KeyboardManager {
 public:
  static KeyboardManager& shared();
  bool enable = false;
  bool enableAutoToolbar = true;
  bool shouldResignOnTouchOutside = false;
  double keyboardDistanceFromTextField = 10;
  std::string toolbarDoneBarButtonItemText = "Done";
};

}  // namespace platform::ui
