#pragma once
// One sign-in, from the moment its request is sent until it ends: on the next
// screen, back where it started (a toast, a failed status update), or refused
// (the login screen with the saved-data alert). Only one is under way at a
// time: while one lives, another is not begun, so a second tap on the button
// that sent it sends nothing.
//
// It holds what the sign-in may change as it stood before the request
// (StoredBeforeSignIn, for a refusal to put back) and the settings batch in
// which the reply's settings wait: they reach their files together when the
// next screen is about to open (storeSettings), never before the place is in
// the cache (for a finished installer: the place kept, then the settings
// stored, then the status sent to the cloud), so a process killed meanwhile
// starts again from the state before the sign-in, with nothing of it in the
// cache: the start deletes the rows and the key that the sign-in marked as
// its own (CacheManager::keepPlaceOfSignIn). The write that stores the next
// screen ends the mark; after a status update that is a second batch, the
// home's.
//
// Whoever carries the sign-in on (the reply handling and the work it waits
// for) holds it; it ends when the last holder lets it go. Main thread.
#include <memory>

#include "screens/account/StoredBeforeSignIn.hpp"

namespace platform {
class StoreWriteBatch;
}

class SignInAttempt {
 public:
  // A new attempt with the stored state taken as it stands; nothing while
  // another one is under way.
  static std::shared_ptr<SignInAttempt> begin();
  static bool isUnderway();

  StoredBeforeSignIn& before() { return *before_; }

  // Opens the batch that keeps the sign-in's settings back, unless one is
  // open already.
  void holdSettings();
  // Closes it: false when its settings could be written neither to their
  // files nor to the journal (memory then holds what the files hold). True
  // when none was open.
  bool storeSettings();

  SignInAttempt();
  ~SignInAttempt();
  SignInAttempt(const SignInAttempt&) = delete;
  SignInAttempt& operator=(const SignInAttempt&) = delete;

 private:
  std::unique_ptr<StoredBeforeSignIn> before_;
  std::unique_ptr<platform::StoreWriteBatch> settings_;
};
