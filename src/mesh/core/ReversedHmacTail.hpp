#pragma once
// The building block of every association signature and mask: the last n
// bytes of the 32-byte HMAC-SHA256 digest, in reverse byte order.
#include <cstddef>

#include "platform/Bytes.hpp"

// n is at most 32; a larger n gives the whole digest reversed.
platform::Bytes reversedHmacTail(platform::ByteView key, platform::ByteView data, size_t n);
