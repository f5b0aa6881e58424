/*
 * Holds the addresses of the access-point set-up scenes' instantiate factories in a local array
 * and does nothing else with them.
 */
#include "setup/wifi/ApModeScenes.hpp"

#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/ApModeProgressViewController.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/ModeSelectionViewController.hpp"

// The volatile array keeps the compiler from discarding addresses that are otherwise never used.
void linkApModeScenes() {
  // Taking the factories' addresses is what keeps their files in the program.
  [[maybe_unused]] volatile const void* used[] = {
      reinterpret_cast<const void*>(&AddDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&AddNewWiFiDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&ConfigureWifiDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&ApModeProgressViewController::instantiate),
      reinterpret_cast<const void*>(&ApModeStatusViewController::instantiate),
      reinterpret_cast<const void*>(&EditWifiDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&ModeSelectionViewController::instantiate)};
}
