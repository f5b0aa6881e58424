/*
 * Shows the alert by adding its view straight to the manager's window and its controller as a
 * child of the key window's root. dismissAlert undoes both steps. dismissSelectionAlert removes
 * root children by their kind text. The instance comes from a resettable singleton, so the window
 * and delegate are captured once per reset.
 */
#include "utilities/SelectionAlertManager.hpp"

#include <cstring>
#include <vector>

#include "platform/Singletons.hpp"
#include "utilities/AlertViewController.hpp"

using namespace platform::ui;

SelectionAlertManager& SelectionAlertManager::shared() {
  return platform::ResettableSingleton<SelectionAlertManager>::get();
}

SelectionAlertManager::SelectionAlertManager() {
  // Without a delegate the window stays null, and every later show or dismiss returns early.
  if (auto appDelegate = Application::shared().delegate()) {
    delegate = appDelegate;
    window = appDelegate->window;
  }
}

void SelectionAlertManager::showAlertWithDelegate(const AlertContent& content,
                                                  const std::weak_ptr<AlertDelegate>& alertDelegate) {
  auto keyWindow = Application::shared().keyWindow();
  auto root = keyWindow ? keyWindow->rootViewController() : nullptr;
  if (!root) return;
  auto alert = AlertViewController::instantiate();
  if (!alert || !window) return;
  alert->alertContent = content;
  alert->alertDelegate = alertDelegate;
  auto view = alert->view();  // runs the set-up, which reads the content
  view->backgroundColor = Color::black().withAlphaComponent(0.5);
  // The view covers the whole window, and adding it last puts it above every other subview.
  view->setFrame(window->bounds());
  window->addSubview(view);
  root->addChild(alert);
}

void SelectionAlertManager::dismissAlert() {
  if (!window) return;
  // The shown alert's view is the topmost alert view: anything laid over it
  // since (a toast banner) stays where it is.
  const auto& subviews = window->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    // Walks from the top; the first view owned by an AlertViewController is the one removed.
    auto* alert = dynamic_cast<AlertViewController*>((*it)->owningViewController());
    if (!alert) continue;
    // Holds a strong reference, so the controller stays alive while its view and parent link are
    // removed.
    auto keep = alert->shared_from_this();
    (*it)->removeFromSuperview();
    auto keyWindow = Application::shared().keyWindow();
    auto root = keyWindow ? keyWindow->rootViewController() : nullptr;
    // The controller is detached only when the key window's root is its parent; otherwise only the
    // view goes.
    if (root && alert->parent() == root.get()) {
      alert->willMove(nullptr);
      alert->removeFromParent();
    }
    // Only one alert is removed per call.
    return;
  }
}

void SelectionAlertManager::dismissSelectionAlert() {
  auto root = window ? window->rootViewController() : nullptr;
  if (!root || root->children().empty()) return;
  // A copy, because removeFromParent changes the root's children during the loop.
  const std::vector<ViewControllerPtr> children = root->children();
  for (const auto& child : children) {
    // strcmp compares the text, so an equal kind string from any source matches.
    if (std::strcmp(child->kind(), kSelectionAlertKind) != 0) continue;
    child->willMove(nullptr);
    if (auto view = child->viewIfLoaded()) view->removeFromSuperview();
    child->removeFromParent();
  }
}
