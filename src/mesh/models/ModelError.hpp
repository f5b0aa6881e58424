#pragma once
// The errors the model interfaces hand to failure blocks, in the mesh
// library's domain "did.avo.dizi". An argument error's user information holds
// one entry per failed check (the argument's name -> the text) and the entry
// "<Model> Model Method" -> the operation's name.
#include <string>

#include "mesh/core/MeshError.hpp"
#include "platform/Value.hpp"

enum ModelErrorCode : long long {
  kModelErrorAction = 1002,       // action model arguments
  kModelErrorConfig = 1003,       // config model arguments
  kModelErrorBeaconProxy = 1004,  // beacon proxy model arguments
  kModelErrorBeacon = 1005,       // beacon model arguments
  kModelErrorData = 1006,         // data model arguments
  kModelErrorSensor = 1007,       // sensor model arguments
  kModelErrorAsset = 1008,        // asset model arguments
  kModelErrorExtension = 1009,    // extension model arguments
  kModelErrorGroup = 1010,        // group model arguments
  kModelErrorActuator = 1011,     // actuator model arguments
  kModelErrorLargeObject = 1013,  // large object transfer model arguments
  // An operation that the selected bearer cannot carry: the cloud bearer is
  // selected but no cloud endpoint is registered, or the operation has no
  // cloud form. Nothing was sent.
  kModelErrorBearerUnavailable = 1014,
};

// {checks..., "<model> Model Method": method}
platform::Error modelArgumentError(long long code, const std::string& model, const std::string& method,
                                   platform::Value::Map checks);

// Code 1014 with {"<model> Model Method": method, "bearer": reason}.
platform::Error bearerUnavailableError(const std::string& model, const std::string& method,
                                       const std::string& reason);
