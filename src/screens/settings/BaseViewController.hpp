#pragma once
// The common base of the application's screens. It adds nothing to the
// platform's view controller; its subclasses share it so that behaviour every
// screen needs later has one home. Main thread only, like every screen.
//
// `instantiateScene<T>()` is the factory every screen's `instantiate` uses:
// the scene of storyboard "Main" whose identifier is T::kSceneIdentifier, or
// nothing when that scene is missing or is of another class.
#include <memory>

#include "platform/ui/Storyboard.hpp"
#include "platform/ui/ViewController.hpp"

class BaseViewController : public platform::ui::ViewController {
 public:
  const char* kind() const override { return "BaseViewController"; }
};

template <typename T>
std::shared_ptr<T> instantiateScene() {
  return platform::ui::Storyboard::main().instantiate<T>(T::kSceneIdentifier);
}
