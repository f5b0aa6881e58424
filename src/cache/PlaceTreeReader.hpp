#pragma once
// Reads one place from the cache with everything below it, depth first:
// the place row, its floors, each floor's rooms, each room's switch boards
// and, for each switch board, its loads, the gateway rows with its mesh
// device id and the Wi-Fi fan rows whose MAC address is its hardware uid.
//
// Orders: rooms by their `id` and loads by their `ordinal`, as numbers (those
// without one first, equal ones in row order), the same under every user's
// key; switch boards, gateways and Wi-Fi fans in row order; floors last
// written first.
//
// A node whose key is absent or empty gets empty child lists: a NULL key
// would collect every row without one. The loads of the place, the gateways
// and the Wi-Fi fans are each read with one query, on the first switch board
// that asks, and handed out by key. Any failing
// query ends the walk: the places read so far are returned, each with the
// floors finished before the failure, in row order. The walk is one read
// transaction holding the connection, so it sees no half-done write of
// another thread.
//
// The Care, zone and place screens read the same tree in the care() shape:
// active switch boards only, no Wi-Fi fans, floors in row order, and on
// request only the rooms and the loads whose `isFavourite` is "true". The
// zone's header reads the place row alone (placeRow(): no floors).
//
// Runs on the caller's thread: the cache queue.
#include <memory>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "cache/CacheConnection.hpp"
#include "cache/Cryptogrpahy.hpp"

class PlaceTreeReader {
 public:
  using Places = std::vector<std::shared_ptr<Place>>;

  struct Shape {
    bool favouriteRoomsOnly = false;
    bool favouriteDevicesOnly = false;
    bool activeBoardsOnly = false;
    bool wifiFans = true;
    bool lastWrittenFloorFirst = true;
    bool floors = true;  // false: the place rows alone
  };
  static Shape care(bool favouriteRoomsOnly, bool favouriteDevicesOnly) {
    return {favouriteRoomsOnly, favouriteDevicesOnly, true, false, false};
  }
  static Shape placeRow() {
    Shape shape;
    shape.floors = false;
    return shape;
  }

  static Places read(CacheConnection& connection, const std::string& placeUid, const Cryptogrpahy& crypto,
                     const Shape& shape);
  static Places read(CacheConnection& connection, const std::string& placeUid, const Cryptogrpahy& crypto) {
    return read(connection, placeUid, crypto, Shape());
  }
};
