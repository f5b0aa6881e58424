#pragma once
// The records that carry usage figures from the cloud's reply to the usage
// screens. Plain values, copied on assignment. `DisplayTypeEnum`,
// `UsageValues` and `LoadDetails` are the reply's own (app/model).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/UsageSummary.hpp"

// The load class; its raw value is the title the screens show.
enum class LoadTypeEnum { total, lightLoads, heavyLoads };

const char* rawValue(LoadTypeEnum type);
std::optional<LoadTypeEnum> loadTypeFromRawValue(const std::string& raw);
inline constexpr LoadTypeEnum kAllLoadTypes[] = {LoadTypeEnum::total, LoadTypeEnum::lightLoads,
                                                 LoadTypeEnum::heavyLoads};

// One bar: its 1-based position and its height (minutes on a day chart,
// hours otherwise).
struct BarData {
  int64_t x = 0;
  float y = 0;
  bool operator==(const BarData&) const = default;
};

struct UsageLoad {
  LoadTypeEnum type = LoadTypeEnum::total;
  int64_t average = 0;       // seconds per entry of the series
  std::string consumption;   // "1 hr 30 min"
  std::optional<std::vector<BarData>> data;
  std::string units;         // "in mins" or "in hrs"
};

struct UsageData {
  DisplayTypeEnum displayType = DisplayTypeEnum::day;
  std::optional<std::string> headerTitle;
  std::optional<std::string> consumption;  // percentage of the previous period, "25.0"
  bool isGreaterToPrevious = false;
  std::optional<std::vector<UsageLoad>> load;
};

struct DeviceUsageData {
  std::optional<std::string> headerTitle;
  std::optional<std::vector<BarData>> load;
};

struct RoomUsageData {
  DisplayTypeEnum displayType = DisplayTypeEnum::day;
  std::optional<std::string> roomName;
  std::optional<std::string> floor;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<std::vector<BarData>> load;
  std::vector<DeviceUsageData> devices;
};

struct UsageDetailsData {
  DisplayTypeEnum displayType = DisplayTypeEnum::day;
  std::optional<UsageLoad> header;
  std::vector<RoomUsageData> rooms;
};
