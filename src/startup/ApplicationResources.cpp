/*
 * Checks the resources folder and three resource files by existence, reporting each missing one,
 * and also needs the association constants to report loaded; any gap gives false.
 */
#include "startup/ApplicationResources.hpp"

#include "cloud/Communication.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "platform/FileManager.hpp"
#include "platform/Settings.hpp"

bool checkApplicationResources() {
  bool complete = platform::Settings::checkResourcesDir();
  // Every name is checked even after a miss, so one run reports all missing files.
  for (const char* name : {platform::Settings::kSettingsResource, Communication::kResourceName,
                           DIZDeviceManager::kSensorActuatorTypesResource}) {
    if (platform::FileManager::exists(platform::Settings::resourcePath(name))) continue;
    platform::Settings::reportMissingResource(name);
    complete = false;
  }
  // Its file may be named by a setting; reading it reports a missing resource.
  return MaspConstants::sharedInstance().isLoaded() && complete;
}
