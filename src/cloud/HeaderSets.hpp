#pragma once
// The header sets of the cloud requests.
//   bearer   Authorization "Bearer <token>", Accept, Content-Type, tenantUid
//   default  Accept, Content-Type, tenantUid
//   plain    Accept, Content-Type
//   picture  Authorization "Bearer <token>", Accept, Content-Type
//   basic    Authorization "Basic <base64 of user:password>", Accept,
//            Content-Type, tenantUid
// Accept and Content-Type are "application/json"; tenantUid is the cloud's
// tenant word (setting "cloud.tenantUid").
#include <optional>
#include <string>

#include "platform/URLSession.hpp"

namespace header_sets {

// An absent token leaves "Bearer " with nothing after it.
platform::Headers bearer(const std::optional<std::string>& token);
platform::Headers defaults();
platform::Headers plain();
platform::Headers picture(const std::optional<std::string>& token);
// Either part absent: "Basic " alone.
platform::Headers basic(const std::optional<std::string>& userName, const std::optional<std::string>& password);

// Base64 (RFC 4648) without line breaks.
std::string base64(const std::string& text);

}  // namespace header_sets
