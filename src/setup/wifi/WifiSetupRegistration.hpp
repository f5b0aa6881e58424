#pragma once
// Registers the Wi-Fi set-up layer: the fan manager behind the routing
// layer's FanReplySeam and the home screens' FanCommandSeam, and the Wi-Fi
// set-up scenes in storyboard "Main". Start-up, main thread; safe to call
// again.
void registerWifiSetup();
