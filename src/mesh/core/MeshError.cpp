/*
 * Builds the timeout error, and adds the device id to its user information only when one is given.
 */
#include "mesh/core/MeshError.hpp"

platform::Error meshTimeoutError(int requestId, std::optional<int> deviceId) {
  platform::Value::Map info{{kMeshRequestIdKey, requestId}};
  if (deviceId) info[kFailureDeviceIdKey] = *deviceId;
  return platform::Error(kMeshErrorDomain, kMeshErrorTimeout, std::move(info));
}
