#pragma once
// The value every cloud completion receives: a canned reply ("code" 999 and a
// fixed "message"), the reply body (text held as a JSON string, or a parsed
// document, depending on the request operation), or nothing.
#include <functional>
#include <optional>

#include "platform/Json.hpp"

using CloudReply = std::optional<platform::Json>;
using CloudCompletion = std::function<void(CloudReply)>;
