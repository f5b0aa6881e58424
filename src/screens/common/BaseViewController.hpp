#pragma once
// The common base of the application's screens. It adds nothing to the
// platform's view controller; its subclasses share it so that behaviour every
// screen needs later has one home. Main thread only, like every screen.
//
// `instantiateScene<T>()` is the factory every screen's `instantiate` uses:
// the scene of storyboard "Main" whose identifier is T::kSceneIdentifier, or
// nothing when that scene is missing or is of another class.
#include <memory>
#include <optional>

#include "platform/ui/NavigationController.hpp"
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

// How an opened screen is shown: pushed on the opener's navigation, or
// presented over the opener (in `style` when one is given).
struct ShowAs {
  bool pushed = true;
  bool animated = false;
  std::optional<platform::ui::ModalPresentationStyle> style;
};

// Shows `screen` from `opener` as `how` says; false when a push finds no
// navigation.
inline bool showScreen(platform::ui::ViewController& opener, const platform::ui::ViewControllerPtr& screen,
                       const ShowAs& how) {
  if (how.style) screen->modalPresentationStyle = *how.style;
  if (!how.pushed) {
    opener.present(screen, how.animated);
    return true;
  }
  auto* navigation = opener.navigationController();
  if (!navigation) return false;
  navigation->pushViewController(screen, how.animated);
  return true;
}

// The scene of T pushed on `opener`'s navigation after `prepare(screen)`, as
// every screen's open() does; nothing when there is no navigation or scene.
template <typename T, typename Prepare>
std::shared_ptr<T> pushScene(platform::ui::ViewController& opener, bool animated, Prepare prepare) {
  auto* navigation = opener.navigationController();
  if (!navigation) return nullptr;
  auto screen = instantiateScene<T>();
  if (!screen) return nullptr;
  prepare(*screen);
  navigation->pushViewController(screen, animated);
  return screen;
}
