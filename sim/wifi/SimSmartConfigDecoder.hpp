#pragma once
// A Wi-Fi device's side of SmartConfig: rebuilds the network details from the
// lengths of the datagrams it overhears. Written from the wire format alone:
// guide lengths are 512 to 515; a data code is three lengths
//   L1 = ((crc >> 4) << 4 | data >> 4) + 40,  L2 = index + 296,
//   L3 = ((crc & 15) << 4 | data & 15) + 40,
// crc being CRC-8/MAXIM over [data, index]; index 0 holds the total length T,
// 1 the password length, 2 the SSID's CRC, 3 the BSSID's CRC, 4 the XOR of
// every other byte, then 4 address bytes, the password and the SSID.
// Lost or corrupt codes are skipped and wait for the next pass. One thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"

namespace sim {

struct SmartConfigDatum {
  std::string ssid;
  std::string password;
  platform::Bytes address;  // the phone's IPv4 address, or [port >> 8, port & 255, 255, 255]
  uint8_t bssidCrc = 0;
};

class SimSmartConfigDecoder {
 public:
  // Takes the next datagram length; true once the datum is whole and checked.
  bool feed(size_t length);
  bool sawGuide() const { return sawGuide_; }
  const std::optional<SmartConfigDatum>& datum() const { return datum_; }

  // CRC-8/MAXIM, bit by bit.
  static uint8_t crc8(platform::ByteView bytes);

 private:
  void tryComplete();

  static constexpr size_t kAddressLength = 4;
  std::array<size_t, 3> window_{};
  size_t seen_ = 0;
  bool sawGuide_ = false;
  std::array<std::optional<uint8_t>, 128> bytes_{};
  std::optional<SmartConfigDatum> datum_;
};

}  // namespace sim
