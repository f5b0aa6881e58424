#pragma once
// How the screens' and the set-up's scenes get into storyboard "Main": each
// library registers every one of its screens by name from one function, which
// the application's start-up calls. Naming each screen there also links its
// code into the program, whatever else the program uses. Main thread, at start.
#include <memory>

#include "platform/ui/Storyboard.hpp"

// Registers `Screen` in storyboard "Main" under Screen::kSceneIdentifier,
// unless that scene is registered already: registering again changes nothing
// (a screen a test put in its place stays).
template <typename Screen>
void registerMainScene() {
  if (platform::ui::Storyboard::main().hasScene(Screen::kSceneIdentifier)) return;
  platform::ui::Storyboard::registerScene("Main", Screen::kSceneIdentifier,
                                          []() -> platform::ui::ViewControllerPtr { return std::make_shared<Screen>(); });
}

// Every scene of the screens library (sign-in, home, places, usage, settings).
void registerScreenScenes();
