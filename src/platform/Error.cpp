/*
 * Builds an error's readable text, preferring a stored description over its domain and code.
 */
#include "platform/Error.hpp"

namespace platform {

std::string Error::localizedDescription() const {
  auto it = userInfo.find("NSLocalizedDescription");
  if (it != userInfo.end() && it->second.isString()) return *it->second.asString();
  // Used when the description is absent or not a string: domain "Net", code 5 gives "Net 5".
  return domain + " " + std::to_string(code);
}

}  // namespace platform
