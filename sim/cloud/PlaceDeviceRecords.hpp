#pragma once
// The device records a phone stores for a place ("addDevice"), kept in the
// place tree the cloud hands back at sign-in: each record replaces the one
// of the same device (same uid, uuid or hardware uid) and sits in the room
// it names. Called with the data locked.
#include "platform/Json.hpp"

namespace sim {

// Stores `device` in `place`'s tree. A record naming no room of the place
// stays in the room it was in; one naming no room and new to the place is
// not put in the tree. Returns whether the tree now holds it.
bool storeDeviceInPlace(platform::Json& place, const platform::Json& device);

}  // namespace sim
