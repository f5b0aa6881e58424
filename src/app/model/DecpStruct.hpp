#pragma once
// One hint row of a set-up screen.
#include <optional>
#include <string>

struct DecpStruct {
  std::optional<std::string> name;  // the hint text
  std::optional<std::string> icon;  // its image name
};
