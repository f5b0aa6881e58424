#pragma once
// The demo home's place tree in the cloud's JSON shape: floors with rooms,
// each room with its switch boards (with their loads) and its smart devices
// (battens, fans, the gateway), every record linked to its place, floor and
// room by uuid.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.hpp"

namespace sim {

// One mesh device of a demo place.
struct DemoDevice {
  std::string kind;  // "switchBoard", "batten", "fan" or "gateway"
  std::string name;
  std::string room;
  uint16_t deviceId;
};

// The loads of a demo switch board (the demo home's and the installer's), in
// ordinal order: load n sits on channel n (none for another name).
const std::vector<std::string>& demoBoardLoads(const std::string& boardName);

// `newUuid` gives a fresh uuid for each record; `userUuid` owns the place.
platform::Json makeDemoPlace(const std::function<std::string()>& newUuid, const std::string& userUuid,
                             const std::string& placeName);

}  // namespace sim
