#include "setup/mesh/MeshSetupScenes.hpp"

#include "setup/mesh/AccesGrantedViewController.hpp"
#include "setup/mesh/AddNewDeviceViewController.hpp"
#include "setup/mesh/AssociateGatewayBLEViewController.hpp"
#include "setup/mesh/ConfigurationViewController.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "setup/mesh/OtpVerificationViewController.hpp"
#include "setup/mesh/ProceedConfigurationViewController.hpp"
#include "setup/mesh/ScanViewController.hpp"

void linkMeshSetupScenes() {
  // Taking the factories' addresses is what keeps their files in the program.
  [[maybe_unused]] volatile const void* used[] = {
      reinterpret_cast<const void*>(&ProceedConfigurationViewController::instantiate),
      reinterpret_cast<const void*>(&ElectricianVerifyViewController::instantiate),
      reinterpret_cast<const void*>(&OtpVerificationViewController::instantiate),
      reinterpret_cast<const void*>(&AccesGrantedViewController::instantiate),
      reinterpret_cast<const void*>(&ConfigurationViewController::instantiate),
      reinterpret_cast<const void*>(&ScanViewController::instantiate),
      reinterpret_cast<const void*>(&AddNewDeviceViewController::instantiate),
      reinterpret_cast<const void*>(&AssociateGatewayBLEViewController::instantiate)};
}
