#pragma once
// Operations on the stored place: wiping the mesh store's places, and reading
// or writing the current place's gateway flag in the local cache. The current
// place is currentPlaceUid() (app/model/CurrentPlace.hpp); "the
// cache is open" means it has a database connection and a cipher. The mesh
// store and the cache are reached through StoredPlaceSeams.hpp.
#include <optional>

#include "utilities/AppModeEnum.hpp"

// Deletes every "DIZPlaceEntity" of the mesh store's main context and saves
// it under a new key of the store's secrets, so that nothing sealed of the
// places deleted opens with a key the phone keeps. A failed fetch prints
// "Failed" and deletes nothing; the save is tried in either case, and a
// failed save prints "Failed saving". True when the places are deleted and
// saved (or there is no mesh store). Main thread only.
bool deleteAllMeshPlaces();

// Where no session stands (a sign-in ended without its next screen, a start
// on the login screen), the mesh store keeps no place of the cloud: when it
// holds one beside the phone's own default place, every place goes as
// deleteAllMeshPlaces deletes them (a start makes the default one again).
// True when no place of the cloud is left. Main thread only.
bool deleteMeshPlacesOfTheCloud();

// The mode stored for the current place: bluetoothAndGateway when the cache
// is open and the place's gateway flag reads 1, otherwise bluetoothOnly.
// Reads the cache on the calling thread.
AppModeEnum fetchCurrentPlaceDevices();

// When the cache is open, queues on the cache's serial queue the write of the
// current place's gateway flag: 1 for true or absent, 0 for false. Returns
// before the cache is written; otherwise does nothing.
void updateCurrentPlaceFlag(std::optional<bool> flag);
