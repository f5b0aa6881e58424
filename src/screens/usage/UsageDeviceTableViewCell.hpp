#pragma once
// The room page's row (one device) and section header (the room's own chart,
// no title, on white). Nib "UsageDeviceTableViewCell". Main thread.
#include "screens/usage/UsageChartCell.hpp"

class UsageDeviceTableViewCell : public UsageChartCell {
 public:
  const char* kind() const override { return "UsageDeviceTableViewCell"; }

  std::optional<DeviceUsageData> usageLoad;
  std::optional<DisplayTypeEnum> displayType;
  std::optional<LoadTypeEnum> loadType;
  bool isHeader = false;

  void awakeFromNib() override;
  void configure(const DeviceUsageData& device, const std::vector<std::string>& labels,
                 std::optional<DisplayTypeEnum> type, std::optional<LoadTypeEnum> load);
  void layoutSubviews() override;
  void drawChart(const DeviceUsageData& device);
};
