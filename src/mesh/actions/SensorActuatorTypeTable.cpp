/*
 * Reads the sensor and actuator type file once, when the shared instance is built, and keeps the
 * parsed JSON. A file that cannot be opened, or whose text does not parse, leaves the table null
 * without failing construction.
 */
#include "mesh/actions/SensorActuatorTypeTable.hpp"

#include <fstream>
#include <sstream>

#include "platform/Json.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

SensorActuatorTypeTable& SensorActuatorTypeTable::sharedInstance() {
  return platform::ResettableSingleton<SensorActuatorTypeTable>::get();
}

SensorActuatorTypeTable::SensorActuatorTypeTable() {
  std::ifstream in(platform::Settings::resourcePath("SensorActuatorTypes.json"), std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  // table_ is set only after a successful parse.
  if (auto json = platform::parseJson(text.str())) table_ = std::make_unique<platform::Json>(std::move(*json));
}

SensorActuatorTypeTable::~SensorActuatorTypeTable() = default;
