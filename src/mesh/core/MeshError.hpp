#pragma once
// The mesh library's error domain, its codes and the keys of their
// user-information dictionaries.
#include <optional>

#include "platform/Error.hpp"

inline constexpr const char* kMeshErrorDomain = "did.avo.dizi";

enum MeshErrorCode : long long {
  kMeshErrorTimeout = 1000,            // a request, association or re-keying timed out or was cancelled
  kMeshErrorAssociationStart = 1001,   // an association could not start
  kMeshErrorSecurityArguments = 1003,  // bad arguments of a network-security update
  kMeshErrorDataLength = 1006,         // data of a length the data model cannot send
  kMeshErrorRefused = 1012,            // a refused black-list call or sequence number
};

inline constexpr const char* kMeshRequestIdKey = "MeshRequestId";
inline constexpr const char* kFailureDeviceIdKey = "FailureDeviceId";

// Error 1000 for a request: {"MeshRequestId": id} and, when known,
// {"FailureDeviceId": device}.
platform::Error meshTimeoutError(int requestId, std::optional<int> deviceId = std::nullopt);
