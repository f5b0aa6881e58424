#pragma once
// Standard Base64 (RFC 4648, with padding, no line breaks) as the gateway
// session and its handshake carry bytes. Decoding is strict: a text that is
// not whole Base64 gives nothing. Pure functions.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

std::string rivozavBase64Encode(platform::ByteView bytes);
std::optional<platform::Bytes> rivozavBase64Decode(std::string_view text);
