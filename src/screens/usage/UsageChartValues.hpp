#pragma once
// The computations every usage presenter shares: bars of a series, the load
// summary of a series, the total of a series, and the decimal texts the
// screens show (shortest text that reads back to the same number, "100.0").
// Pure functions.
#include <optional>
#include <string>
#include <vector>

#include "screens/usage/UsageModels.hpp"

int64_t totalUsage(const std::vector<UsageValues>& series);
// 24, 7, 31 or 12 bars, whatever the series holds.
std::vector<BarData> makeBars(DisplayTypeEnum displayType, const std::vector<UsageValues>& series);
// Absent when the series adds up to less than one second.
std::optional<UsageLoad> makeUsageLoad(LoadTypeEnum type, const std::vector<UsageValues>& series,
                                       DisplayTypeEnum displayType);

// Shortest round-trip text, with ".0" on whole numbers.
std::string decimalText(double value);
std::string decimalText(float value);

// The x-axis labels of a period, and its strip title ("D" for none).
const std::vector<std::string>& sectionLabels(DisplayTypeEnum displayType);
const char* pageTitle(std::optional<DisplayTypeEnum> displayType);
// "in mins" for a day, "in hrs" otherwise.
const char* unitsText(DisplayTypeEnum displayType);
