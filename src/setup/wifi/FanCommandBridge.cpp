/*
 * Adapts the home screens' fan-command hook to SmartFanManager. install() puts one bridge behind
 * FanCommandSeam. Each override forwards its arguments unchanged: speed calls go to the shared
 * manager instance, and raw internet and Bluetooth sends go to its static methods.
 */
#include "setup/wifi/FanCommandBridge.hpp"

#include "platform/Seam.hpp"
#include "setup/wifi/SmartFanManager.hpp"

void FanCommandBridge::install() {
  // A function-local static is built once and lives until program exit, so every install() call
  // hands the seam a pointer to this same object.
  static FanCommandBridge bridge;
  FanCommandSeam::set(&bridge);
}

void FanCommandBridge::sendSpeedCommand(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                                        std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid,
                                        const std::string& eventName) {
  SmartFanManager::shared().sendSpeedCommand(value, deviceId, macAddress, lastUpdate, deviceUid, eventName);
}

void FanCommandBridge::changeSpeed(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                                   std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid) {
  SmartFanManager::shared().changeSpeed(value, deviceId, macAddress, lastUpdate, deviceUid);
}

void FanCommandBridge::sendOverInternet(const WifiFanCommunication& command,
                                        const std::optional<std::string>& macAddress,
                                        std::optional<double> lastUpdate, std::optional<bool> quiet) {
  SmartFanManager::sendOverInternet(command, macAddress, lastUpdate, quiet);
}

void FanCommandBridge::sendOverBluetooth(const platform::Bytes& frame, int64_t deviceId) {
  SmartFanManager::sendOverBluetooth(frame, deviceId);
}
