#pragma once
// What a sign-in may change on the phone, as it stood before its request was
// sent: the user's id and first name, the mesh pass phrase's values, the
// place's identifiers (the keychain's current place among them) with the
// installer authorisation's state, and whether
// the signed-in user's cache key and the phone's cache IV existed. A sign-in
// that is refused, or ends on the login screen once its settings were stored
// (its status update refused), puts them back, so the settings, the keychain and the cache
// are left as they were before it (the credentials that the sign-in screen
// stored stay, as for any other failed sign-in; the cloud's tokens, dropped
// as it began, go with the attempt: SignInAttempt). Secrets taken are cleared
// when it goes. Main thread.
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
  // sign-in deleted). A cache key made by the sign-in goes with the rows
  // written under it (and the IV, when the sign-in made it too).
  void putBack() const;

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
  // The stored user id, when that user's cache key existed.
  std::optional<std::string> userWithKey_;
  // The reply's user, and whether that user's cache key existed.
  std::optional<std::string> user_;
  bool cacheKeyExisted_ = true;
};
