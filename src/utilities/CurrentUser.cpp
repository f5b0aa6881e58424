#include "utilities/CurrentUser.hpp"

#include "platform/UserDefaults.hpp"

std::optional<std::string> currentUserUid() {
  auto value = platform::UserDefaults::standard().object("userUid");
  if (!value || !value->isString()) return std::nullopt;
  return *value->asString();
}
