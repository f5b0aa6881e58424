/*
 * Encodes one data byte at one position. The data and its CRC-8 are each split into a high and a
 * low part, and these are interleaved with the fixed 00 and 01 markers and the index byte.
 */
#include "setup/smartconfig/SCDataCode.hpp"

#include "platform/Log.hpp"
#include "platform/SecureClear.hpp"
#include "setup/smartconfig/SC_ByteUtil.hpp"
#include "setup/smartconfig/SC_CRC8.hpp"

SCDataCode::SCDataCode(uint8_t data, int index) {
  if (index > kIndexMax) platform::Log::write("smartconfig", "index > INDEX_MAX");
  seqHeader_ = static_cast<uint8_t>(index & 0xFF);
  SC_CRC8 crc;
  crc.updateWithValue(data);
  // The CRC covers the data and then the index, so the same byte at another position gets another
  // CRC.
  crc.updateWithValue(index);
  std::tie(dataHigh_, dataLow_) = SC_ByteUtil::splitUint8To2Bytes(data);
  std::tie(crcHigh_, crcLow_) = SC_ByteUtil::splitUint8To2Bytes(crc.getValue());
}

void SCDataCode::appendBytes(platform::Bytes& out) const {
  out.push_back(0x00);
  out.push_back(SC_ByteUtil::combine2bytesToOneWithHigh(crcHigh_, dataHigh_));
  out.push_back(0x01);
  out.push_back(seqHeader_);
  out.push_back(0x00);
  out.push_back(SC_ByteUtil::combine2bytesToOneWithHigh(crcLow_, dataLow_));
}

platform::Bytes SCDataCode::getBytes() const {
  platform::Bytes bytes;
  bytes.reserve(6);
  appendBytes(bytes);
  return bytes;
}

std::string SCDataCode::description() const {
  platform::Bytes bytes = getBytes();
  std::string dump = platform::toHex(bytes);
  // The temporary copy is wiped before the text is returned.
  platform::clearBytes(bytes);
  return dump;
}
