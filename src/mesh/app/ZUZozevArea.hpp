#pragma once
// The in-memory object of one area (a group of devices): its number and
// name, the device object that stands for its group address, its
// temperatures in °C, the pending debounce timer of a temperature set and
// the temperature requests still waiting for an answer. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "mesh/app/ZUZozevDevice.hpp"
#include "platform/RunLoop.hpp"

class ZUZozevArea;

// One pending temperature set of an area.
struct ZUZozevAreaRequest {
  std::weak_ptr<ZUZozevArea> area;
  double value = 0;             // °C as the user set it
  float convertedValue = 0;     // kelvin, as sent
};

class ZUZozevArea {
 public:
  using Ptr = std::shared_ptr<ZUZozevArea>;
  static constexpr double kDefaultTemperature = 20.0;  // °C

  static Ptr initWithNumber(uint16_t number, const std::string& name);

  uint16_t areaNumber = 0;
  std::string areaName;
  ZUZozevDevice::Ptr areaDevice;
  double desiredTemperatureSetByUser = kDefaultTemperature;
  double desiredTemperatureAcknowledged = kDefaultTemperature;
  double currentTemperature = kDefaultTemperature;
  std::shared_ptr<platform::Timer> setTemperatureDelay;
  std::map<int, ZUZozevAreaRequest> meshRequests;
};
