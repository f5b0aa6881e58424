#pragma once
// The hook through which the settings screens reach the application's own
// sign-out, which lives above them. The application registers it at start
// (Seam::set); until then a screen does without. Main thread only.
#include <functional>

#include "platform/Seam.hpp"

// The one way out of a user's session, the application delegate's sign-out.
class SignOutHook {
 public:
  virtual ~SignOutHook() = default;
  // Clears everything of the user and, once the cache is emptied, shows the
  // login screen (which says so when not all could be removed yet); or says
  // that nothing could be stored, over the screen in front. `ended` learns
  // which (true: signed out), on the main queue, before the login screen
  // takes the place of the screen in front. A call while a sign-out runs
  // begins none of its own: its `ended` hears the ending of that one.
  virtual void signOut(std::function<void(bool signedOut)> ended) = 0;
};
using SignOutSeam = platform::Seam<SignOutHook>;
