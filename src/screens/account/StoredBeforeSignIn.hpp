#pragma once
// What a sign-in's reply stores before its place is in the cache, as it stood
// before the reply: the user's id and first name, the mesh pass phrase's
// values and the place's identifiers with the installer authorisation's
// state. A sign-in whose place the cache cannot take puts them back, so the
// settings files keep the state before the sign-in (the credentials that the
// sign-in screen stored stay, as for any other failed sign-in). The
// pass-phrase values taken are cleared when it goes. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "connectivity/PassphraseParameters.hpp"
#include "platform/Value.hpp"

class StoredBeforeSignIn {
 public:
  static std::shared_ptr<const StoredBeforeSignIn> take();
  // Every value as it was taken; one that was absent is removed, and
  // pass-phrase values that were not all there are cleared.
  void putBack() const;

  StoredBeforeSignIn() = default;
  ~StoredBeforeSignIn();
  StoredBeforeSignIn(const StoredBeforeSignIn&) = delete;
  StoredBeforeSignIn& operator=(const StoredBeforeSignIn&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<platform::Value>>> defaults_;
  std::optional<PassphraseParameters> passphrase_;
};
