#pragma once
// Registers the Wi-Fi set-up layer: the Wi-Fi set-up scenes in storyboard
// "Main". Start-up, main thread; safe to call
// again.
void registerWifiSetup();
