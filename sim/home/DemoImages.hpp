#pragma once
// The icons the demo home's screens show (room and load types, the room
// screen's status and tiles, the switch palette's power button), added to the
// image catalogue from the resource list "DemoImages.txt". Main thread.

namespace sim {

inline constexpr const char* kDemoImagesResource = "DemoImages.txt";

// False when the list cannot be read (said once on the log); the screens then
// show no icons.
bool loadDemoImages();

}  // namespace sim
