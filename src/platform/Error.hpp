#pragma once
// The stand-in for NSError: a domain, a code and a user-information map.
#include <string>
#include <utility>

#include "platform/Value.hpp"

namespace platform {

struct Error {
  std::string domain;
  long long code = 0;
  Value::Map userInfo;

  Error() = default;
  Error(std::string d, long long c, Value::Map info = {})
      : domain(std::move(d)), code(c), userInfo(std::move(info)) {}

  // userInfo["NSLocalizedDescription"] when present, else "domain code".
  std::string localizedDescription() const;
  bool operator==(const Error&) const = default;
};

}  // namespace platform
