/*
 * Turns text and bytes into Bluetooth UUIDs and stores 128-bit values on the base UUID in their
 * short form, so equal UUIDs compare equal whatever form they came in. parse() checks the layout
 * and the hex, then hands the bytes to fromData(). fromData() checks the length and shortens. The
 * throwing constructor wraps parse().
 */
#include "platform/ble/BleUUID.hpp"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

// The Bluetooth base UUID from byte 4 on: -0000-1000-8000-00805F9B34FB.
constexpr uint8_t kBaseTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

// Shortens a 128-bit UUID on the base UUID to its 16- or 32-bit form.
Bytes shortened(Bytes full) {
  // Anything not 16 bytes, or not ending in the base tail, is kept as given.
  if (full.size() != 16 || !std::equal(std::begin(kBaseTail), std::end(kBaseTail), full.begin() + 4)) return full;
  // Two leading zero bytes give the 16-bit form, e.g. 0000FEF1-… gives FE F1; otherwise the first
  // four bytes are kept, e.g. 1234ABCD-… gives 12 34 AB CD.
  if (full[0] == 0 && full[1] == 0) return Bytes{full[2], full[3]};
  return Bytes(full.begin(), full.begin() + 4);
}

}  // namespace

std::optional<BleUUID> BleUUID::parse(std::string_view text) {
  std::string hex;
  if (text.size() == 36) {
    for (size_t i = 0; i < text.size(); ++i) {
      // A dash must sit at indexes 8, 13, 18 and 23 and nowhere else; the other 32 characters
      // become the hex.
      bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
      if (dashPlace != (text[i] == '-')) return std::nullopt;
      if (!dashPlace) hex.push_back(text[i]);
    }
  } else if (text.size() == 4 || text.size() == 8) {
    hex = std::string(text);
  } else {
    return std::nullopt;
  }
  Bytes bytes;
  if (!fromHex(hex, bytes)) return std::nullopt;
  return fromData(bytes);
}

std::optional<BleUUID> BleUUID::fromData(ByteView data) {
  if (data.size() != 2 && data.size() != 4 && data.size() != 16) return std::nullopt;
  BleUUID uuid;
  uuid.bytes_ = shortened(Bytes(data.begin(), data.end()));
  return uuid;
}

BleUUID::BleUUID(std::string_view text) {
  auto parsed = parse(text);
  if (!parsed) throw std::invalid_argument("not a Bluetooth UUID: " + std::string(text));
  bytes_ = parsed->bytes_;
}

std::string BleUUID::uuidString() const {
  std::string hex = toHexUpper(bytes_);
  if (bytes_.size() != 16) return hex;
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace platform
