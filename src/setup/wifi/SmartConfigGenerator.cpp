/*
 * Turns the guide lengths and the encoded network details into payload views once, then clears the
 * intermediate lengths and, on destruction, the data list.
 */
#include "setup/wifi/SmartConfigGenerator.hpp"

#include "platform/SecureClear.hpp"
#include "setup/smartconfig/SCDatumCode.hpp"
#include "setup/smartconfig/SCGuideCode.hpp"
#include "setup/smartconfig/SC_ByteUtil.hpp"

SmartConfigGenerator::SmartConfigGenerator(std::string_view ssid, std::string_view bssid, std::string_view password,
                                           platform::ByteView inetAddr, bool isSsidHidden) {
  gcBytes2_.reserve(SCGuideCode::kLengths.size());
  // Each length becomes a view of that many bytes, so only the datagram's size carries the code.
  for (uint16_t length : SCGuideCode::getU16s()) gcBytes2_.push_back(SC_ByteUtil::genSpecBytesWithU16(length));
  const SCDatumCode datum(ssid, bssid, password, inetAddr, isSsidHidden);
  std::vector<uint16_t> lengths = datum.getU16s();
  dcBytes2_.reserve(lengths.size());
  for (uint16_t length : lengths) dcBytes2_.push_back(SC_ByteUtil::genSpecBytesWithU16(length));
  // These lengths encode the password, so they are overwritten before the local vector is freed.
  platform::clearValues(lengths);
}

SmartConfigGenerator::~SmartConfigGenerator() { platform::clearValues(dcBytes2_); }
