#pragma once
// What the place store tells the managers above it while it loads the
// selected place (DIZDatabaseManager::loadDatabase): the device registry
// empties its lists and takes each device and area, the watch link clears
// its data and takes each favourite. They register with the store; the store
// includes none of them. Called on the main thread, in registration order.
#include "mesh/app/DIZManagedObject.hpp"
#include "platform/Value.hpp"

class DIZPlaceLoadListener {
 public:
  virtual ~DIZPlaceLoadListener() = default;
  // Before anything of the place is handed over.
  virtual void placeWillLoad() {}
  // A device or area record whose `favourite` is present, before its dictionary.
  virtual void updateFavourite(const DIZManagedObject::Ptr& /*record*/) {}
  // The registry dictionary of one device: "DEVICE_HASH", "DEVICE_AUTH_CODE",
  // "DEVICE_NUMBER", "DEVICE_NAME", "DIZ_MODEL_LOW", "DIZ_MODEL_HIGH",
  // "DEVICE_ISASSOCIATED", each when present.
  virtual void createDeviceFromProperties(const platform::Value::Map& /*properties*/) {}
  // "AREA_NUMBER" and "AREA_NAME", each when present.
  virtual void createAreaFromProperties(const platform::Value::Map& /*properties*/) {}
};
