#pragma once
// The JSON fixtures of the sensing, actuation, beacon and tracking message
// families, one file per family under the test vectors.
#include <fstream>
#include <string>

#include "platform/Json.hpp"

namespace rest_test {

inline platform::Json sensingFixture(const std::string& family) {
  std::ifstream in(std::string(RAZAD_VECTORS_DIR) + "/mesh_client_restful/objects/" + family + ".json");
  return platform::Json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The same JSON value with its keys in sorted order, so that two objects
// compare equal whatever order their keys were written in.
inline nlohmann::json unordered(const platform::Json& value) { return nlohmann::json::parse(value.dump()); }

}  // namespace rest_test
