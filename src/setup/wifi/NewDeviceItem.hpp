#pragma once
// One row of a device form: a text row edited in place, or a drop-down row
// whose value is chosen from its options; `selectionType` says which property
// of the device it edits. Plain values.
#include <optional>
#include <string>
#include <vector>

enum class InputTypeEnum { text, dropdown };
enum class SelectionType { name, floor, room };

struct DropdownItem {
  std::string title;
  std::string uuid;
  bool selected = false;
};

struct NewDeviceItem {
  std::string title;
  std::optional<std::string> placeholder;
  InputTypeEnum type = InputTypeEnum::text;
  std::optional<std::vector<DropdownItem>> dropdownData;
  std::optional<std::vector<DropdownItem>> selectedData;
  std::optional<std::string> value;
  std::optional<std::string> uuid;
  SelectionType selectionType = SelectionType::name;
};
