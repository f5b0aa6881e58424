#pragma once
// One action from every factory of the catalogue, with the row it should
// fill: model, message, catalogue number and field keys. Field values fit
// their binary widths, so each sample also survives the binary form.
#include <functional>
#include <string>
#include <vector>

#include "mesh/actions/ZUZOzevAction.hpp"

namespace catalogue_samples {

struct FactoryRow {
  std::function<ZUZOzevAction()> make;
  const char* model;
  const char* message;
  int id;
  std::vector<std::string> fields;
};

// The destination every sample is addressed to.
inline const platform::Value kDestination = 0x8001;

const std::vector<FactoryRow>& rows();

}  // namespace catalogue_samples
