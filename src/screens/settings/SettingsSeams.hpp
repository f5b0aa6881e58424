#pragma once
// Hooks through which the settings screens reach work that lives above them
// or is not theirs. The application registers them at start (Seam::set);
// until then a screen does without. Main thread only.
#include <functional>

#include "platform/Seam.hpp"

// The one way out of a user's session, the application delegate's sign-out.
class SignOutHook {
 public:
  virtual ~SignOutHook() = default;
  // Clears everything of the user and, once the cache is emptied, shows the
  // login screen.
  virtual void signOut() = 0;
};
using SignOutSeam = platform::Seam<SignOutHook>;

// Saving the place's configuration to the cloud (the chain shows its own
// progress and messages); the completion gets whether it was saved.
class ConfigurationSaveHook {
 public:
  virtual ~ConfigurationSaveHook() = default;
  virtual void saveConfiguration(std::function<void(bool)> completion) = 0;
};
using ConfigurationSaveSeam = platform::Seam<ConfigurationSaveHook>;
