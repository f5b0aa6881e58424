#pragma once
// Keeps the scenes of the Wi-Fi device set-up by access point, the add-device
// screen, the naming screen and the mode pop-up in the program.
void linkApModeScenes();
