#pragma once
// The icons the demo home's screens show (room and load types, the room
// screen's status and tiles, the switch palette's power button), added to the
// image catalogue from the resource list "DemoImages.txt". Main thread.

namespace sim {

// False when the list cannot be read; the screens then show no icons.
bool loadDemoImages();

}  // namespace sim
