#pragma once
// The datagram payloads of one SmartConfig run, built once before sending:
// one payload per guide length and three per data code, each a read-only
// buffer of that many 0x31 bytes. The payloads share one static buffer, so
// the lists hold views only. Immutable once built; any thread.
//
// The data payloads' lengths spell out the password: their list is
// overwritten when the generator goes, and so is everything it was built
// from.
#include <string_view>
#include <vector>

#include "platform/Bytes.hpp"

class SmartConfigGenerator {
 public:
  SmartConfigGenerator(std::string_view ssid, std::string_view bssid, std::string_view password,
                       platform::ByteView inetAddr, bool isSsidHidden);
  ~SmartConfigGenerator();
  SmartConfigGenerator(const SmartConfigGenerator&) = delete;
  SmartConfigGenerator& operator=(const SmartConfigGenerator&) = delete;

  const std::vector<platform::ByteView>& getGCBytes2() const { return gcBytes2_; }
  const std::vector<platform::ByteView>& getDCBytes2() const { return dcBytes2_; }

 private:
  std::vector<platform::ByteView> gcBytes2_;
  std::vector<platform::ByteView> dcBytes2_;
};
