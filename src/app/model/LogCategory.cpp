/*
 * Maps log categories to the texts written into lines by indexing a table with the enum's value.
 * It maps stored integers back after checking their bounds.
 */
#include "app/model/LogCategory.hpp"

#include <array>

namespace {

constexpr std::array<std::string_view, 10> kTexts{
    "Login", "Control", "Registration", "Error", "Initialzing",
    "Create Place", "WiFi Fan", "Ap mode", "iotHubCommunication", "Details",
};

}  // namespace

std::string_view text(LogCategory category) {
  auto index = static_cast<size_t>(category);
  // A value outside the table gives the empty text instead of reading past the array.
  return index < kTexts.size() ? kTexts[index] : std::string_view{};
}

std::optional<LogCategory> logCategoryFromValue(int64_t value) {
  if (value < 0 || value >= static_cast<int64_t>(kTexts.size())) return std::nullopt;
  return static_cast<LogCategory>(value);
}
