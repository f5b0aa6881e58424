#pragma once
// Puts the custom alert over the application's window and takes it away, and
// removes the connection-choice screen when the choice is no longer needed.
//
// The window and the application delegate are taken once, when the shared
// instance is made: an alert asked for before the delegate has its window is
// never shown. Everything fails silently: without a key window, a root
// screen, the alert scene or the manager's window nothing is shown, and there
// is nothing to remove when nothing is shown. Main thread only.
//
// The connection-choice screen lives with the home screens, above this
// layer; it is recognised by its kind() "SelectionAlertViewController".
#include <memory>
#include <type_traits>

#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"
#include "utilities/AlertContent.hpp"
#include "utilities/AlertDelegate.hpp"

class SelectionAlertManager {
 public:
  static constexpr const char* kSelectionAlertKind = "SelectionAlertViewController";

  static SelectionAlertManager& shared();

  std::weak_ptr<platform::ui::ApplicationDelegate> delegate;
  std::shared_ptr<platform::ui::Window> window;

  // Shows the alert: made from the storyboard, given the content and the
  // caller as its delegate (when the caller is an AlertDelegate), its view
  // loaded and then dimmed (black at alpha 0.5), laid over the whole window
  // on top of everything, and added as a child of the key window's root.
  template <typename Caller>
  void showAlert(const AlertContent& content, const std::shared_ptr<Caller>& caller) {
    std::shared_ptr<AlertDelegate> asDelegate;
    if constexpr (std::is_base_of_v<AlertDelegate, Caller>) {
      asDelegate = caller;
    } else if constexpr (std::is_polymorphic_v<Caller>) {
      asDelegate = std::dynamic_pointer_cast<AlertDelegate>(caller);
    }
    showAlertWithDelegate(content, asDelegate);
  }
  void showAlertWithDelegate(const AlertContent& content, const std::weak_ptr<AlertDelegate>& alertDelegate);

  // Takes the shown alert away: the topmost alert view in the window leaves
  // it, and its screen leaves the key window's root.
  void dismissAlert();

  // Removes every connection-choice screen among the children of the window's
  // root, with its view.
  void dismissSelectionAlert();

  SelectionAlertManager();
};
