/*
 * Supplies the default clock, UUID and digit sources. The constructor binds each std::function to
 * a local helper, and shared() hands out the process-wide instance, whose members tests may
 * replace.
 */
#include "setup/wifi/SetupSources.hpp"

#include <chrono>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/Singletons.hpp"

namespace {

// Sixteen random bytes become 32 hex digits, high nibble first, with a dash before bytes 4, 6, 8
// and 10, giving the 8-4-4-4-12 form of 36 characters.
std::string randomUuid() {
  platform::Bytes bytes = platform::crypto::randomBytes(16);
  bytes[6] = static_cast<uint8_t>(0x40 | (bytes[6] & 0x0F));  // version 4
  bytes[8] = static_cast<uint8_t>(0x80 | (bytes[8] & 0x3F));  // RFC 4122 variant
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

int uniformDigit(int low, int high) {
  const int span = high - low + 1;
  // Rejection keeps every digit equally likely.
  const int limit = 256 - 256 % span;
  for (;;) {
    const int drawn = platform::crypto::randomBytes(1)[0];
    // For 0 to 9, span is 10 and limit is 250, so bytes 250 to 255 are redrawn and each digit
    // comes from exactly 25 accepted values.
    if (drawn < limit) return low + drawn % span;
  }
}

}  // namespace

SetupSources& SetupSources::shared() { return platform::ResettableSingleton<SetupSources>::get(); }

SetupSources::SetupSources()
    : now([] {
        // Fractional seconds since the system clock's epoch.
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      }),
      newUuid(randomUuid),
      randomDigit(uniformDigit) {}
