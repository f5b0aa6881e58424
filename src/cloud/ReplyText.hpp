#pragma once
// Reading reply bodies as text or as JSON, and describing an exchange for the
// console or the log without its body.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/URLSession.hpp"

// The body as UTF-8 text: decoded from ISO-8859-1 when the reply declares that
// charset or when the bytes are not valid UTF-8, so the text is always valid.
std::string replyText(const platform::Bytes& body, const platform::Headers& headers);

// The JSON of replyText's text, read so that it leaves no copy of the body's
// secrets behind (platform::parseSecretJson): from the body itself when its
// bytes are that text, else from the decoded text, cleared after. The
// caller clears the body and the JSON.
std::optional<nlohmann::ordered_json> parseSecretReply(const platform::Bytes& body, const platform::Headers& headers);

// "<status> <url> (<n> bytes)" or "failed <url>: <error>", the address without
// its query.
std::string describeExchange(const std::string& url, const std::optional<platform::HTTPResponse>& response,
                             size_t bodySize, const std::optional<platform::Error>& error);
