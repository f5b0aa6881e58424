/*
 * Lays out a whole SmartConfig datum as SCDataCode entries. There are five header codes (total,
 * password length, SSID CRC, BSSID CRC, XOR check), then the address, the password and, only for a
 * hidden network, the SSID. getU16s turns the bytes into 16-bit lengths. Password bytes are wiped
 * after use, and the codes are wiped on destruction.
 */
#include "setup/smartconfig/SCDatumCode.hpp"

#include "platform/SecureClear.hpp"

#include "setup/smartconfig/SC_ByteUtil.hpp"
#include "setup/smartconfig/SC_CRC8.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"

SCDatumCode::SCDatumCode(std::string_view ssid, std::string_view bssid, std::string_view password,
                         platform::ByteView inetAddr, bool isSsidHidden) {
  const platform::Bytes s = SC_ByteUtil::getBytesByNSString(ssid);
  platform::Bytes p = SC_ByteUtil::getBytesByNSString(password);
  const platform::Bytes b = SC_NetUtil::parseBssid2bytes(bssid);
  // Truncated to 8 bits. A 4-byte address, an 8-byte password and a 6-byte SSID give 5+4+8+6 = 23,
  // and the SSID is counted even when it is not sent.
  const uint8_t total = static_cast<uint8_t>(5 + inetAddr.size() + p.size() + s.size());
  const uint8_t passwordLength = static_cast<uint8_t>(p.size());
  const uint8_t ssidCrc = SC_CRC8::of(s);
  const uint8_t bssidCrc = SC_CRC8::of(b);

  // The check is computed before the codes are laid out and sits at index 4.
  uint8_t check = total ^ passwordLength ^ ssidCrc ^ bssidCrc;
  for (uint8_t v : inetAddr) check ^= v;
  for (uint8_t v : p) check ^= v;
  for (uint8_t v : s) check ^= v;  // the SSID enters the check whether or not it is sent

  dataCodes_.reserve(5 + inetAddr.size() + p.size() + (isSsidHidden ? s.size() : 0));
  int index = 0;
  // Indices run 0 to 4 for the header and then continue through the payload. The example above
  // gives 23 codes for a hidden SSID and 17 otherwise.
  for (uint8_t v : {total, passwordLength, ssidCrc, bssidCrc, check}) dataCodes_.emplace_back(v, index++);
  for (uint8_t v : inetAddr) dataCodes_.emplace_back(v, index++);
  for (uint8_t v : p) dataCodes_.emplace_back(v, index++);
  if (isSsidHidden)
    for (uint8_t v : s) dataCodes_.emplace_back(v, index++);
  platform::clearBytes(p);
}

SCDatumCode::~SCDatumCode() { platform::clearValues(dataCodes_); }

platform::Bytes SCDatumCode::getBytes() const {
  platform::Bytes bytes;
  bytes.reserve(dataCodes_.size() * 6);
  for (const auto& code : dataCodes_) code.appendBytes(bytes);
  return bytes;
}

std::vector<uint16_t> SCDatumCode::getU16s() const {
  platform::Bytes bytes = getBytes();
  // The plain copy is wiped on every exit from this function.
  const platform::ClearedOnExit cleared{[&bytes] { platform::clearBytes(bytes); }};
  std::vector<uint16_t> lengths;
  lengths.reserve(bytes.size() / 2);
  // Each six-byte code yields three lengths: (00, crcHigh|dataHigh), (01, index) and (00,
  // crcLow|dataLow). Each pair is combined with the first byte as the high byte and raised by
  // kExtraLength. The byte count is a multiple of six, so no byte is left over.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    lengths.push_back(static_cast<uint16_t>(SC_ByteUtil::combine2bytesToU16WithHigh(bytes[i], bytes[i + 1]) +
                                            kExtraLength));
  return lengths;
}

std::string SCDatumCode::description() const {
  platform::Bytes bytes = getBytes();
  std::string dump = platform::toHex(bytes);
  platform::clearBytes(bytes);
  return dump;
}
