#pragma once
// Usage summary replies: a place's, room's or device's usage series.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The period a usage chart shows.
enum class DisplayTypeEnum { day, week, month, year };

// One interval of a usage series.
struct UsageValues {
  std::optional<int64_t> usageSum;
  std::optional<int64_t> usageTime;
};

// The series of one floor, room or device.
struct LoadDetails {
  std::optional<std::string> floorUid;
  std::optional<std::string> floorName;
  std::optional<std::string> roomUid;
  std::optional<std::string> roomName;
  std::optional<std::string> deviceUid;
  std::optional<std::string> deviceName;
  std::vector<UsageValues> loads;
};

struct UsageSummary {
  std::optional<int64_t> previousTotalConsumption;
  std::vector<UsageValues> lightLoads;
  std::vector<UsageValues> heavyLoads;
  std::vector<UsageValues> totalLoads;  // light and heavy added bucket by bucket (usageTime)
  std::vector<LoadDetails> loads;
};
