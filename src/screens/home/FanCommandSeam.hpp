#pragma once
// How the home screens send fan frames without knowing the set-up layer above
// them: the set-up layer's fan manager registers behind FanCommandHook
// (platform::Seam) at start-up, and the screens call through it. Until it is
// registered nothing is sent. The Wi-Fi fan screens of the set-up layer are
// opened through screens/SetupScreens.hpp. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/model/WifiFan.hpp"
#include "app/model/WifiFanCommunication.hpp"
#include "platform/Bytes.hpp"
#include "platform/Seam.hpp"
#include "screens/home/FanDisconnectDelegate.hpp"

class FanCommandHook {
 public:
  virtual ~FanCommandHook() = default;
  // A set-state frame with `value` (1 to 5 level, 0 off, 100 on) by the road
  // that `deviceId` and `macAddress` choose, then the usage event.
  virtual void sendSpeedCommand(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                                std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid,
                                const std::string& eventName) = 0;
  // The same with the event "changeSpeed_fan".
  virtual void changeSpeed(uint8_t value, int64_t deviceId, const std::optional<std::string>& macAddress,
                           std::optional<double> lastUpdate, const std::optional<std::string>& deviceUid) = 0;
  // A cloud command record for a Wi-Fi fan.
  virtual void sendOverInternet(const WifiFanCommunication& command, const std::optional<std::string>& macAddress,
                                std::optional<double> lastUpdate, std::optional<bool> quiet) = 0;
  // A frame over the mesh to a fan that is a mesh node.
  virtual void sendOverBluetooth(const platform::Bytes& frame, int64_t deviceId) = 0;
};
using FanCommandSeam = platform::Seam<FanCommandHook>;
