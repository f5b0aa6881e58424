#pragma once
// Registers the Wi-Fi set-up layer: its scenes (SmartConfig, access-point set-up, the
// add-device, naming and Wi-Fi fan screens) in storyboard "Main" (see
// registerScreenScenes), and the hook through which the screens below open
// them with their inputs (SetupScreensSeam).
void registerWifiSetup();
