#pragma once
// What a sign-in may change on the phone, as it stood before its request was
// sent: the user's id and first name, the mesh pass phrase's values, the
// place's identifiers (the keychain's current place among them) with the
// installer authorisation's state, and whether the signed-in user's cache
// key and the phone's cache IV existed. A sign-in that is refused, or ends
// where it started once its settings were stored (its status update
// refused), puts them back, so the settings, the keychain and the cache are
// left as they were before it, and the mesh store holds no place of the
// cloud (deleteMeshPlacesOfTheCloud: a login screen has shown since the
// sign-in began, so no next screen is stored, as at a start on the login
// screen). The cloud's tokens, dropped as it began, go with the attempt
// (SignInAttempt); the credentials that the sign-in screen stored go where
// the ending shows the login screen and no session was stored before it
// (SignInReplyHandler). Secrets taken are cleared when it goes. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "connectivity/PassphraseParameters.hpp"
#include "platform/Value.hpp"

class StoredBeforeSignIn {
 public:
  static std::unique_ptr<StoredBeforeSignIn> take();
  // Once the reply names its user, before anything makes that user's cache
  // key: whether the key exists.
  void noteUser(const std::string& userUid);
  // Every value as it was taken; one that was absent is removed, and
  // pass-phrase values that were not all there are cleared; the user id
  // taken goes when its user's cache key went meanwhile (an unfinished
  // sign-in deleted). The mesh places of the cloud go. A cache key made by
  // the sign-in goes with the rows written under it (and the IV, when the
  // sign-in made it too).
  void putBack() const;
  // Whether a user's session was stored as the sign-in began (a user id): a
  // start's sign-in again over it, not a login of credentials just typed.
  bool sessionWasStored() const { return sessionWasStored_; }

  StoredBeforeSignIn() = default;
  ~StoredBeforeSignIn();
  StoredBeforeSignIn(const StoredBeforeSignIn&) = delete;
  StoredBeforeSignIn& operator=(const StoredBeforeSignIn&) = delete;

 private:
  void putBackCache() const;

  std::vector<std::pair<std::string, std::optional<platform::Value>>> defaults_;
  std::optional<PassphraseParameters> passphrase_;
  std::optional<std::string> currentPlace_;  // the keychain's current place
  bool cacheIvExisted_ = false;
  bool sessionWasStored_ = false;
  // The stored user id, when that user's cache key existed.
  std::optional<std::string> userWithKey_;
  // The reply's user, and whether that user's cache key existed.
  std::optional<std::string> user_;
  bool cacheKeyExisted_ = true;
};
