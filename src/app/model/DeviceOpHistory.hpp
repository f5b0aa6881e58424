#pragma once
// One device operation for the cloud's device history, kept by the phone and
// uploaded as a JSON array of these records.
#include <cstdint>
#include <optional>
#include <string>

struct DeviceOpHistory {
  DeviceOpHistory();

  std::optional<int64_t> id;
  std::optional<int64_t> command;
  std::optional<int64_t> currentState;
  std::optional<std::string> deviceUid;
  std::optional<std::string> userUid;
  std::optional<std::string> placeUid;
  std::optional<std::string> deviceName;
  std::optional<std::string> placeName;
  std::optional<int64_t> isSynced = 0;  // 1 once the cloud accepted it
  std::optional<int64_t> type;          // CommandType raw value, 0 when none
  std::string tenantUid;                // the cloud's tenant word
  std::optional<int64_t> respReceivedState;  // -1 = no reply yet
  std::optional<double> respReceivedTime;    // -1.0 = no reply yet
  std::optional<double> commandSentTime;     // seconds since 1970
};

// The tenant word the cloud client sends in its `tenantUid` header (setting
// "cloud.tenantUid").
std::string cloudTenantUid();
