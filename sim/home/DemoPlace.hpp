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

// One load of a demo switch board: its name and the channel it sits on,
// which is its ordinal in the cloud's record.
struct DemoLoad {
  std::string name;
  int channel;
};

// The loads of a demo switch board (the demo home's and the installer's), by
// channel (none for another name). Most boards fill their first channels; the
// Bedroom's has gaps, as a board wired to some of its channels has: its loads
// sit on channels 1, 3 and 5.
const std::vector<DemoLoad>& demoBoardLoads(const std::string& boardName);
// The channels the board has, as its state frame's availability byte (bit
// c - 1 for channel c).
uint8_t demoBoardChannels(const std::string& boardName);

// `newUuid` gives a fresh uuid for each record; `userUuid` owns the place.
platform::Json makeDemoPlace(const std::function<std::string()>& newUuid, const std::string& userUuid,
                             const std::string& placeName);

}  // namespace sim
