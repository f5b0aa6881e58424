#pragma once
// Lets the home screens send fan frames through SmartFanManager: installed
// behind FanCommandHook at start-up. Holds no state; main thread.
#include "screens/home/FanCommandSeam.hpp"

class FanCommandBridge : public FanCommandHook {
 public:
  static void install();

  void sendSpeedCommand(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                        std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid,
                        const std::string& eventName) override;
  void changeSpeed(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                   std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid) override;
  void sendOverInternet(const WifiFanCommunication& command, const std::optional<std::string>& macAddress,
                        std::optional<double> lastUpdate, std::optional<bool> quiet) override;
  void sendOverBluetooth(const platform::Bytes& frame, int64_t deviceId) override;
};
