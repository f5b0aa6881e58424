#include "setup/wifi/WifiSetupRegistration.hpp"

#include "setup/wifi/FanCommandBridge.hpp"
#include "setup/wifi/SmartFanManager.hpp"
#include "setup/wifi/WifiSetupScenes.hpp"

void registerWifiSetup() {
  SmartFanManager::install();
  FanCommandBridge::install();
  registerWifiSetupScenes();
}
