/*
 * Wi-Fi set-up registration, handed on to the scenes' own registration.
 */
#include "setup/wifi/WifiSetupRegistration.hpp"

#include "setup/wifi/WifiSetupScenes.hpp"

void registerWifiSetup() {
  registerWifiSetupScenes();
}
