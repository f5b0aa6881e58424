#pragma once
// The HTTP status of a failed call, for callers' log lines: the status of
// the HTTP response attached to the error when there is one; otherwise by
// the error's code: 0 -> 0, -1008 (resource unavailable) -> 404, -1012
// (authentication cancelled) -> 401, any other code unchanged.
#include <cstdint>

#include "platform/Error.hpp"

int64_t statusCode(const platform::Error& error);
