#pragma once
// The re-keying state shared by every device record: one re-keying runs at a
// time, and starting another takes this state over. See DIZDevice.hpp for
// the transitions.
//
// Thread: the main thread only.
#include <optional>
#include <vector>

#include "platform/Bytes.hpp"

struct NetworkSecurityUpdate {
  // 0 idle; 1 status request to send; 2 awaiting its answer; 3 and 4 key
  // parts 0 and 1; 5 the IV; 6 the commit; 7 done.
  int state = 0;
  platform::Bytes networkKey;  // 16 bytes: the new network key, byte-reversed
  platform::Bytes networkIv;   // 8 bytes, byte-reversed as the service hands it over
  platform::Bytes dhmKey;      // the device's DHM key, byte-reversed
  std::vector<platform::Bytes> parts;  // masked key parts, each byte-reversed
  std::optional<int> requestId;
  platform::Bytes rnd0;  // own 4-byte random
  platform::Bytes rnd1;  // the device's 4-byte random
  // -1 idle; bit 0: the key must change, bit 1: the IV must change.
  int matchStatus = -1;

  static NetworkSecurityUpdate& sharedInstance();
  // Forgets the keys and returns to `state` (0 after a failure, 7 after completion).
  void clear(int newState);
};
