#pragma once
// The summary page's row: one load class over the period, with its
// consumption in the load's colour, bars without value labels and the
// average line. Nib "UsageTableViewCell". Main thread.
#include "screens/usage/UsageChartCell.hpp"

class UsageTableViewCell : public UsageChartCell {
 public:
  UsageTableViewCell();
  const char* kind() const override { return "UsageTableViewCell"; }

  std::shared_ptr<platform::ui::Label> totalUnitsLabel;
  std::optional<UsageLoad> usageLoad;
  std::optional<DisplayTypeEnum> displayType;

  void awakeFromNib() override;
  void layoutSubviews() override;
  void drawChart(const UsageLoad& load);
};
