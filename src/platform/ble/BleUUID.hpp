#pragma once
// A Bluetooth UUID (the stand-in for CBUUID). A 128-bit UUID built on the
// Bluetooth base UUID (xxxxxxxx-0000-1000-8000-00805F9B34FB) is held in its
// short form, as the platform does: "0000FEF1-0000-1000-8000-00805F9B34FB"
// and "FEF1" are the same UUID and data() gives the two bytes FE F1.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

namespace platform {

class BleUUID {
 public:
  BleUUID() = default;
  // Accepts 4, 8 or 36 hex characters (either case, dashes only in the
  // 36-character form). Throws std::invalid_argument on anything else, so
  // that a typo in a constant shows at once; use parse() for outside input.
  explicit BleUUID(std::string_view text);
  static std::optional<BleUUID> parse(std::string_view text);
  // 2, 4 or 16 bytes, most significant first.
  static std::optional<BleUUID> fromData(ByteView data);

  // The short or full form, most significant byte first.
  const Bytes& data() const { return bytes_; }
  // "FEF1", "1234ABCD" or "0000D011-D102-11E1-9B23-00025B00A5A5" (upper case).
  std::string uuidString() const;
  bool isEmpty() const { return bytes_.empty(); }

  bool operator==(const BleUUID& other) const { return bytes_ == other.bytes_; }
  bool operator<(const BleUUID& other) const { return bytes_ < other.bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace platform
