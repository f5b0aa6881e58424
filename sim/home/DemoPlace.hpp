#pragma once
// The demo home's place tree in the cloud's JSON shape: floors with rooms,
// each room with its switch boards (with their loads) and its smart devices
// (battens, fans, the gateway), every record linked to its place, floor and
// room by uuid.
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.hpp"

namespace sim {

// The loads of a demo switch board, in ordinal order (none for another name).
const std::vector<std::string>& demoBoardLoads(const std::string& boardName);

// `newUuid` gives a fresh uuid for each record; `userUuid` owns the place.
platform::Json makeDemoPlace(const std::function<std::string()>& newUuid, const std::string& userUuid,
                             const std::string& placeName);

}  // namespace sim
