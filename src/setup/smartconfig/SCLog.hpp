#pragma once
// The SmartConfig engine's trace and error lines, on the platform log's
// "smartconfig" channel. Callers never pass the password or anything derived
// from it (datum bytes, their dumps).
#include <string_view>

#include "platform/Log.hpp"

inline void scLog(std::string_view message) { platform::Log::write("smartconfig", message); }
