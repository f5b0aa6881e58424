#pragma once
// Raw byte buffers, the stand-in for NSData.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Lower-case hex of every byte, no separators.
std::string toHex(ByteView bytes);
// Upper-case hex of every byte, no separators.
std::string toHexUpper(ByteView bytes);
// The value of one hex digit in either case, -1 for any other character.
int hexDigitValue(char c);
// Parses hex in either case; whitespace is not accepted. Returns false (and
// leaves `out` empty) on an odd length or a non-hex character.
bool fromHex(std::string_view hex, Bytes& out);
inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string stringOf(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }
// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view text);

}  // namespace platform
