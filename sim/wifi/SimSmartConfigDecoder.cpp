/*
 * Decodes SmartConfig from a stream of datagram lengths. feed slides a three-length window and,
 * once a guide length has been seen, turns each valid nibble/index/nibble triple into one indexed
 * byte. tryComplete assembles and checks the datum once the total length and password length are
 * known.
 */
#include "sim/wifi/SimSmartConfigDecoder.hpp"

namespace sim {

namespace {

constexpr size_t kOffset = 40;
constexpr size_t kIndexBase = 296;

bool isNibblePair(size_t length) { return length >= kOffset && length < kOffset + 256; }
bool isIndex(size_t length) { return length >= kIndexBase && length < kIndexBase + 128; }

}  // namespace

uint8_t SimSmartConfigDecoder::crc8(platform::ByteView bytes) {
  uint8_t crc = 0;
  for (uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool mix = ((crc ^ byte) & 1) != 0;
      crc >>= 1;
      if (mix) crc ^= 0x8C;
      byte >>= 1;
    }
  }
  return crc;
}

bool SimSmartConfigDecoder::feed(size_t length) {
  // Once the datum is complete, further lengths are ignored and feed keeps returning true.
  if (datum_) return true;
  if (length >= 512 && length <= 515) sawGuide_ = true;
  window_ = {window_[1], window_[2], length};
  // Nothing is decoded until three lengths have arrived.
  if (++seen_ < 3) return false;
  const auto [first, second, third] = window_;
  if (!sawGuide_ || !isNibblePair(first) || !isIndex(second) || !isNibblePair(third)) return false;
  // For example, data 0x41 with crc 0xA7 gives L1 = 204 and L3 = 153. Then high = 0xA4 and low =
  // 0x71, so data = 0x41 and crc = 0xA7.
  const uint8_t high = static_cast<uint8_t>(first - kOffset), low = static_cast<uint8_t>(third - kOffset);
  const uint8_t index = static_cast<uint8_t>(second - kIndexBase);
  const uint8_t data = static_cast<uint8_t>((high & 0x0F) << 4 | (low & 0x0F));
  const uint8_t crc = static_cast<uint8_t>((high & 0xF0) | (low >> 4));
  const platform::Bytes checked{data, index};
  if (crc != crc8(checked)) return false;
  // A later valid code for the same index overwrites the earlier byte.
  bytes_[index] = data;
  tryComplete();
  return datum_.has_value();
}

void SimSmartConfigDecoder::tryComplete() {
  if (!bytes_[0] || !bytes_[1]) return;
  const size_t total = *bytes_[0], passwordLength = *bytes_[1];
  // A total too small to hold the header, address and password, or above 128, never completes.
  // Otherwise every byte 0 to T-1 must have arrived.
  if (total < 5 + kAddressLength + passwordLength || total > bytes_.size()) return;
  platform::Bytes all;
  for (size_t i = 0; i < total; ++i) {
    if (!bytes_[i]) return;
    all.push_back(*bytes_[i]);
  }
  uint8_t check = 0;
  for (size_t i = 0; i < total; ++i)
    if (i != 4) check ^= all[i];
  const size_t passwordAt = 5 + kAddressLength, ssidAt = passwordAt + passwordLength;
  const platform::ByteView ssid(all.data() + ssidAt, total - ssidAt);
  // On a failed check the bytes are kept, so codes from a later pass can overwrite bad ones.
  if (check != all[4] || crc8(ssid) != all[2]) return;
  SmartConfigDatum datum;
  datum.ssid = platform::stringOf(ssid);
  datum.password = platform::stringOf(platform::ByteView(all.data() + passwordAt, passwordLength));
  datum.address.assign(all.begin() + 5, all.begin() + passwordAt);
  datum.bssidCrc = all[3];
  datum_ = std::move(datum);
}

}  // namespace sim
