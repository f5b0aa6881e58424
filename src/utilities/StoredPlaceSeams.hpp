#pragma once
// What the stored-place helpers need of the layers above them: the mesh
// store's place entities (registered by the mesh app layer,
// registerMeshStoreSeams) and the local cache's place table (registered by the
// cache layer, registerCacheSeams). An unregistered seam counts as a store
// that holds nothing and a cache that is not open.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Seam.hpp"

// The mesh store's main context. Main thread only.
class MeshPlaceEntities {
 public:
  virtual ~MeshPlaceEntities() = default;
  // Deletes every "DIZPlaceEntity"; false when they could not be fetched
  // (then nothing is deleted).
  virtual bool deleteAllPlaces() = 0;
  // Whether it holds a place other than the phone's own default one (the
  // one a start makes when it holds none): a place of the cloud, which a
  // sign-in stores.
  virtual bool holdsPlaceOfTheCloud() = 0;
  // Saves the context under a new key of the store's secrets (the old one
  // forgotten): nothing sealed of the places deleted opens with a key the
  // phone keeps. False when the save failed (the changes stay unsaved, the
  // old key kept).
  virtual bool saveUnderNewKey() = 0;
};

// The local cache's record of a place. Any thread.
class CachedPlaceGateway {
 public:
  virtual ~CachedPlaceGateway() = default;
  // The place's gateway flag; nothing when the cache is not open or holds none.
  virtual std::optional<int64_t> gatewayEnabled(const std::string& placeUid) = 0;
  // When the cache is open, queues the write of the flag on the cache's serial
  // queue and returns before it is written; otherwise does nothing.
  virtual void updateGatewayEnabled(const std::string& placeUid, int64_t gwEnabled) = 0;
};

using MeshPlaceEntitiesSeam = platform::Seam<MeshPlaceEntities>;
using CachedPlaceGatewaySeam = platform::Seam<CachedPlaceGateway>;
