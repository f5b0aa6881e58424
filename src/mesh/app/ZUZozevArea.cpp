/*
 * Builds a shared area whose group-address device takes the area number as id and the area name.
 */
#include "mesh/app/ZUZozevArea.hpp"

ZUZozevArea::Ptr ZUZozevArea::initWithNumber(uint16_t number, const std::string& name) {
  auto area = std::make_shared<ZUZozevArea>();
  area->areaNumber = number;
  area->areaName = name;
  area->areaDevice = ZUZozevDevice::createForArea(number);
  area->areaDevice->name = name;
  return area;
}
