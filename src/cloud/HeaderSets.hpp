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

#include "platform/SecureClear.hpp"
#include "platform/URLSession.hpp"

namespace header_sets {

// An absent token leaves "Bearer " with nothing after it. The header values
// that carry credentials are built without leaving copies behind; the
// transfer that sends a request clears them when it ends, and the cloud
// session clears those of a request it refuses to send.
platform::Headers bearer(const std::optional<platform::SecretText>& token);
platform::Headers defaults();
platform::Headers plain();
platform::Headers picture(const std::optional<platform::SecretText>& token);
// Either part absent: "Basic " alone.
platform::Headers basic(const std::optional<std::string>& userName, const std::optional<std::string>& password);

// Base64 (RFC 4648) without line breaks.
std::string base64(const std::string& text);

}  // namespace header_sets
