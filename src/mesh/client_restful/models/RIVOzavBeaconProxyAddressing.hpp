#pragma once
// The two fields that the beacon-proxy add and remove requests carry: the
// device-count octet "NumDevices" and the addresses as octets. A request
// names at most four addresses; the count octet holds their number in bits
// 0 to 2, bit 6 when the first address is a group and bit 7 for the
// clear-queue operation (two addresses, the first a group: 66; clear-queue
// with one address: 129). Stateless; safe from any thread.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Json.hpp"

class RIVOzavBeaconProxyAddressing {
 public:
  static constexpr size_t kMaxAddresses = 4;

  // The count octet for `addressCount` addresses, of which at most four are sent.
  static int64_t numDevices(size_t addressCount, bool firstIsGroup, bool clearQueue);
  // The first four addresses, each as two octets, low octet first.
  static platform::Json addressOctets(std::span<const uint16_t> addresses);
};
