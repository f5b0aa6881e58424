#pragma once
// The categories under which the application log files its lines; the value
// is the case's position and the text is written into every line.
#include <cstdint>
#include <optional>
#include <string_view>

enum class LogCategory : int {
  login = 0,
  control = 1,
  registration = 2,
  error = 3,
  initialzing = 4,
  createPlace = 5,
  wifiFan = 6,
  apMode = 7,
  iotHubCommunication = 8,
  details = 9,
};

std::string_view text(LogCategory category);
std::optional<LogCategory> logCategoryFromValue(int64_t value);
