#pragma once
// Where the place parser hands a place read from the cloud: the mesh store,
// which sits above the data model. The mesh app layer implements this and
// registers it at start-up (registerMeshStoreSeams); until then a place is
// parsed but handed to nobody. Main thread, as the parser.
#include "platform/Seam.hpp"
#include "platform/Value.hpp"

class MeshPlaceStore {
 public:
  virtual ~MeshPlaceStore() = default;
  // `places`: place dictionaries; `devices`: one dictionary per smart device.
  virtual void insertPlaceEntity(const platform::Value::Array& places, const platform::Value::Array& devices) = 0;
};

using MeshPlaceStoreSeam = platform::Seam<MeshPlaceStore>;
