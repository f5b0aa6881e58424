#pragma once
// Stores whole place trees received from the cloud: the places, their floors
// and rooms, the rooms' switch boards and, for each switch board, the first
// of its child lists that holds anything (loads, battens, fans, gateways or
// Wi-Fi fans, in that order; later lists of the same board are not written).
//
// Every list is one unit that is written whole or rolled back whole; a failed
// list is logged and the walk goes on with the next, as the rows already
// written stay good. The walk runs inside one outer transaction, so a tree
// costs one commit. It also sets the device-kind user defaults from what it
// met (isBleDeviceExist, isGatewayExist, isLoopbacktestCompleted,
// isWifiDevice.wifi), even for a list whose write failed.
//
// Runs on the caller's thread: the cache queue.
#include <memory>
#include <optional>
#include <vector>

#include "app/model/Place.hpp"
#include "cache/CacheConnection.hpp"
#include "cache/Cryptogrpahy.hpp"

class PlaceTreeWriter {
 public:
  using Places = std::vector<std::shared_ptr<Place>>;

  // True when every list of the tree was written (an absent list of places
  // writes nothing and succeeds).
  static bool write(CacheConnection& connection, const std::optional<Places>& places, const Cryptogrpahy& crypto);
};
