/*
 * Reads the signed-in user's id from the standard user defaults.
 */
#include "utilities/CurrentUser.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/UserDefaults.hpp"

std::optional<std::string> currentUserUid() {
  auto value = platform::UserDefaults::standard().object(user_default::kUserUid);
  // A missing value and a value that is not text, such as a number, both give nothing.
  if (!value || !value->isString()) return std::nullopt;
  return *value->asString();
}
