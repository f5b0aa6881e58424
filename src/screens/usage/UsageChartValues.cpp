/*
 * Computes the usage values the presenters share. Raw usage seconds are bucketed per period into
 * fixed bar lists: minutes per hour for a day, hours per day or month otherwise. A series is
 * summarised as a total, average, "h hr m min" text and bars. The file also supplies the load
 * class texts and their parsing, the decimal texts, and the per-period labels, titles and units.
 */
#include "screens/usage/UsageChartValues.hpp"

#include <charconv>
#include <cmath>

const char* rawValue(LoadTypeEnum type) {
  switch (type) {
    // These strings are both shown and parsed back by loadTypeFromRawValue, so they must stay
    // distinct.
    case LoadTypeEnum::total: return "Total consumption";
    case LoadTypeEnum::lightLoads: return "Light loads";
    case LoadTypeEnum::heavyLoads: return "Heavy loads";
  }
  return "";
}

std::optional<LoadTypeEnum> loadTypeFromRawValue(const std::string& raw) {
  // A linear search over kAllLoadTypes; any text that matches no type gives nullopt.
  for (LoadTypeEnum type : kAllLoadTypes)
    if (raw == rawValue(type)) return type;
  return std::nullopt;
}

int64_t totalUsage(const std::vector<UsageValues>& series) {
  int64_t sum = 0;
  for (const auto& v : series) {
    // Outside input: a sum past 64 bits saturates instead of wrapping.
    if (__builtin_add_overflow(sum, v.usageSum.value_or(0), &sum))
      sum = v.usageSum.value_or(0) > 0 ? INT64_MAX : INT64_MIN;
  }
  return sum;
}

namespace {

struct Buckets {
  int64_t first, last, xOffset;
  float divisor;
};

Buckets bucketsOf(DisplayTypeEnum displayType) {
  switch (displayType) {
    // {first bucket, last bucket, added to x, divisor}: days are hours 0..23 shown as x 1..24 in
    // minutes, years are months 0..11 shown as x 1..12 in hours.
    case DisplayTypeEnum::day: return {0, 23, 1, 60};
    case DisplayTypeEnum::week: return {1, 7, 0, 3600};
    case DisplayTypeEnum::month: return {1, 31, 0, 3600};
    case DisplayTypeEnum::year: return {0, 11, 1, 3600};
  }
  return {0, 23, 1, 60};
}

template <typename T>
std::string shortestText(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  // 100 becomes "100.0", while "1e+20" and non-finite texts stay as they are.
  if (std::isfinite(value) && text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::vector<BarData> makeBars(DisplayTypeEnum displayType, const std::vector<UsageValues>& series) {
  const Buckets b = bucketsOf(displayType);
  std::vector<int64_t> sums(static_cast<size_t>(b.last - b.first + 1), 0);
  for (const auto& v : series) {
    // Entries with no time or a time outside the period's buckets are dropped, so the bar count
    // stays fixed.
    if (!v.usageTime || *v.usageTime < b.first || *v.usageTime > b.last) continue;
    int64_t& sum = sums[static_cast<size_t>(*v.usageTime - b.first)];
    if (__builtin_add_overflow(sum, v.usageSum.value_or(0), &sum)) sum = INT64_MAX;
  }
  std::vector<BarData> bars;
  bars.reserve(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    const int64_t bucket = b.first + static_cast<int64_t>(i);
    // Example for a day: time 5 with sums 90 and 30 gives 120, so x=6 and y=2.0. Sums below 1 show
    // as 0.
    const float y = sums[i] >= 1 ? static_cast<float>(sums[i]) / b.divisor : 0.0f;
    bars.push_back({bucket + b.xOffset, y});
  }
  return bars;
}

std::optional<UsageLoad> makeUsageLoad(LoadTypeEnum type, const std::vector<UsageValues>& series,
                                       DisplayTypeEnum displayType) {
  const int64_t sum = totalUsage(series);
  // A total of at least 1 means the series is not empty, so the division below is safe.
  if (sum < 1) return std::nullopt;
  UsageLoad load;
  load.type = type;
  // The average divides by every entry, including dropped or timeless ones.
  load.average = sum / static_cast<int64_t>(series.size());
  // 5430 s gives "1 hr 30 min": 5430/3600 is 1, and 1830/60 is 30.
  load.consumption = std::to_string(sum / 3600) + " hr " + std::to_string(sum % 3600 / 60) + " min";
  load.data = makeBars(displayType, series);
  load.units = unitsText(displayType);
  return load;
}

std::string decimalText(double value) { return shortestText(value); }
std::string decimalText(float value) { return shortestText(value); }

const std::vector<std::string>& sectionLabels(DisplayTypeEnum displayType) {
  // Function statics, so the returned references stay valid after the call.
  static const std::vector<std::string> kDay{"12 AM", "6 AM", "12 PM", "6 PM"};
  static const std::vector<std::string> kWeek{"S", "M", "T", "W", "T", "F", "S"};
  static const std::vector<std::string> kMonth{"01", "06", "11", "16", "21", "26"};
  static const std::vector<std::string> kYear{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
  switch (displayType) {
    case DisplayTypeEnum::day: return kDay;
    case DisplayTypeEnum::week: return kWeek;
    case DisplayTypeEnum::month: return kMonth;
    case DisplayTypeEnum::year: return kYear;
  }
  return kDay;
}

const char* pageTitle(std::optional<DisplayTypeEnum> displayType) {
  switch (displayType.value_or(DisplayTypeEnum::day)) {
    case DisplayTypeEnum::day: return "D";
    case DisplayTypeEnum::week: return "W";
    case DisplayTypeEnum::month: return "M";
    case DisplayTypeEnum::year: return "Y";
  }
  return "D";
}

const char* unitsText(DisplayTypeEnum displayType) {
  return displayType == DisplayTypeEnum::day ? "in mins" : "in hrs";
}
