#pragma once
// Reading reply bodies as text, and describing an exchange for the console
// or the log without its body.
#include <optional>
#include <string>

#include "platform/URLSession.hpp"

// The body as UTF-8 text: decoded from ISO-8859-1 when the reply declares that
// charset or when the bytes are not valid UTF-8, so the text is always valid.
std::string replyText(const platform::Bytes& body, const platform::Headers& headers);

// "<status> <url> (<n> bytes)" or "failed <url>: <error>", the address without
// its query.
std::string describeExchange(const std::string& url, const std::optional<platform::HTTPResponse>& response,
                             size_t bodySize, const std::optional<platform::Error>& error);
