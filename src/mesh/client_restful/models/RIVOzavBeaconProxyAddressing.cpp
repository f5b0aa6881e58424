/*
 * Packs the add/remove count octet with its flag bits and splits each address into two octets, low
 * first.
 */
#include "mesh/client_restful/models/RIVOzavBeaconProxyAddressing.hpp"

#include <algorithm>

namespace {

constexpr int64_t kGroupFirstBit = 0x40;
constexpr int64_t kClearQueueBit = 0x80;

}  // namespace

int64_t RIVOzavBeaconProxyAddressing::numDevices(size_t addressCount, bool firstIsGroup, bool clearQueue) {
  // Clamping to 4 keeps the count below the flag bits: six addresses, group first, give 4 | 0x40 =
  // 68.
  auto count = static_cast<int64_t>(std::min(addressCount, kMaxAddresses));
  return count | (firstIsGroup ? kGroupFirstBit : 0) | (clearQueue ? kClearQueueBit : 0);
}

platform::Json RIVOzavBeaconProxyAddressing::addressOctets(std::span<const uint16_t> addresses) {
  platform::Json out = platform::Json::array();
  for (uint16_t address : addresses.first(std::min(addresses.size(), kMaxAddresses))) {
    out.push_back(address & 0xff);
    out.push_back(address >> 8);
  }
  return out;
}
