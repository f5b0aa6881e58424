#include "setup/wifi/WifiSetupScenes.hpp"

#include "setup/wifi/AddWIFIDeviceViewController.hpp"
#include "setup/wifi/ApModeScenes.hpp"
#include "setup/wifi/ConfigWIFIViewController.hpp"
#include "setup/wifi/WifiFanViewController.hpp"

void linkWifiSetupScenes() {
  // Taking the factories' addresses is what keeps their files in the program.
  [[maybe_unused]] volatile const void* used[] = {
      reinterpret_cast<const void*>(&ConfigWIFIViewController::instantiate),
      reinterpret_cast<const void*>(&AddWIFIDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&WifiFanViewController::instantiate)};
  linkApModeScenes();
}
