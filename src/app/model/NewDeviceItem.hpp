#pragma once
// One row of a device form (a name to type, or a floor or room to pick from
// a drop-down list) and the options of a drop-down row. Value types.
#include <optional>
#include <string>
#include <vector>

struct DropdownItem {
  std::string title;
  std::string uuid;
  bool selected = false;
};

enum class InputTypeEnum { text, dropdown };
enum class SelectionType { name, floor, room };

struct NewDeviceItem {
  std::string title;
  std::optional<std::string> placeholder;
  InputTypeEnum type = InputTypeEnum::text;
  std::optional<std::vector<DropdownItem>> dropdownData;  // the options
  std::optional<std::vector<DropdownItem>> selectedData;
  std::optional<std::string> value;  // the chosen option's title
  std::optional<std::string> uuid;   // the chosen option's identifier
  SelectionType selectionType = SelectionType::name;
};
