#pragma once
// The details page's row: one room's bars with value labels, its name and
// floor. Nib "UsageRoomTableViewCell". Main thread.
#include "screens/usage/UsageChartCell.hpp"

class UsageRoomTableViewCell : public UsageChartCell {
 public:
  UsageRoomTableViewCell();
  const char* kind() const override { return "UsageRoomTableViewCell"; }

  std::shared_ptr<platform::ui::Label> floorNameLabel;
  std::optional<RoomUsageData> usageLoad;
  std::optional<LoadTypeEnum> loadType;

  void layoutSubviews() override;
  void drawChart(const RoomUsageData& room);
};
