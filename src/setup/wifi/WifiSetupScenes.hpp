#pragma once
// Keeps the Wi-Fi set-up screens' scenes registered in storyboard "Main" in
// programs that open them by identifier alone (see linkScreenScenes).
void linkWifiSetupScenes();
