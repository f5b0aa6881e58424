#pragma once
// The network details as SmartConfig data codes, in index order:
//   0 total length T = (5 + |A| + |P| + |S|) mod 256
//   1 |P|   2 CRC-8(S)   3 CRC-8(BSSID)   4 XOR check (computed last)
//   then the address bytes A, the password P and, when the SSID is sent, S.
// Each code's six bytes give three lengths, ((first << 8) | second) + 40 per
// pair. Immutable once built; any thread.
//
// The codes, their bytes and their lengths each spell out the password: the
// codes are overwritten when they go, and the bytes and lengths handed out
// are the caller's to clear (platform::clearBytes, platform::clearValues).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.hpp"
#include "setup/smartconfig/SCDataCode.hpp"

class SCDatumCode {
 public:
  static constexpr uint16_t kExtraLength = 40;

  SCDatumCode(std::string_view ssid, std::string_view bssid, std::string_view password, platform::ByteView inetAddr,
              bool isSsidHidden);
  ~SCDatumCode();
  SCDatumCode(const SCDatumCode&) = default;
  SCDatumCode& operator=(const SCDatumCode&) = default;

  const std::vector<SCDataCode>& dataCodes() const { return dataCodes_; }
  platform::Bytes getBytes() const;
  std::vector<uint16_t> getU16s() const;
  // Hexadecimal dump of getBytes(): it carries the password, so it is for a
  // debugger only and never goes to a log.
  std::string description() const;

 private:
  std::vector<SCDataCode> dataCodes_;
};
